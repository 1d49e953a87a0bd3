#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace QMMusic {

// The strings of every reference-tone page, button 0 first, with the page's
// picture and the prefix of its tones' files. Written once, in
// TunerStrings.csv; the build makes the tones from the same table.
class TunerStringTable
{
public:
    struct Row
    {
        QString page;    // the page's class name, "GuitarTuner"
        QString picture; // resource path of the instrument picture
        QString prefix;  // tone files are "<prefix>_<pitch>_<note>.mp3"
        QStringList strings;
    };

    static const QVector<Row>& rows();
    // The row of a page class; an empty row for an unknown name.
    static Row row(const QString& page);
};

} // namespace QMMusic
