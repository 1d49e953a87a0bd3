#pragma once

#include <QString>
#include <QVector>

// The boards' tables as the build keeps them (libs/cpp/QMMusic/boards).

// "note,x,y,string,fret": a reference point in the 800 x 194 frame; string 1
// is the top row, fret 0 the open string, -1 a point past the last fret.
struct BoardPoint
{
    QString note;
    int x = 0;
    int y = 0;
    int string = 0;
    int fret = 0;
};

// "key,n,lowFrom,lowTo,upFrom,upTo": a key's x intervals, [from, to), in the
// lower band (white keys; -1 for black keys) and in the upper band.
struct KeyboardKey
{
    QString note;
    int number = 0;
    int lowFrom = -1;
    int lowTo = -1;
    int upFrom = 0;
    int upTo = 0;
    bool black() const { return lowFrom < 0; }
};

enum class TableKind { Points, Keys, Unknown };

// Reads the table; on a malformed file returns Unknown and says why.
TableKind readTable(const QString& path, QVector<BoardPoint>* points, QVector<KeyboardKey>* keys,
                    QString* error);
