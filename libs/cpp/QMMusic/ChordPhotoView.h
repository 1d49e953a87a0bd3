#pragma once

#include "ChordBaseView.h"

namespace QMMusic {

// The fingering written out for a photograph's name: "X" for a string not
// played, the fret number otherwise (frets of 10 and more in full, no
// separator); for the piano its key pattern.
QString chordPhotoCode(const QString& instrumentId, const QVector<int>& fingering);

// The compiled-in photograph of a chord:
// ":/" + libraryPath + "_resources/imgs/Chords/" + instrumentId + "_" + code + ".jpg".
QString chordPhotoName(const QString& libraryPath, const QString& instrumentId,
                       const QVector<int>& fingering);

// Appends line to the file of that name in the per-user folder unless the
// file already holds it as a whole line. Text is UTF-8 both ways.
void appendUniqueLine(const QString& fileName, const QString& line);

// A photograph of a hand holding the chord, fitted and centred on a dark (or,
// on small screens, the panel's tiled) background. A chord without a
// photograph shows the background only.
class ChordPhotoView : public ChordBaseView
{
    Q_OBJECT
public:
    explicit ChordPhotoView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace QMMusic
