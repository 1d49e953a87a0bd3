#pragma once

#include <QFrame>

namespace QMMusic {

class DecoratedNotesWidget;
class BanjoBoard;

// Where the notes lie on the banjo's neck: the staff between two side pictures
// above the board; a note chosen on either is shown on the other. The board's "Find Note" and
// "Training" buttons switch the staff and the notes trainer.
class BanjoMarendel : public QFrame
{
    Q_OBJECT
public:
    explicit BanjoMarendel(QWidget* parent = nullptr);
    ~BanjoMarendel() override;

private slots:
    void slotSetFindNoteMode();
    void slotSetTraningMode();

private:
    DecoratedNotesWidget* decoratedNotesWidget = nullptr;
    BanjoBoard* board = nullptr;
};

} // namespace QMMusic
