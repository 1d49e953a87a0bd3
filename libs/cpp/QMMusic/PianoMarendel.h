#pragma once

#include <QFrame>

namespace QMMusic {

class DecoratedNotesWidget;
class PianoBoard;

// Where the notes lie on the 88-key keyboard: the staff between two side pictures
// above the board; a note chosen on either is shown on the other.
class PianoMarendel : public QFrame
{
    Q_OBJECT
public:
    explicit PianoMarendel(QWidget* parent = nullptr);
    ~PianoMarendel() override;

private:
    DecoratedNotesWidget* decoratedNotesWidget = nullptr;
    PianoBoard* board = nullptr;
};

} // namespace QMMusic
