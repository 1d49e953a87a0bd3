#pragma once

#include <QFrame>

namespace QMMusic {

class DecoratedNotesWidget;
class GuitarBoard;

// Where the notes lie on the guitar's neck: the staff between two side pictures
// above the board; a note chosen on either is shown on the other. The board's "Find Note" and
// "Training" buttons switch the staff and the notes trainer.
class GuitarMarendel : public QFrame
{
    Q_OBJECT
public:
    explicit GuitarMarendel(QWidget* parent = nullptr);
    ~GuitarMarendel() override;

private slots:
    void slotSetFindNoteMode();
    void slotSetTraningMode();

private:
    DecoratedNotesWidget* decoratedNotesWidget = nullptr;
    GuitarBoard* board = nullptr;
};

} // namespace QMMusic
