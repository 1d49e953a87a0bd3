#pragma once

#include <QFrame>
#include <QString>

namespace QMMusic {

class NotesTrainerWidget;
class NotesWidget;

// The staff and the notes trainer in one place, one of them shown at a time:
// the staff in find-note mode, the trainer in training mode. Towards a page
// it is one component: it takes the staff's geometry, relays both children's
// signals as its own and hands each note from the board to both.
class DecoratedNotesWidget : public QFrame
{
    Q_OBJECT
public:
    explicit DecoratedNotesWidget(QWidget* parent = nullptr);
    ~DecoratedNotesWidget() override;

    bool isTrainingRunning() const;

    // Written into the staff as its own setters do; they take effect at the
    // staff's next resize.
    void setScale(const float& value);
    void setFirstLine(const int& value);
    void setLinesCount(const int& value);
    void setLinesOffset(const int& value);
    void setHideBassStaff(bool hide);
    void setHideTrebleStaff(bool hide);
    void setInstrument(const QString& name);

protected:
    bool event(QEvent* event) override;

signals:
    void noteChanged(const QString& note, int accidental);
    void needNextNote();
    void trainingStarted(bool started);

public slots:
    void slotShowNote(const QString& note, int accidental);
    void slotSetTraningMode();
    void slotSetFindNoteMode();

private:
    NotesWidget* notesWidget = nullptr;
    NotesTrainerWidget* trainerWidget = nullptr;
};

} // namespace QMMusic
