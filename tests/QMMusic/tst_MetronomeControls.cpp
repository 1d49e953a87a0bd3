// The metronome's control strip and its beat lights: tempo steps and their
// announcements across the tempo names, the ends of the range, the beats
// menu, the tick switches, and lights that never index outside their row.

#include "AppTestMain.h"

#include <QMMusic/MetronomeBeats.h>
#include <QMMusic/MetronomeControls.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using QMMusic::MetronomeBeats;
using QMMusic::MetronomeControls;

namespace {

// Looks a descendant up by object name, as a push button unless another type is given. It returns
// null when no descendant has both the type and the name. interfaceAsOthersUseIt() checks the
// names one by one, while the other tests use the pointer straight away.
template <class T = QPushButton>
T* child(const QObject& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

// Column 0 holds the tempo's name. With no current row the result is an empty string, so a
// comparison fails with a message instead of reading through null.
QString currentRowName(const MetronomeControls& controls)
{
    const QTreeWidgetItem* item = controls.findChild<QTreeWidget*>()->currentItem();
    return item ? item->text(0) : QString();
}

// A spy is a list of argument lists, one per emission in order. This keeps the first argument of
// each, so two presses that announce 208 give {208, 208}, repeats included.
QList<int> emitted(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& args : spy)
        values << args.value(0).toInt();
    return values;
}

// click() emits before it returns, so directly connected slots have run by the end of the loop and
// no event loop is needed.
void clickTimes(QPushButton* button, int times)
{
    for (int i = 0; i < times; ++i)
        button->click();
}

// Reads the entries from the menu attached to the beats button, in menu order, so a test can
// compare texts and order at once.
QStringList beatsMenuTexts(const MetronomeControls& controls)
{
    QStringList texts;
    for (const QAction* a : child(controls, "BeatCombo")->menu()->actions())
        texts << a->text();
    return texts;
}

// Gives null for a text the menu lacks. beatsMenu() triggers the result unchecked, which holds
// because it has compared the whole list of texts first.
QAction* beatsEntry(const MetronomeControls& controls, const QString& text)
{
    for (QAction* a : child(controls, "BeatCombo")->menu()->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// A light is lit when its label is enabled. The list follows findChildren's order, and
// beatLights() relies on that being the order of the beats, index 2 being the light for beat 2.
QList<bool> enabledLights(const MetronomeBeats& beats)
{
    QList<bool> on;
    for (const QLabel* l : beats.findChildren<QLabel*>("Beat"))
        on << l->isEnabled();
    return on;
}

// Asks isHidden() and not isVisible(), because the row itself is not shown in these tests and
// isVisible() would be false for every light whatever the count.
QList<bool> shownLights(const MetronomeBeats& beats)
{
    QList<bool> shown;
    for (const QLabel* l : beats.findChildren<QLabel*>("Beat"))
        shown << !l->isHidden();
    return shown;
}

// Builds the expected state of a whole row, so the tests can compare all the lights at once and
// also notice one that should have stayed as it was.
QList<bool> repeated(int n, bool value)
{
    QList<bool> list;
    for (int i = 0; i < n; ++i)
        list << value;
    return list;
}

} // namespace

// Each test builds its own strip or light row without a parent, so no tempo, count or switch
// carries over from one to the next. The strip is worked through its child widgets as a user
// would, and the outcome is read three ways: the value it returns, the signal it emits and the row
// its list has selected. Functions ending in _data supply the rows for the test of the same name.
class tst_MetronomeControls : public QObject
{
    Q_OBJECT
private slots:
    void interfaceAsOthersUseIt()
    {
        // methodOffset() skips what is inherited, which leaves the class's own signals and slots.
        // The meta-object lists signals before slots, each in declaration order, so adding,
        // renaming or reordering one shows up here.
        const QMetaObject& mo = MetronomeControls::staticMetaObject;
        QStringList methods;
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
            methods << mo.method(i).methodSignature();
        QCOMPARE(methods, (QStringList{"beatsCountChanged(int)", "visibleTickChanged(bool)",
                                       "audibleTickChanged(bool)", "intervalChanged(int)", "slotBeatsCountChanged()",
                                       "slotTempoInc()", "slotTempoDec()", "slotCurrentItemChanged()"}));
        MetronomeControls controls(nullptr);
        QCOMPARE(controls.objectName(), QString("MetronomeControls"));
        // The style sheets select on these names, misspelling included.
        for (const char* name : {"VisibleTickButton", "AudiableTickButton", "BeatCombo", "BeatButton",
                                 "TempoIncButton", "TempoDecButton"})
            QVERIFY2(child(controls, name), name);
        QVERIFY(child<QLabel>(controls, "TempoLabel"));
        // The state right after construction, before any setter: the lowest tempo of the range,
        // four beats, and the row that tempo belongs to.
        QCOMPARE(controls.tempo(), 38);
        QCOMPARE(controls.beatsCount(), 4);
        QCOMPARE(child(controls, "BeatCombo")->text(), QString("4"));
        QCOMPARE(currentRowName(controls), QString("Largo"));
        QVERIFY(child(controls, "BeatButton")->text().isEmpty());
    }

    void tempoNamesAndRanges()
    {
        MetronomeControls controls(nullptr);
        const QTreeWidget* list = controls.findChild<QTreeWidget*>();
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1);
        QCOMPARE(rows, (QStringList{"Largo 38-56", "Adagio 57-70", "Andante 71-96", "Moderato 97-108",
                                    "Allegro 109-168", "Presto 169-208"}));
        // Each range text says what its numbers are, and they join without gaps.
        int next = 38;
        // Walks the table with the lowest tempo the next row has to have. Largo ends at 56, so
        // Adagio must start at 57; a gap or an overlap fails at the row where it begins.
        for (const MetronomeControls::TempoRange& r : MetronomeControls::kTempoRanges) {
            QCOMPARE(r.lowest, next);
            QCOMPARE(QString(r.range), QString("%1-%2").arg(r.lowest).arg(r.highest));
            next = r.highest + 1;
        }
        // The loop alone would also pass on a table that stops early. Ending at 209 requires the
        // last row to reach 208.
        QCOMPARE(next, 209);
    }

    // The announced column holds every intervalChanged value in order, not just the last, so a
    // missing or doubled emission fails too. The row column is the name selected after the
    // presses.
    void steps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QList<int>>("announced");
        QTest::addColumn<QString>("row");
        // Plus runs with the list's signals on: entering a row sets its
        // lowest tempo, the same value, a second time.
        QTest::newRow("plus into Adagio") << 56 << "TempoIncButton" << 1 << QList<int>{57, 57} << "Adagio";
        // From 50 to 51 the tempo stays within Largo's 38-56. The current row does not change, so
        // there is one announcement and no second one from the list.
        QTest::newRow("plus inside Largo") << 50 << "TempoIncButton" << 1 << QList<int>{51} << "Largo";
        QTest::newRow("plus into Presto") << 168 << "TempoIncButton" << 1 << QList<int>{169, 169} << "Presto";
        // Minus runs with them blocked: the tempo stays where it went.
        QTest::newRow("minus into Largo") << 57 << "TempoDecButton" << 1 << QList<int>{56} << "Largo";
        // With the list's signals on, entering Moderato would have set its lowest tempo, 97. The
        // single 108 shows that this did not happen.
        QTest::newRow("minus into Moderato") << 109 << "TempoDecButton" << 1 << QList<int>{108} << "Moderato";
        // At either end a press still announces the tempo, though it does not move: two presses
        // give the same value twice.
        QTest::newRow("plus at the top") << 208 << "TempoIncButton" << 2 << QList<int>{208, 208} << "Presto";
        QTest::newRow("minus at the bottom") << 38 << "TempoDecButton" << 2 << QList<int>{38, 38} << "Largo";
    }

    void steps()
    {
        QFETCH(int, start);
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(QList<int>, announced);
        QFETCH(QString, row);
        MetronomeControls controls(nullptr);
        // setTempo() changes the read-out but not the list's row, so the matching row has to be
        // selected separately before the presses.
        controls.setTempo(start);
        QTreeWidget* list = controls.findChild<QTreeWidget*>();
        // A row that becomes current sets its own lowest tempo. Without the block a start of 168
        // would select Allegro and fall back to 109 before the first press.
        list->blockSignals(true);
        controls.selectTempoRange(start);
        list->blockSignals(false);
        QCOMPARE(controls.tempo(), start);
        // Created after the setup, so the announcement made by setTempo() is not counted among
        // those of the presses.
        QSignalSpy spy(&controls, &MetronomeControls::intervalChanged);
        clickTimes(child(controls, qPrintable(button)), presses);
        QCOMPARE(emitted(spy), announced);
        QCOMPARE(controls.tempo(), announced.last());
        QCOMPARE(currentRowName(controls), row);
    }

    void presetRowsAndTheirEnd()
    {
        MetronomeControls controls(nullptr);
        QTreeWidget* list = controls.findChild<QTreeWidget*>();
        QSignalSpy spy(&controls, &MetronomeControls::intervalChanged);
        list->setCurrentItem(list->topLevelItem(4));
        QCOMPARE(emitted(spy), QList<int>{109});
        list->setCurrentItem(list->topLevelItem(5));
        QCOMPARE(controls.tempo(), 169);
        // Presto starts at 169, and 39 steps lead exactly to 208. The three presses that follow
        // must then hold there.
        clickTimes(child(controls, "TempoIncButton"), 39);
        QCOMPARE(controls.tempo(), 208);
        clickTimes(child(controls, "TempoIncButton"), 3);
        QCOMPARE(controls.tempo(), 208);
        // Picking the row that is already current changes nothing: at 50
        // with Largo current, Largo leaves 50.
        MetronomeControls fresh(nullptr);
        QTreeWidget* freshList = fresh.findChild<QTreeWidget*>();
        fresh.setTempo(50);
        // Starts listening after setTempo(50), whose own announcement would otherwise make the spy
        // non-empty.
        QSignalSpy freshSpy(&fresh, &MetronomeControls::intervalChanged);
        freshList->setCurrentItem(freshList->topLevelItem(0));
        QCOMPARE(fresh.tempo(), 50);
        QVERIFY(freshSpy.isEmpty());
    }

    void setTempoAnnouncesAndChecksNothing()
    {
        MetronomeControls controls(nullptr);
        QSignalSpy spy(&controls, &MetronomeControls::intervalChanged);
        // 38 is already the tempo, yet it is announced again. 500 lies far above the highest row
        // and is stored as given, with the list still on Largo.
        controls.setTempo(38);
        controls.setTempo(500);
        QCOMPARE(emitted(spy), (QList<int>{38, 500}));
        QCOMPARE(controls.tempo(), 500);
        QCOMPARE(currentRowName(controls), QString("Largo"));
        // A tempo outside every row selects none.
        controls.selectTempoRange(500);
        controls.selectTempoRange(12);
        QCOMPARE(currentRowName(controls), QString("Largo"));
        // The read-out is the one store; a non-number reads as 1000, and the
        // steps leave it alone.
        child<QLabel>(controls, "TempoLabel")->setText("fast");
        QCOMPARE(controls.tempo(), 1000);
        // Drops the 38 and 500 recorded above, so that the check below speaks for the two clicks
        // alone.
        spy.clear();
        child(controls, "TempoIncButton")->click();
        child(controls, "TempoDecButton")->click();
        QVERIFY(spy.isEmpty());
    }

    void beatsMenu()
    {
        MetronomeControls controls(nullptr);
        // The entries go from 0 straight to 2: there is no entry for a single beat.
        QCOMPARE(beatsMenuTexts(controls),
                 (QStringList{"0", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
        QSignalSpy spy(&controls, &MetronomeControls::beatsCountChanged);
        // Starting from 4, each choice differs from the one before it, so each has to be
        // announced. The three cover both ends of the menu and a value between them.
        for (const char* text : {"0", "12", "3"}) {
            beatsEntry(controls, text)->trigger();
            QCOMPARE(child(controls, "BeatCombo")->text(), QString(text));
            QCOMPARE(controls.beatsCount(), QString(text).toInt());
        }
        QCOMPARE(emitted(spy), (QList<int>{0, 12, 3}));
    }

    void tickSwitches_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("visible") << "VisibleTickButton";
        QTest::newRow("audible") << "AudiableTickButton";
    }

    void tickSwitches()
    {
        QFETCH(QString, button);
        MetronomeControls controls(nullptr);
        // Both signals are watched whichever switch is clicked, so a switch connected to the other
        // one's signal is noticed.
        QSignalSpy visible(&controls, &MetronomeControls::visibleTickChanged);
        QSignalSpy audible(&controls, &MetronomeControls::audibleTickChanged);
        QPushButton* b = child(controls, qPrintable(button));
        QVERIFY(b->isCheckable());
        QVERIFY(!b->isChecked());
        // The first click checks the button and the second unchecks it, which gives true and then
        // false.
        b->click();
        b->click();
        const QSignalSpy& mine = button == "VisibleTickButton" ? visible : audible;
        const QSignalSpy& other = button == "VisibleTickButton" ? audible : visible;
        // Checked means switched off.
        QCOMPARE(mine.count(), 2);
        QCOMPARE(mine.at(0).value(0).toBool(), true);
        QCOMPARE(mine.at(1).value(0).toBool(), false);
        QVERIFY(other.isEmpty());
    }

    void columnWidths()
    {
        MetronomeControls controls(nullptr);
        const QTreeWidget* list = controls.findChild<QTreeWidget*>();
        // The expected width depends on the screen the test runs on, so it is chosen with the same
        // small-screen test the application offers.
        QCOMPARE(list->columnWidth(0), QMWidgets::App::isSmallScreen() ? 65 : 115);
        // The range column, the last, takes at least its 30 pixels and the
        // rest of the list's width as Qt's last section does.
        QVERIFY(list->columnWidth(1) >= 30);
        // The screen test behind it, on both sides of 480.
        QVERIFY(QMWidgets::App::isSmallScreenSize(QSize(479, 800)));
        // One side under 480 is enough, whether it is the width or the height. A square of exactly
        // 480 is no longer small.
        QVERIFY(QMWidgets::App::isSmallScreenSize(QSize(800, 479)));
        QVERIFY(!QMWidgets::App::isSmallScreenSize(QSize(480, 480)));
    }

    void beatLights()
    {
        MetronomeBeats beats(nullptr);
        QCOMPARE(beats.objectName(), QString("MetronomeBeats"));
        QCOMPARE(beats.minimumHeight(), 60);
        QCOMPARE(beats.maximumHeight(), 60);
        const QList<QLabel*> lights = beats.findChildren<QLabel*>("Beat");
        QCOMPARE(lights.size(), 12);
        for (const QLabel* l : lights) {
            QCOMPARE(l->size(), QSize(50, 50));
            QVERIFY(!l->isEnabled());
            QVERIFY(l->text().isEmpty());
        }
        QCOMPARE(beats.beatsCount(), 0);

        beats.slotSetBeats(4);
        QCOMPARE(beats.beatsCount(), 4);
        // The count and the first four entries together pin the pattern down: exactly four lights
        // are shown, and they are the leading ones.
        QCOMPARE(shownLights(beats).count(true), 4);
        QVERIFY(shownLights(beats).mid(0, 4) == repeated(4, true));
        // Beats count from zero, so 2 lights the third label and the other eleven stay disabled.
        beats.setCurrentBeat(2);
        QList<bool> expected = repeated(12, false);
        expected[2] = true;
        QCOMPARE(enabledLights(beats), expected);
    }

    void beatLightsOutOfRange_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        // There are twelve lights with indexes 0 to 11, so 13 is the first count too large and 12
        // the first index past the end.
        QTest::newRow("too many") << 13 << 12;
        QTest::newRow("negative") << -1 << -1;
        QTest::newRow("far negative") << -100 << -13;
    }

    void beatLightsOutOfRange()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        MetronomeBeats beats(nullptr);
        // Starts from a state unlike a new row, five lights shown and index 3 lit, so a call that
        // resets the row is told apart from one that is ignored.
        beats.slotSetBeats(5);
        beats.setCurrentBeat(3);
        const QList<bool> lit = enabledLights(beats);
        const QList<bool> shown = shownLights(beats);
        // Values out of range are not clamped to the nearest valid one. A count of 13 leaves 5 in
        // place and does not become 12, and the lit light stays lit.
        beats.slotSetBeats(count);
        beats.setCurrentBeat(current);
        QCOMPARE(beats.beatsCount(), 5);
        QCOMPARE(enabledLights(beats), lit);
        QCOMPARE(shownLights(beats), shown);
        // Zero is a real count: no light shown.
        beats.slotSetBeats(0);
        QCOMPARE(shownLights(beats), repeated(12, false));
        // Going from none to twelve shows that lights hidden by a smaller count come back.
        beats.slotSetBeats(12);
        QCOMPARE(shownLights(beats), repeated(12, true));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the class, for its meta-object code to be compiled.
STRUMVALE_APP_TEST_MAIN(tst_MetronomeControls)
#include "tst_MetronomeControls.moc"
