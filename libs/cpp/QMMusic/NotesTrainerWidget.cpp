/*
 * Drives the note drill from a start button, a timer and twelve piano keys. A key press goes
 * through its slot to answer(), which judges it against the stored note, updates the statistic and
 * asks for the next note by signal. The position of a key in trainerKeys() ties everything
 * together: the buttons, the slot list and the number passed to answer() follow the same order.
 * The receiver of needNextNote() should call setNote() before the signal returns, or the next
 * press is judged against the old note.
 */
#include "NotesTrainerWidget.h"

#include "NotesLernStatistic.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QTimer>

namespace QMMusic {

namespace {

const QString kFlat = QString(QChar(0x266D));

QString timeLabelText(const QString& time)
{
    return "<FONT COLOR='black'><H3>" + time + "</H3></FONT>";
}

// The equal stretches on both sides take up the spare width, so the widget stays in the middle.
// The returned layout has no parent yet; the caller must add it to another one.
QBoxLayout* centred(QWidget* widget)
{
    auto* inner = new QBoxLayout(QBoxLayout::TopToBottom);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(2);
    inner->addWidget(widget);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addLayout(inner);
    row->addStretch(1);
    return row;
}

QBoxLayout* keyRow()
{
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    return row;
}

} // namespace

const QVector<TrainerKey>& trainerKeys()
{
    // The second pair is the other name of the same pitch: the C key also takes B sharp, and the E
    // key F flat. D, G and A have no second name with a single accidental.
    static const QVector<TrainerKey> keys = {
        {"C\n(do)", false, {'C', 0}, {'B', +1}, "C"},
        {"C#\nD", true, {'C', +1}, {'D', -1}, "C#"},
        {"D\n(re)", false, {'D', 0}, {0, 0}, "D"},
        {"D#\nE", true, {'D', +1}, {'E', -1}, "D#"},
        {"E\n(mi)", false, {'E', 0}, {'F', -1}, "E"},
        {"F\n(fa)", false, {'F', 0}, {'E', +1}, "F"},
        {"F#\nG", true, {'F', +1}, {'G', -1}, "F#"},
        {"G\n(sol)", false, {'G', 0}, {0, 0}, "G"},
        {"G#\nA", true, {'G', +1}, {'A', -1}, "G#"},
        {"A\n(la)", false, {'A', 0}, {0, 0}, "A"},
        {"A#\nB", true, {'A', +1}, {'B', -1}, "A#"},
        {"B\n(si)", false, {'B', 0}, {'C', -1}, "B"},
    };
    return keys;
}

bool trainerKeyAccepts(const TrainerKey& key, const QString& note, int accidental)
{
    // A note never given (or given empty) names nothing.
    if (note.isEmpty())
        return false;
    const QChar letter = note.at(0);
    // E flat arrives as "E4" with -1: the D# key fails on its first pair and matches on its
    // second. Accidentals are compared exactly, so 2 or -2 is right on no key.
    for (const TrainerKey::Answer& pair : {key.first, key.second})
        if (pair.letter != 0 && letter == QLatin1Char(pair.letter) && accidental == pair.accidental)
            return true;
    return false;
}

NotesTrainerWidget::NotesTrainerWidget(QWidget* parent)
    : QFrame(parent)
{
    statistic = new NotesLernStatistic(nullptr);

    timer = new QTimer(this);
    timer->setInterval(500);
    connect(timer, SIGNAL(timeout()), this, SLOT(slotTimeOut()), Qt::DirectConnection);

    for (const TrainerKey& key : trainerKeys())
        keys.append(new QPushButton(QString::fromUtf8(key.caption) + (key.sharp ? kFlat : QString())));
    setKeysDisabled(true);

    timeLabel = new QLabel(timeLabelText("00:00:00"));

    startButton = new QPushButton(QStringLiteral("Start"));
    startButton->setFlat(true);
    startButton->setFixedSize(64, 64);
    startButton->setObjectName("RoundButton");
    startButton->setCheckable(true);
    // clicked() is not emitted by setChecked(), so checking the button from code would not start a
    // run.
    connect(startButton, SIGNAL(clicked(bool)), this, SLOT(slotStartClicked(bool)), Qt::DirectConnection);

    // pressed() does not say which key it came from, so each key has a slot with a fixed number.
    // The order must be that of trainerKeys(): entry 3 is D# there, slotDDClicked() here, and
    // calls answer(3).
    static const char* const keySlots[] = {
        SLOT(slotCClicked()), SLOT(slotCDClicked()), SLOT(slotDClicked()), SLOT(slotDDClicked()),
        SLOT(slotEClicked()), SLOT(slotFClicked()),  SLOT(slotFDClicked()), SLOT(slotGClicked()),
        SLOT(slotGDClicked()), SLOT(slotAClicked()), SLOT(slotADClicked()), SLOT(slotBClicked()),
    };
    static_assert(sizeof(keySlots) / sizeof(keySlots[0]) == 12, "one slot per key");
    for (int i = 0; i < keys.size(); ++i) {
        initKeyButton(keys[i]);
        // Must follow initKeyButton(), which sets a general object name that this one replaces.
        keys[i]->setObjectName(trainerKeys()[i].sharp ? "Keyd" : "Key");
        // An answer counts when the key goes down.
        connect(keys[i], SIGNAL(pressed()), this, keySlots[i], Qt::DirectConnection);
    }

    auto* sharpRow = keyRow();
    auto* naturalRow = keyRow();
    sharpRow->addStretch(1);
    naturalRow->addStretch(1);
    for (int i = 0; i < keys.size(); ++i) {
        // No black key between E and F: a gap as wide as a key minus the
        // spacing around it keeps the sharps over their natural neighbours.
        if (trainerKeys()[i].sharp && trainerKeys()[i].first.letter == 'F')
            sharpRow->addSpacing(42);
        (trainerKeys()[i].sharp ? sharpRow : naturalRow)->addWidget(keys[i]);
    }
    // With a stretch at both ends, the two rows share one centre line although the sharp row is
    // shorter.
    sharpRow->addStretch(1);
    naturalRow->addStretch(1);

    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    layout->addWidget(statistic);
    layout->addStretch(1);
    layout->addLayout(centred(startButton));
    layout->addLayout(centred(timeLabel));
    layout->addStretch(1);
    layout->addLayout(sharpRow);
    layout->addLayout(naturalRow);
    setLayout(layout);
}

NotesTrainerWidget::~NotesTrainerWidget() = default;

void NotesTrainerWidget::setNote(const QString& newNote, int newAccidental)
{
    note = newNote;
    accidental = newAccidental;
}

bool NotesTrainerWidget::isStarted() const { return startButton->isChecked(); }

void NotesTrainerWidget::setKeysDisabled(bool disabled)
{
    for (QPushButton* key : keys)
        key->setDisabled(disabled);
}

void NotesTrainerWidget::initKeyButton(QPushButton* key)
{
    key->setObjectName("PushButton");
    key->setFlat(true);
    key->setFixedSize(44, 44);
}

// 3725000 ms gives 1 hour, 2 minutes and 5 seconds, "01:02:05". Two digits are a minimum width, so
// 100 hours show as "100:00:00". Negative input counts as 0.
QString NotesTrainerWidget::elapsedText(qint64 msecs)
{
    if (msecs < 0)
        msecs = 0;
    const qint64 hours = msecs / 3600000;
    const qint64 minutes = (msecs % 3600000) / 60000;
    const qint64 seconds = (msecs % 60000) / 1000;
    return QString("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

void NotesTrainerWidget::slotStartClicked(bool checked)
{
    startButton->setText(checked ? tr("Stop") : tr("Start"));
    if (checked) {
        // Asked for before the keys are enabled, so that a directly connected receiver has set the
        // note by the first press.
        emit needNextNote();
        statistic->reset();
        runClock.start();
        timer->start();
        setKeysDisabled(false);
        emit trainingStarted(true);
    } else {
        // Counts and time stay on display after a stop; the next start clears the counts, and the
        // time label follows at the first timeout.
        timer->stop();
        setKeysDisabled(true);
        emit trainingStarted(false);
    }
}

void NotesTrainerWidget::slotTimeOut()
{
    // The time is read from the clock instead of counting timeouts, so late or dropped ones add no
    // error.
    timeLabel->setText(timeLabelText(elapsedText(runClock.isValid() ? runClock.elapsed() : 0)));
}

void NotesTrainerWidget::answer(int keyIndex)
{
    // setKeysDisabled() is public, so keys can be enabled while no run is on; such presses are not
    // counted.
    if (!startButton->isChecked())
        return;
    const TrainerKey& key = trainerKeys()[keyIndex];
    // Judged before the signal below, because setNote() overwrites the note and accidental
    // compared here.
    const bool right = trainerKeyAccepts(key, note, accidental);
    if (right)
        statistic->incRight();
    else
        statistic->incWrong();
    // The receiver delivers the next note through setNote before this
    // returns; the result belongs to the key pressed, not the note asked.
    emit needNextNote();
    // Pressing C when E flat was asked adds (0, 1) under "C".
    statistic->addResult(QString::fromLatin1(key.resultKey), right ? QPoint(1, 0) : QPoint(0, 1));
}

void NotesTrainerWidget::slotCClicked() { answer(0); }
void NotesTrainerWidget::slotCDClicked() { answer(1); }
void NotesTrainerWidget::slotDClicked() { answer(2); }
void NotesTrainerWidget::slotDDClicked() { answer(3); }
void NotesTrainerWidget::slotEClicked() { answer(4); }
void NotesTrainerWidget::slotFClicked() { answer(5); }
void NotesTrainerWidget::slotFDClicked() { answer(6); }
void NotesTrainerWidget::slotGClicked() { answer(7); }
void NotesTrainerWidget::slotGDClicked() { answer(8); }
void NotesTrainerWidget::slotAClicked() { answer(9); }
void NotesTrainerWidget::slotADClicked() { answer(10); }
void NotesTrainerWidget::slotBClicked() { answer(11); }

} // namespace QMMusic
