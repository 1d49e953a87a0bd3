#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QString>
#include <QVector>

class QLabel;
class QPushButton;
class QTimer;

namespace QMMusic {

class NotesLernStatistic;

// One answer key of the trainer: its caption, whether it is a sharp key,
// the notes (first letter and accidental) that are right on it, and the key
// its results are kept under.
struct TrainerKey
{
    const char* caption;
    bool sharp;
    struct Answer
    {
        char letter;
        int accidental;
    };
    // A second pair with letter 0 is absent.
    Answer first;
    Answer second;
    const char* resultKey;
};

// The twelve keys, C to B, as one octave of a piano keyboard.
const QVector<TrainerKey>& trainerKeys();

// True when a note (only its first character counts, case-sensitively) with
// this accidental is the pitch the key stands for.
bool trainerKeyAccepts(const TrainerKey& key, const QString& note, int accidental);

// A drill for naming notes. Start asks for a note (needNextNote); whoever
// shows it hands it back through setNote; each key press is judged against
// that note, counted, recorded under the key pressed, and the next note is
// asked for. The elapsed time of the run is shown twice a second.
class NotesTrainerWidget : public QFrame
{
    Q_OBJECT
public:
    explicit NotesTrainerWidget(QWidget* parent = nullptr);
    ~NotesTrainerWidget() override;

    // Only stores the note to be named; it is judged at the next key press.
    void setNote(const QString& note, int accidental);
    bool isStarted() const;
    void setKeysDisabled(bool disabled);
    void initKeyButton(QPushButton* key);

    // hh:mm:ss of a run's elapsed milliseconds; the hours run on past 24.
    static QString elapsedText(qint64 msecs);

signals:
    void needNextNote();
    void trainingStarted(bool started);

private slots:
    void slotStartClicked(bool checked);
    void slotTimeOut();
    void slotCClicked();
    void slotCDClicked();
    void slotDClicked();
    void slotDDClicked();
    void slotEClicked();
    void slotFClicked();
    void slotFDClicked();
    void slotGClicked();
    void slotGDClicked();
    void slotAClicked();
    void slotADClicked();
    void slotBClicked();

private:
    void answer(int keyIndex);

    QTimer* timer = nullptr;
    QLabel* timeLabel = nullptr;
    QPushButton* startButton = nullptr;
    // Monotonic, so a run past midnight or a clock change keeps counting.
    QElapsedTimer runClock;
    QString note;
    int accidental = 0;
    NotesLernStatistic* statistic = nullptr;
    QVector<QPushButton*> keys;
};

} // namespace QMMusic
