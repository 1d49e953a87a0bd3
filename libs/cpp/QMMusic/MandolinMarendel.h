#pragma once

#include <QFrame>

namespace QMMusic {

class DecoratedNotesWidget;
class MandolinBoard;

// Where the notes lie on the mandolin's neck: the staff between two side pictures
// above the board; a note chosen on either is shown on the other. The board's "Find Note" and
// "Training" buttons switch the staff and the notes trainer.
class MandolinMarendel : public QFrame
{
    Q_OBJECT
public:
    explicit MandolinMarendel(QWidget* parent = nullptr);
    ~MandolinMarendel() override;

private slots:
    void slotSetFindNoteMode();
    void slotSetTraningMode();

private:
    DecoratedNotesWidget* decoratedNotesWidget = nullptr;
    MandolinBoard* board = nullptr;
};

} // namespace QMMusic
