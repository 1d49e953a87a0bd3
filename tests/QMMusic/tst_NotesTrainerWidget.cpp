/*
 * Plays NotesTrainerWidget through its own buttons and reads the score from the NotesLernStatistic
 * inside it. Start clears the score, enables the keys and emits needNextNote; setNote stores the
 * note to be judged; a key press is judged against the stored note, counted under the pressed key,
 * and asks for the next one. Stop disables the keys but leaves score and time on show. Some tests
 * connect needNextNote to setNote and so play the board, while others leave it unanswered and the
 * stored note stays in force.
 */
#include "AppTestMain.h"
#include "MessageLog.h"

#include <QMMusic/NotesLernStatistic.h>
#include <QMMusic/NotesTrainerWidget.h>

#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <utility>

using QMMusic::NotesLernStatistic;
using QMMusic::NotesTrainerWidget;

namespace {

using Results = QMap<QString, QPoint>;

// Chromatic order from C upwards. keysAreOneOctave pairs this list by index with the expected
// texts, and the names are also the keys under which results are recorded.
const QStringList kKeyNames{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// A key by the name on its first line ("C#").
QPushButton* key(const NotesTrainerWidget& trainer, const QString& name)
{
    // Natural keys are named "Key" and sharp ones "Keyd". section() keeps the text before the line
    // break, so "C#\nD♭" becomes "C#", and comparing the whole line keeps "C" from matching "C#".
    for (QPushButton* button : trainer.findChildren<QPushButton*>())
        if ((button->objectName() == "Key" || button->objectName() == "Keyd")
            && button->text().section('\n', 0, 0) == name)
            return button;
    return nullptr;
}

QPushButton* startButton(const NotesTrainerWidget& trainer)
{
    return trainer.findChild<QPushButton*>("RoundButton");
}

NotesLernStatistic* statistic(const NotesTrainerWidget& trainer)
{
    return trainer.findChild<NotesLernStatistic*>();
}

QString timeText(const NotesTrainerWidget& trainer)
{
    // The time label has no name to search by, so it is recognised by its black H3 opening tag.
    for (const QLabel* label : trainer.findChildren<QLabel*>())
        if (label->text().startsWith("<FONT COLOR='black'><H3>"))
            return label->text();
    return QString();
}

QString shownTime(const QString& time) { return "<FONT COLOR='black'><H3>" + time + "</H3></FONT>"; }

void press(const NotesTrainerWidget& trainer, const QString& name)
{
    QPushButton* button = key(trainer, name);
    // QVERIFY2 returns from this helper only. The failure is recorded, but the calling test runs
    // on.
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

bool showTrainer(NotesTrainerWidget& trainer)
{
    // Showing the widget also makes its layout run, which the geometry checks need.
    trainer.resize(420, 360);
    trainer.show();
    return QTest::qWaitForWindowExposed(&trainer);
}

QStringList ownMethods(const QMetaObject& meta)
{
    QStringList methods;
    // methodOffset() skips everything inherited, so only the trainer's own methods are listed.
    // Whatever is not a signal is written as "slot".
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        methods << QString("%1 %2").arg(method.methodType() == QMetaMethod::Signal ? "signal" : "slot",
                                        QString::fromLatin1(method.methodSignature()));
    }
    return methods;
}

} // namespace

class tst_NotesTrainerWidget : public QObject
{
    Q_OBJECT
private slots:
    void metaObjectListsSignalsThenSlots();
    void keysAreOneOctave();
    void sharpKeysStandOverTheGaps();
    void startsStopped();
    void judgesTheNoteOnTheKey_data();
    void judgesTheNoteOnTheKey();
    void answerCountsWhenTheKeyGoesDown();
    void runThroughTheButtons();
    void answersAccumulatePerKey();
    void pressesWhileStoppedAreIgnored();
    void eachPressIsJudgedAgainstTheNoteDeliveredBeforeIt();
    void setNoteOnlyStores();
    void elapsedText_data();
    void elapsedText();
    void elapsedTimeShowsFromTheFirstTick();
};

void tst_NotesTrainerWidget::metaObjectListsSignalsThenSlots()
{
    QStringList expected{"signal needNextNote()", "signal trainingStarted(bool)", "slot slotStartClicked(bool)",
                         "slot slotTimeOut()"};
    // The loop follows the order in which the slots stand in the meta-object, and the whole list
    // is compared in order. Adding, renaming or moving a signal or slot therefore has to be
    // repeated here.
    for (const char* name : {"C", "CD", "D", "DD", "E", "F", "FD", "G", "GD", "A", "AD", "B"})
        expected << QString("slot slot%1Clicked()").arg(name);
    QCOMPARE(ownMethods(NotesTrainerWidget::staticMetaObject), expected);
}

void tst_NotesTrainerWidget::keysAreOneOctave()
{
    NotesTrainerWidget trainer(nullptr);
    const QString flat(QChar(0x266D));
    const QList<std::pair<QString, QString>> keys{
        {"C\n(do)", "Key"},        {"C#\nD" + flat, "Keyd"}, {"D\n(re)", "Key"},  {"D#\nE" + flat, "Keyd"},
        {"E\n(mi)", "Key"},        {"F\n(fa)", "Key"},       {"F#\nG" + flat, "Keyd"}, {"G\n(sol)", "Key"},
        {"G#\nA" + flat, "Keyd"}, {"A\n(la)", "Key"},       {"A#\nB" + flat, "Keyd"}, {"B\n(si)", "Key"},
    };
    // Both lists are walked with one index below, so their lengths have to agree first.
    QCOMPARE(keys.size(), kKeyNames.size());
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton* button = key(trainer, kKeyNames.at(i));
        QVERIFY2(button, qPrintable(kKeyNames.at(i)));
        QCOMPARE(button->text(), keys.at(i).first);
        QCOMPARE(button->objectName(), keys.at(i).second);
        QVERIFY(button->isFlat());
        QCOMPARE(button->minimumSize(), QSize(44, 44));
        QCOMPARE(button->maximumSize(), QSize(44, 44));
    }

    // The key style on its own names the button for the host's style sheet.
    QPushButton other;
    // Used here on a button outside the trainer: initKeyButton gives the size, the flat look and
    // the name "PushButton". The trainer's own keys carry the names "Key" and "Keyd" instead.
    trainer.initKeyButton(&other);
    QCOMPARE(other.objectName(), QString("PushButton"));
    QVERIFY(other.isFlat());
    QCOMPARE(other.size(), QSize(44, 44));
}

void tst_NotesTrainerWidget::sharpKeysStandOverTheGaps()
{
    NotesTrainerWidget trainer(nullptr);
    QVERIFY(showTrainer(trainer));
    const std::pair<const char*, const char*> neighbours[] = {
        {"C#", "C"}, {"D#", "D"}, {"F#", "F"}, {"G#", "G"}, {"A#", "A"}};
    for (const auto& pair : neighbours) {
        const QRect sharp = key(trainer, pair.first)->geometry();
        const QRect lower = key(trainer, pair.second)->geometry();
        // QRect::bottom() is the last row inside the rectangle, so strictly less means that the
        // two rows of keys share no pixel.
        QVERIFY(sharp.bottom() < lower.top());
        // Centred over the gap between the natural key and the next one.
        const double centre = sharp.left() + sharp.width() / 2.0;
        // right() is the last column inside the key, so right() + 1 is where the gap of 2 pixels
        // begins, and half of it more is its middle. A natural key at left 10, 44 wide, has
        // right() 53 and its gap's middle at 55; a sharp key of the same width centred there
        // starts at 33.
        const double gap = lower.right() + 1 + 2 / 2.0;
        QVERIFY2(qAbs(centre - gap) <= 3,
                 qPrintable(QString("%1 centred at %2, gap at %3").arg(pair.first).arg(centre).arg(gap)));
    }
}

void tst_NotesTrainerWidget::startsStopped()
{
    NotesTrainerWidget trainer(nullptr);
    QPushButton* start = startButton(trainer);
    QVERIFY(start);
    QCOMPARE(start->text(), QString("Start"));
    QVERIFY(start->isCheckable());
    QVERIFY(!start->isChecked());
    QCOMPARE(start->size(), QSize(64, 64));
    QVERIFY(!trainer.isStarted());
    for (const QString& name : kKeyNames)
        QVERIFY(!key(trainer, name)->isEnabled());
    QCOMPARE(timeText(trainer), shownTime("00:00:00"));
    auto* timer = trainer.findChild<QTimer*>();
    QVERIFY(timer);
    // In milliseconds: the time text is brought up to date twice a second.
    QCOMPARE(timer->interval(), 500);
    QVERIFY(!timer->isActive());
    QCOMPARE(statistic(trainer)->rightCount() + statistic(trainer)->wrongCount(), 0);
}

void tst_NotesTrainerWidget::judgesTheNoteOnTheKey_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("accidental");
    QTest::addColumn<QString>("keys"); // space-separated; "*" for every key
    QTest::addColumn<bool>("right");

    // Every key's notes, natural and enharmonic.
    const struct
    {
        // The table maps each key to the notes it accepts, as a letter with octave and an
        // accidental of -1, 0 or +1. B3 raised by one is accepted by C and C5 lowered by one by B,
        // so the octave of the spelling does not matter.
        const char* key;
        QList<std::pair<const char*, int>> notes;
    } rights[] = {
        {"C", {{"C4", 0}, {"B3", +1}}},  {"C#", {{"C4", +1}, {"D4", -1}}}, {"D", {{"D4", 0}}},
        {"D#", {{"D4", +1}, {"E4", -1}}}, {"E", {{"E4", 0}, {"F4", -1}}},   {"F", {{"F4", 0}, {"E4", +1}}},
        {"F#", {{"F4", +1}, {"G4", -1}}}, {"G", {{"G4", 0}}},               {"G#", {{"G4", +1}, {"A4", -1}}},
        {"A", {{"A4", 0}}},               {"A#", {{"A4", +1}, {"B3", -1}}}, {"B", {{"B4", 0}, {"C5", -1}}},
    };
    // Each accepted note makes two test rows: one presses its own key, the other presses the
    // remaining eleven in turn and expects none of them to be right.
    for (const auto& row : rights)
        for (const auto& note : row.notes) {
            // %+d prints the sign, so the rows get distinct names such as "B3+1 on C" and "C4+0 on
            // C".
            QTest::addRow("%s%+d on %s", note.first, note.second, row.key)
                << note.first << note.second << row.key << true;
            // Right on its own key and on no other.
            QStringList others = kKeyNames;
            others.removeAll(row.key);
            QTest::addRow("%s%+d off %s", note.first, note.second, row.key)
                << note.first << note.second << others.join(' ') << false;
        }

    QTest::newRow("B sharp is not B") << "B4" << 1 << "B" << false;
    QTest::newRow("C flat is B") << "C4" << -1 << "B" << true;
    QTest::newRow("D only natural") << "D4" << 1 << "D" << false;
    QTest::newRow("D flat not on D") << "D4" << -1 << "D" << false;
    QTest::newRow("G only natural") << "G4" << -1 << "G" << false;
    QTest::newRow("A only natural") << "A4" << 1 << "A" << false;
    QTest::newRow("letter alone") << "C" << 0 << "C" << true;
    QTest::newRow("any octave") << "C7" << 0 << "C" << true;
    QTest::newRow("lower case") << "c4" << 0 << "*" << false;
    QTest::newRow("empty note") << "" << 0 << "*" << false;
    // C raised twice sounds like D and D lowered twice like C, yet no key accepts either: an
    // accidental of two is wrong everywhere.
    QTest::newRow("double sharp") << "C4" << 2 << "*" << false;
    QTest::newRow("double flat") << "D4" << -2 << "*" << false;
}

void tst_NotesTrainerWidget::judgesTheNoteOnTheKey()
{
    QFETCH(QString, note);
    QFETCH(int, accidental);
    QFETCH(QString, keys);
    QFETCH(bool, right);

    NotesTrainerWidget trainer(nullptr);
    QVERIFY(showTrainer(trainer));
    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    const QStringList names = keys == "*" ? kKeyNames : keys.split(' ');
    // One trainer takes all the presses of a row. The note is set anew before each, so every key
    // is judged against the same note.
    for (const QString& name : names) {
        trainer.setNote(note, accidental);
        const int before = statistic(trainer)->rightCount();
        press(trainer, name);
        // Compares two truth values, so one line covers both cases: the right count must grow by
        // exactly one when the key fits, and must not do so when it does not.
        QVERIFY2((statistic(trainer)->rightCount() == before + 1) == right, qPrintable(name));
    }
    // Each press is counted once, either as right or as wrong, so the two counts together equal
    // the number of keys pressed.
    QCOMPARE(statistic(trainer)->rightCount() + statistic(trainer)->wrongCount(), names.size());
}

void tst_NotesTrainerWidget::answerCountsWhenTheKeyGoesDown()
{
    NotesTrainerWidget trainer(nullptr);
    QVERIFY(showTrainer(trainer));
    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    trainer.setNote("E4", 0);
    QSignalSpy next(&trainer, &NotesTrainerWidget::needNextNote);
    // Press and release are sent apart to tell the two moments: the answer is judged and the next
    // note requested on the press, and the release adds neither a count nor a request.
    QTest::mousePress(key(trainer, "E"), Qt::LeftButton);
    QCOMPARE(statistic(trainer)->rightCount(), 1);
    QCOMPARE(next.count(), 1);
    QTest::mouseRelease(key(trainer, "E"), Qt::LeftButton);
    QCOMPARE(statistic(trainer)->rightCount(), 1);
    QCOMPARE(next.count(), 1);
}

void tst_NotesTrainerWidget::runThroughTheButtons()
{
    NotesTrainerWidget trainer(nullptr);
    QVERIFY(showTrainer(trainer));
    QSignalSpy next(&trainer, &NotesTrainerWidget::needNextNote);
    QSignalSpy started(&trainer, &NotesTrainerWidget::trainingStarted);
    // Each request for a note is answered with C4, as a board would.
    connect(&trainer, &NotesTrainerWidget::needNextNote, &trainer, [&trainer] { trainer.setNote("C4", 0); });

    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    // Start itself asks for the first note. After that each press asks for one more, whether it
    // was right or wrong, and Stop asks for none: 1, 2, 3, then still 3.
    QCOMPARE(next.count(), 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(0).toBool(), true);
    QVERIFY(trainer.isStarted());
    QCOMPARE(startButton(trainer)->text(), QString("Stop"));
    QVERIFY(trainer.findChild<QTimer*>()->isActive());
    for (const QString& name : kKeyNames)
        QVERIFY(key(trainer, name)->isEnabled());

    // C matches the C4 that was delivered, while D does not. That gives the one right and one
    // wrong answer compared after Stop.
    press(trainer, "C");
    QCOMPARE(next.count(), 2);
    press(trainer, "D");
    QCOMPARE(next.count(), 3);

    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    QCOMPARE(next.count(), 3);
    QCOMPARE(started.count(), 2);
    QCOMPARE(started.at(1).at(0).toBool(), false);
    QVERIFY(!trainer.isStarted());
    QCOMPARE(startButton(trainer)->text(), QString("Start"));
    QVERIFY(!trainer.findChild<QTimer*>()->isActive());
    for (const QString& name : kKeyNames)
        QVERIFY(!key(trainer, name)->isEnabled());

    // The score of the run stays on show after Stop.
    NotesLernStatistic* score = statistic(trainer);
    QCOMPARE(score->rightCount(), 1);
    QCOMPARE(score->wrongCount(), 1);
    QCOMPARE(score->results(), (Results{{"C", QPoint(1, 0)}, {"D", QPoint(0, 1)}}));

    // The next run starts afresh.
    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    // The new run asks for its first note again, the fourth request in all, and clears both the
    // counts and the results.
    QCOMPARE(next.count(), 4);
    QCOMPARE(score->rightCount(), 0);
    QCOMPARE(score->wrongCount(), 0);
    QVERIFY(score->results().isEmpty());
}

void tst_NotesTrainerWidget::answersAccumulatePerKey()
{
    NotesTrainerWidget trainer(nullptr);
    QVERIFY(showTrainer(trainer));
    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    // Nobody answers needNextNote: the same note is judged again.
    trainer.setNote("B3", +1);
    // B3 raised by one is C, so both presses are right and add up to (2,0) under C.
    press(trainer, "C");
    press(trainer, "C");
    QCOMPARE(statistic(trainer)->results(), (Results{{"C", QPoint(2, 0)}}));
    // Recorded under the key pressed, not under the note asked.
    press(trainer, "B");
    QCOMPARE(statistic(trainer)->results(), (Results{{"C", QPoint(2, 0)}, {"B", QPoint(0, 1)}}));
}

void tst_NotesTrainerWidget::pressesWhileStoppedAreIgnored()
{
    NotesTrainerWidget trainer(nullptr);
    QVERIFY(showTrainer(trainer));
    trainer.setNote("C4", 0);
    QSignalSpy next(&trainer, &NotesTrainerWidget::needNextNote);
    // Even with the key enabled from outside, a stopped trainer judges nothing.
    trainer.setKeysDisabled(false);
    // Enabling a key changes only whether it can be pressed. Whether the press is judged depends
    // on the trainer being started.
    QVERIFY(key(trainer, "C")->isEnabled());
    press(trainer, "C");
    QCOMPARE(next.count(), 0);
    QCOMPARE(statistic(trainer)->rightCount(), 0);
    QVERIFY(statistic(trainer)->results().isEmpty());
}

void tst_NotesTrainerWidget::eachPressIsJudgedAgainstTheNoteDeliveredBeforeIt()
{
    NotesTrainerWidget trainer(nullptr);
    QVERIFY(showTrainer(trainer));
    // A stand-in board: each request is answered at once with the next note.
    const QList<std::pair<QString, int>> notes{{"G4", 0}, {"E4", -1}, {"A3", 0}, {"F5", +1}, {"C4", 0}};
    // Counts the requests and is also the index of the next note to hand out.
    int delivered = 0;
    connect(&trainer, &NotesTrainerWidget::needNextNote, &trainer, [&] {
        // The index stops at the last note, so a request too many repeats C4 instead of reading
        // past the list; the count of deliveries would still reveal it.
        const auto& note = notes.at(qMin(delivered, notes.size() - 1));
        ++delivered;
        trainer.setNote(note.first, note.second);
    });
    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    QCOMPARE(delivered, 1);

    // G4 -> G, E flat -> D#, A3 -> A, F sharp -> F#: right only when each
    // press sees the note its predecessor asked for.
    for (const char* name : {"G", "D#", "A", "F#"}) {
        const int before = statistic(trainer)->rightCount();
        press(trainer, name);
        QCOMPARE(statistic(trainer)->rightCount(), before + 1);
    }
    // One delivery for Start and one for each of the four presses. The last note, C4, is delivered
    // but not played.
    QCOMPARE(delivered, 5);
    QCOMPARE(statistic(trainer)->wrongCount(), 0);
}

void tst_NotesTrainerWidget::setNoteOnlyStores()
{
    NotesTrainerWidget trainer(nullptr);
    QSignalSpy next(&trainer, &NotesTrainerWidget::needNextNote);
    QSignalSpy started(&trainer, &NotesTrainerWidget::trainingStarted);
    // Every press of a board hands the trainer its note: nothing is printed.
    const MessageLog log;
    trainer.setNote("A4", 0);
    trainer.setNote("F3", -1);
    QCOMPARE(log.messages(), QStringList());
    // The sum covers both spies: setting a note neither requests another nor starts the training.
    QCOMPARE(next.count() + started.count(), 0);
    QCOMPARE(statistic(trainer)->rightCount() + statistic(trainer)->wrongCount(), 0);
    QVERIFY(!trainer.isStarted());
}

void tst_NotesTrainerWidget::elapsedText_data()
{
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<QString>("text");
    // Milliseconds are cut, not rounded: 999 is still 0 seconds and 59999 is 59.
    QTest::newRow("start") << qint64(0) << "00:00:00";
    QTest::newRow("under a second") << qint64(999) << "00:00:00";
    QTest::newRow("a minute less a moment") << qint64(59999) << "00:00:59";
    QTest::newRow("hour minute second") << qint64(3661000) << "01:01:01";
    QTest::newRow("last second of a day") << qint64(86399999) << "23:59:59";
    // Hours go on past 24 and do not wrap to a new day. 90061000 ms is 90061 s, which is 25 hours,
    // 1 minute and 1 second, and a hundred hours take three digits.
    QTest::newRow("a whole day") << qint64(86400000) << "24:00:00";
    QTest::newRow("past a day") << qint64(90061000) << "25:01:01";
    QTest::newRow("a hundred hours") << qint64(360000000) << "100:00:00";
    // A negative time is shown as zero and not with a minus sign.
    QTest::newRow("negative") << qint64(-1) << "00:00:00";
    QTest::newRow("an hour negative") << qint64(-3600000) << "00:00:00";
}

void tst_NotesTrainerWidget::elapsedText()
{
    QFETCH(qint64, msecs);
    QFETCH(QString, text);
    QCOMPARE(NotesTrainerWidget::elapsedText(msecs), text);
}

void tst_NotesTrainerWidget::elapsedTimeShowsFromTheFirstTick()
{
    NotesTrainerWidget trainer(nullptr);
    QVERIFY(showTrainer(trainer));
    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    // Polls the label, since the first ticks still show zero: a tick comes every 500 ms and a full
    // second has to pass before the text changes.
    QTRY_COMPARE_WITH_TIMEOUT(timeText(trainer), shownTime("00:00:01"), 5000);
    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    // The elapsed time stays after Stop, and after the next Start until the
    // timer first ticks.
    QTest::qWait(600);
    // The wait of 600 ms is longer than the timer's interval, so a timer still running would have
    // ticked in between.
    QCOMPARE(timeText(trainer), shownTime("00:00:01"));
    QTest::mouseClick(startButton(trainer), Qt::LeftButton);
    QCOMPARE(timeText(trainer), shownTime("00:00:01"));
    // The first tick of the second run shows less than a second, hence zero: the clock starts
    // again with each run and does not add up over runs.
    QTRY_COMPARE_WITH_TIMEOUT(timeText(trainer), shownTime("00:00:00"), 5000);
}

STRUMVALE_APP_TEST_MAIN(tst_NotesTrainerWidget)
#include "tst_NotesTrainerWidget.moc"
