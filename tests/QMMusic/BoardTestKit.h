#pragma once

// What the boards' tests share: the boards' tables read from the same CSV
// files the boards and the picture generator use, a little pitch arithmetic
// of the tests' own to check those tables by what they mean, and a recorder
// of the files a board asks the sound pool to play.

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMusic/BoardOverlay.h>
#include <QMMusic/NoteNames.h>

#include <QFile>
#include <QImage>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>
#include <QTextStream>
#include <QTranslator>
#include <QVector>
#include <QtTest>

#include <algorithm>

namespace BoardTestKit {

struct Point
{
    QString note;
    int x = 0, y = 0, string = 0, fret = 0;
};

struct Key
{
    QString note;
    int number = 0, lowFrom = -1, lowTo = -1, upFrom = 0, upTo = 0;
    bool black() const { return lowFrom < 0; }
};

inline QStringList tableRows(const QString& word)
{
    QFile file(QStringLiteral(STRUMVALE_SOURCE_DIR "/libs/cpp/QMMusic/boards/") + word + ".csv");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList rows = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    if (!rows.isEmpty())
        rows.removeFirst();  // the header
    return rows;
}

inline QVector<Point> readPoints(const QString& word)
{
    QVector<Point> points;
    for (const QString& row : tableRows(word)) {
        const QStringList c = row.split(',');
        if (c.size() == 5)
            points.append({c[0], c[1].toInt(), c[2].toInt(), c[3].toInt(), c[4].toInt()});
    }
    return points;
}

inline QVector<Key> readKeys(const QString& word)
{
    QVector<Key> keys;
    for (const QString& row : tableRows(word)) {
        const QStringList c = row.split(',');
        if (c.size() == 6)
            keys.append({c[0], c[1].toInt(), c[2].isEmpty() ? -1 : c[2].toInt(),
                         c[3].isEmpty() ? -1 : c[3].toInt(), c[4].toInt(), c[5].toInt()});
    }
    return keys;
}

// Semitones above C0 of a board note ("G3#"), or -1000 for anything that is
// not one (board notes never spell E or B sharp).
inline int pitchOf(const QString& boardNote)
{
    static const QMap<QChar, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
    if (boardNote.size() < 2 || boardNote.size() > 3 || !letters.contains(boardNote.at(0))
        || !boardNote.at(1).isDigit())
        return -1000;
    const bool sharp = boardNote.size() == 3;
    if (sharp && (boardNote.at(2) != '#' || boardNote.at(0) == 'E' || boardNote.at(0) == 'B'))
        return -1000;
    return 12 * boardNote.at(1).digitValue() + letters.value(boardNote.at(0)) + (sharp ? 1 : 0);
}

inline QString boardNoteOf(int pitch)
{
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const QString name = names[pitch % 12];
    return name.left(1) + QString::number(pitch / 12) + name.mid(1);
}

inline QStringList distinctNotes(const QVector<Point>& points)
{
    QStringList notes;
    for (const Point& p : points)
        if (!notes.contains(p.note))
            notes << p.note;
    return notes;
}

// The string boards' instrument words, as their pictures and tables are named.
inline QStringList stringBoards()
{
    return {"Violin", "Guitar", "Ukulele", "Mandolin", "Balalaika", "Banjo", "Bass"};
}

// Every overlay file the build draws: one per note of each string board, one
// per key of the keyboard.
inline QStringList overlayFiles()
{
    QStringList files;
    for (const QString& word : stringBoards())
        for (const QString& note : distinctNotes(readPoints(word)))
            files << ":/" + word + "_" + QMMusic::boardNoteToFileName(note) + "@2x.png";
    for (const Key& key : readKeys("Piano"))
        files << ":/Piano_" + QString::number(key.number) + ".png";
    return files;
}

// A board overlay as a whole picture of the board's size (ARGB32, not
// premultiplied), its file's pixels copied unchanged to their places.
inline QImage overlayImage(const QString& path)
{
    const QMMusic::BoardOverlay overlay(path);
    const QImage file = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (overlay.isNull() || file.isNull())
        return QImage();
    QImage whole(overlay.boardSize(), QImage::Format_ARGB32);
    whole.fill(0);
    for (const QMMusic::BoardOverlay::Piece& piece : overlay.pieces())
        for (int y = 0; y < piece.source.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(file.constScanLine(piece.source.y() + y)) + piece.source.x(),
                        piece.source.width(),
                        reinterpret_cast<QRgb*>(whole.scanLine(piece.place.y() + y)) + piece.place.x());
    return whole;
}

// Every file the pool is asked to play, as given.
class PlayRecorder
{
public:
    PlayRecorder()
        : m_spy(QMMultiMedia::AudioPoolPlayer::instance(), &QMMultiMedia::AudioPoolPlayer::playRequested)
    {
    }
    QStringList files()
    {
        QStringList result;
        for (const QList<QVariant>& call : m_spy)
            result << call.at(0).toString();
        return result;
    }

private:
    QSignalSpy m_spy;
};

// Marks each translated text with the context it was looked up in.
class ContextTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QString("%1|%2").arg(context, source);
    }
    bool isEmpty() const override { return false; }
};

// Presses given as a board width (the height follows the frame's
// proportions), a position in widget pixels and the board note expected.
struct PressRow
{
    int width, x, y;
    const char* note;
};

template <std::size_t N>
void addPressRows(const PressRow (&rows)[N])
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QString>("note");
    for (const PressRow& r : rows)
        QTest::addRow("%d: (%d, %d)", r.width, r.x, r.y) << r.width << QPoint(r.x, r.y) << QString(r.note);
}

template <typename Board>
void checkPressRow()
{
    QFETCH(int, width);
    QFETCH(QPoint, press);
    QFETCH(QString, note);
    Board board;
    board.setFixedSize(width, width * 194 / 800);
    QCOMPARE(board.noteAt(press.x(), press.y()), note);
}

} // namespace BoardTestKit
