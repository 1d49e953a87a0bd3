#pragma once

#include <QFrame>

namespace QMMusic {

class DecoratedNotesWidget;
class ViolinBoard;

// Where the notes lie on the violin's fingerboard: the staff between two side pictures
// above the board; a note chosen on either is shown on the other. The board's "Find Note" and
// "Training" buttons switch the staff and the notes trainer.
class ViolinMarendel : public QFrame
{
    Q_OBJECT
public:
    explicit ViolinMarendel(QWidget* parent = nullptr);
    ~ViolinMarendel() override;

private slots:
    void slotSetFindNoteMode();
    void slotSetTraningMode();

private:
    DecoratedNotesWidget* decoratedNotesWidget = nullptr;
    ViolinBoard* board = nullptr;
};

} // namespace QMMusic
