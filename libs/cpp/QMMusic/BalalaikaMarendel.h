#pragma once

#include <QFrame>

namespace QMMusic {

class DecoratedNotesWidget;
class BalalaikaBoard;

// Where the notes lie on the balalaika's neck: the staff between two side pictures
// above the board; a note chosen on either is shown on the other. The board's "Find Note" and
// "Training" buttons switch the staff and the notes trainer.
class BalalaikaMarendel : public QFrame
{
    Q_OBJECT
public:
    explicit BalalaikaMarendel(QWidget* parent = nullptr);
    ~BalalaikaMarendel() override;

private slots:
    void slotSetFindNoteMode();
    void slotSetTraningMode();

private:
    DecoratedNotesWidget* decoratedNotesWidget = nullptr;
    BalalaikaBoard* board = nullptr;
};

} // namespace QMMusic
