#pragma once

#include <QFrame>

namespace QMMusic {

class DecoratedNotesWidget;
class UkuleleBoard;

// Where the notes lie on the ukulele's neck: the staff between two side pictures
// above the board; a note chosen on either is shown on the other. The board's "Find Note" and
// "Training" buttons switch the staff and the notes trainer.
class UkuleleMarendel : public QFrame
{
    Q_OBJECT
public:
    explicit UkuleleMarendel(QWidget* parent = nullptr);
    ~UkuleleMarendel() override;

private slots:
    void slotSetFindNoteMode();
    void slotSetTraningMode();

private:
    DecoratedNotesWidget* decoratedNotesWidget = nullptr;
    UkuleleBoard* board = nullptr;
};

} // namespace QMMusic
