#pragma once

#include "ChordBaseView.h"

namespace QMMusic {

// The chord diagram: the neck lying down, strings as horizontal lines, frets
// as vertical ones, a dot on every fretted string, a ring on an open one and
// a cross on one not played; a key picture for the piano. Every length comes
// from the current size, so the drawing scales with the window. The frets
// drawn start at the nut (at fret 5 for "bass2"); a chord reaching past them
// is drawn from its lowest fretted string on, the numbers under the spaces
// saying which frets they are.
class ChordStandardView : public ChordBaseView
{
    Q_OBJECT
public:
    explicit ChordStandardView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void drawStringChord(QPainter* painter);
    virtual void drawPianoChord(QPainter* painter);
};

} // namespace QMMusic
