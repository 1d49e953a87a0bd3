#pragma once

#include <QFrame>

namespace QMMusic {

class DecoratedNotesWidget;
class BassBoard;

// Where the notes lie on the bass guitar's neck: the staff between two side pictures
// above the board; a note chosen on either is shown on the other. The board's "Find Note" and
// "Training" buttons switch the staff and the notes trainer.
class BassMarendel : public QFrame
{
    Q_OBJECT
public:
    explicit BassMarendel(QWidget* parent = nullptr);
    ~BassMarendel() override;

private slots:
    void slotSetFindNoteMode();
    void slotSetTraningMode();

private:
    DecoratedNotesWidget* decoratedNotesWidget = nullptr;
    BassBoard* board = nullptr;
};

} // namespace QMMusic
