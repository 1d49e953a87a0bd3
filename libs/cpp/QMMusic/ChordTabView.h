#pragma once

#include "ChordBaseView.h"

namespace QMMusic {

// The chord as tablature: one line per string with its fret written on it;
// a key picture for the piano.
class ChordTabView : public ChordBaseView
{
    Q_OBJECT
public:
    explicit ChordTabView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void drawStringChord(QPainter* painter);
    virtual void drawPianoChord(QPainter* painter);
};

} // namespace QMMusic
