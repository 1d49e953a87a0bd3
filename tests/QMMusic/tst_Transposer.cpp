/*
 * Drives the chord strip as a user would, through its buttons, menus, tabs and arrow keys, and
 * compares the tab texts, the current index, the panel's chord and the emitted signals with what
 * is expected. A tab's text is the root, a line break and the rest of the chord, such as "C\nm7",
 * while the panel uses the same name without the break. The panel supplies the chord for a new tab
 * and receives the chord of a chosen one, so most actions need setButtonsPanel first. Tests of
 * layout put the strip on a shown page and let the layouts settle before measuring.
 */
#include "AppTestMain.h"

#include <QMMusic/AppStyleSheet.h>
#include <QMMusic/ChordsButtonsPanel.h>
#include <QMMusic/ChordsTabBar.h>
#include <QMMusic/Transposer.h>

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>

using QMMusic::ChordsButtonsPanel;
using QMMusic::ChordsTabBar;
using QMMusic::Transposer;
using QMWidgets::App;

namespace {

// Looks the action up by its exact text, mnemonic sign and dots included, as in "&Save...".
// Callers trigger the result directly, so a changed menu label or object name breaks them here
// rather than in a comparison.
QAction* menuAction(Transposer& t, const char* menu, const QString& text)
{
    for (QAction* a : t.findChild<QMenu*>(menu)->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Returns the first button whose current text matches, at any depth below the strip. The sound
// button changes its text when toggled, so a test must keep the pointer or search for the new text
// afterwards.
QPushButton* button(Transposer& t, const QString& text)
{
    for (QPushButton* b : t.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// The tab's rectangle is in the bar's own coordinates, which is what mouseClick expects. Show the
// widget first so that the tabs have been laid out.
void clickTab(ChordsTabBar* bar, int index, Qt::MouseButton mouseButton = Qt::LeftButton)
{
    QTest::mouseClick(bar, mouseButton, Qt::NoModifier, bar->tabRect(index).center());
}

// The strip at the foot of a page of the window's width, as the chord page
// holds it, with or without the application's style sheet.
class StripOnPage
{
public:
    explicit StripOnPage(bool styled)
    {
        // The style sheet belongs to the whole application and is set before the page is shown, so
        // the first layout already uses the styled sizes.
        if (styled)
            qApp->setStyleSheet(QMMusic::filledAppStyleSheet(false));
        auto* layout = new QVBoxLayout(&page);
        // The stretch takes the spare height and keeps the strip at the bottom, so a strip that
        // grew would push its upper rows upwards.
        layout->addStretch(1);
        layout->addWidget(&strip);
        strip.setButtonsPanel(&panel);
        page.resize(480, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }
    ~StripOnPage()
    {
        // addWidget made the strip a child of the page although it is also a member here; this
        // ends that parenthood before the members are destroyed.
        strip.setParent(nullptr);
        qApp->setStyleSheet(QString());
    }

    // Lets the layouts settle as they would before the next paint.
    static void settle()
    {
        // A null receiver delivers the pending layout requests of all widgets at once;
        // processEvents then handles whatever those layouts caused.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the strip goes first, then the panel it was given,
    // then the page.
    QWidget page;
    ChordsButtonsPanel panel;
    Transposer strip;
};

// The part of the bar where tabs can be seen, left of any scroll buttons.
int visibleRight(ChordsTabBar* bar)
{
    int right = bar->width();
    // The tab bar's scroll buttons are tool buttons inside it and are hidden while the tabs fit.
    // The leftmost visible one is the limit; with none, the full width counts.
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->isVisible())
            right = qMin(right, b->x());
    return right;
}

// The default favourite's ten tabs.
const QStringList kDefault = {"B\nm", "E\nm", "F #\n7", "A\n7", "D\n",
                              "D\nm", "G\nm", "A\n7", "C\n7", "F\n"};

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name. The tests build their
// own strip and panel, so what could carry over is the stored settings, cleared in init, and the
// style sheet, reset by StripOnPage.
class tst_Transposer : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so a sound setting stored by one cannot change
    // the starting state of the next.
    void init() { App::instance()->settings()->clear(); }

    void transposeMenuHoldsTwentyTwoSteps()
    {
        Transposer t;
        QStringList texts;
        for (QAction* a : t.findChild<QMenu*>("TransposerMenu")->actions())
            texts << a->text();
        // The order matters as well as the texts: "11 #" down to "1 #", then "1 b" to "11 b".
        // Other tests find their step by these labels.
        QStringList expected;
        for (int n = 11; n >= 1; --n)
            expected << QString("%1 #").arg(n);
        for (int n = 1; n <= 11; ++n)
            expected << QString("%1 b").arg(n);
        QCOMPARE(texts, expected);
    }

    void transposition_data()
    {
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("expected");
        // Counting semitones from C as 0, C plus 1 is 1, and a natural root that lands between
        // naturals is written flat: "D b". The suffix is carried over unchanged.
        QTest::newRow("flat up") << QStringList{"C\nm7"} << "1 #" << QStringList{"D b\nm7"};
        // Steps wrap at the octave: B is 11, plus 1 gives 12, which is C again.
        QTest::newRow("into the next octave") << QStringList{"B\n7"} << "1 #" << QStringList{"C\n7"};
        QTest::newRow("sharp lands on natural") << QStringList{"C #\nm"} << "1 #" << QStringList{"D\nm"};
        QTest::newRow("natural goes flat") << QStringList{"D\n"} << "1 #" << QStringList{"E b\n"};
        QTest::newRow("down") << QStringList{"C\n"} << "1 b" << QStringList{"B\n"};
        QTest::newRow("eleven up") << QStringList{"A\n"} << "11 #" << QStringList{"A b\n"};
        // Wrapping works below zero too: A # is 10, minus 11 gives -1, which is B.
        QTest::newRow("eleven down sharp") << QStringList{"A #\n"} << "11 b" << QStringList{"B\n"};
        QTest::newRow("flat down") << QStringList{"E b\nsus4"} << "3 b" << QStringList{"C\nsus4"};
        // These four spellings of natural notes stay as they are, while the plain C after them
        // moves, which shows that the step did run.
        QTest::newRow("roots that never move")
            << QStringList{"C b\n", "F b\nm", "B #\n7", "E #\ndim", "C\n"} << "1 #"
            << QStringList{"C b\n", "F b\nm", "B #\n7", "E #\ndim", "D b\n"};
        // A text without a break is read as a bare root and gains the break when it is rewritten.
        QTest::newRow("no line break") << QStringList{"G"} << "1 #" << QStringList{"A b\n"};
        // An empty tab stays empty and does not stop the tabs after it from changing.
        QTest::newRow("empty tab") << QStringList{"", "C\n"} << "2 #" << QStringList{"", "D\n"};
        // A sharp root that lands between naturals stays sharp: F # is 6, plus 2 gives 8, written
        // "G #". The natural E, 4 plus 2, becomes "G b".
        QTest::newRow("default two up")
            << kDefault << "2 #"
            << QStringList{"D b\nm", "G b\nm", "G #\n7", "B\n7", "E\n",
                           "E\nm", "A\nm", "B\n7", "D\n7", "G\n"};
        QTest::newRow("default five down")
            << kDefault << "5 b"
            << QStringList{"G b\nm", "B\nm", "C #\n7", "E\n7", "A\n",
                           "A\nm", "D\nm", "E\n7", "G\n7", "C\n"};
    }

    void transposition()
    {
        QFETCH(QStringList, tabs);
        QFETCH(QString, step);
        QFETCH(QStringList, expected);
        Transposer t;
        ChordsButtonsPanel panel;
        t.setButtonsPanel(&panel);
        t.setChords(tabs);
        t.setCurrentIndex(tabs.size() - 1);
        // The spies are attached after the setup, so they count only what the menu step causes.
        QSignalSpy played(&t, &Transposer::play);
        QSignalSpy chordChanged(&panel, &ChordsButtonsPanel::chordChanged);

        menuAction(t, "TransposerMenu", step)->trigger();

        QCOMPARE(t.chords(), expected);
        // Only the texts move: the current tab, the panel and the sound stay.
        QCOMPARE(t.currentIndex(), tabs.size() - 1);
        QCOMPARE(played.count(), 0);
        QCOMPARE(chordChanged.count(), 0);
        // "A" is the panel's chord from the start; neither filling the strip nor moving its texts
        // has changed it.
        QCOMPARE(panel.chordName(), QString("A"));
    }

    void upAndDownRestoreThePitch()
    {
        Transposer t;
        ChordsButtonsPanel panel;
        t.setButtonsPanel(&panel);
        t.setChords({"C #\n", "E b\nm", "G\n7"});
        // C # goes up to D, a natural, so the way down spells it "D b". E b passes through E and G
        // through "A b", and both return as they were.
        menuAction(t, "TransposerMenu", "1 #")->trigger();
        menuAction(t, "TransposerMenu", "1 b")->trigger();
        // A sharp that landed on a natural comes back flat.
        QCOMPARE(t.chords(), (QStringList{"D b\n", "E b\nm", "G\n7"}));
    }

    void transpositionNeedsPanelAndNumber()
    {
        Transposer t;
        t.setChords({"C\n"});
        menuAction(t, "TransposerMenu", "1 #")->trigger();
        QCOMPARE(t.chords(), QStringList{"C\n"});

        ChordsButtonsPanel panel;
        // With the panel set, the calls below can be stopped only by their argument: a text that
        // is no number, no action at all, and a count that is too large.
        t.setButtonsPanel(&panel);
        QAction notANumber("x #");
        t.transpose(&notANumber, true);
        t.transpose(nullptr, true);
        // A count outside the two octaves leaves the tab as it was.
        QAction tooFar("30 #");
        t.transpose(&tooFar, true);
        QCOMPARE(t.chords(), QStringList{"C\n"});
    }

    void addingTakesThePanelsChord()
    {
        Transposer t;
        ChordsButtonsPanel panel;
        button(t, "+")->click(); // no panel yet: nothing
        QCOMPARE(t.chords(), QStringList{});

        t.setButtonsPanel(&panel);
        // The panel takes the name in one piece; the new tab splits it after the root, giving
        // "C\nm7". A bare root such as "D b" still gets its break.
        panel.selectChord("Cm7");
        button(t, "+")->click();
        panel.selectChord("D b");
        button(t, "+")->click();
        // The same chord may be added twice; the strip keeps duplicates.
        button(t, "+")->click();
        QCOMPARE(t.chords(), (QStringList{"C\nm7", "D b\n", "D b\n"}));
        // Only the first tab became current by itself.
        QCOMPARE(t.currentIndex(), 0);
    }

    void controlsFollowTheTabCount()
    {
        Transposer t;
        ChordsButtonsPanel panel;
        t.setButtonsPanel(&panel);
        QPushButton* transpose = button(t, "Transpose");
        QPushButton* remove = button(t, "-");
        QPushButton* sound = button(t, "Sound On");
        QAction* save = menuAction(t, "FavoritesMenu", "&Save...");
        // Reads the live state at each call, in the order transpose, remove, sound, save. These
        // four need at least one tab.
        auto enabled = [&] {
            return QList<bool>{transpose->isEnabled(), remove->isEnabled(), sound->isEnabled(),
                               save->isEnabled()};
        };
        QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
        // Adding and opening the favourites remain possible on an empty strip.
        QVERIFY(button(t, "+")->isEnabled());
        QVERIFY(button(t, "Favorites")->isEnabled());

        button(t, "+")->click();
        button(t, "+")->click();
        QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
        // A disabled button ignores click(), so the second removal also proves that "-" stayed
        // enabled with one tab left.
        remove->click();
        QCOMPARE(t.chords().size(), 1);
        remove->click();
        QCOMPARE(t.chords().size(), 0);
        QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
        // The sound toggle keeps its state while disabled.
        QVERIFY(sound->isChecked());

        // "&New" clears a full strip.
        t.setChords(kDefault);
        QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
        menuAction(t, "FavoritesMenu", "&New")->trigger();
        QCOMPARE(t.chords(), QStringList{});
        QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
    }

    void tabClickSelectsAndPlays_data()
    {
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<int>("plays");
        QTest::newRow("sound on") << true << 1;
        QTest::newRow("sound off") << false << 0;
    }

    void tabClickSelectsAndPlays()
    {
        QFETCH(bool, soundOn);
        QFETCH(int, plays);
        // Stored before the strip is built, so that it starts out with this sound state.
        App::instance()->setValue("TransposerSoundOn", soundOn);
        Transposer t;
        ChordsButtonsPanel panel;
        t.setButtonsPanel(&panel);
        t.setChords({"C\nm7", "B b\nm6", "G\n"});
        t.resize(600, 120);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));

        QSignalSpy played(&t, &Transposer::play);
        QSignalSpy chordChanged(&panel, &ChordsButtonsPanel::chordChanged);
        // The page plays the chord the panel has just chosen.
        connect(&t, &Transposer::play, this, [&] { QCOMPARE(chordChanged.count(), 1); });
        // The lambda above checks the order: when play arrives, the panel must already have
        // reported the new chord once. With the sound off it does not run, and only the counts
        // below speak.
        clickTab(t.tabBar(), 1);
        QCOMPARE(t.currentIndex(), 1);
        QCOMPARE(chordChanged.count(), 1);
        QCOMPARE(chordChanged.at(0).at(0).toInt(), 38);
        // Only the line break is dropped; the space inside the root "B b" stays.
        QCOMPARE(chordChanged.at(0).at(1).toString(), QString("B bm6"));
        QCOMPARE(panel.chordName(), QString("B bm6"));
        QCOMPARE(played.count(), plays);
        // Texts and order stay.
        QCOMPARE(t.chords(), (QStringList{"C\nm7", "B b\nm6", "G\n"}));
    }

    // The arrow keys move through the strip as clicks would: the chord of
    // the tab they reach is chosen (and heard, with "Sound On"); a key that
    // moves nowhere chooses nothing again.
    void arrowKeysChooseTheChord_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("right") << 0 << int(Qt::Key_Right) << 1 << "B bm6";
        QTest::newRow("left") << 2 << int(Qt::Key_Left) << 1 << "B bm6";
        QTest::newRow("right to the last") << 1 << int(Qt::Key_Right) << 2 << "G";
        // At either end the index stays put, and the empty name stands for no chord chosen and
        // nothing played.
        QTest::newRow("left at the first") << 0 << int(Qt::Key_Left) << 0 << "";
        QTest::newRow("right at the last") << 2 << int(Qt::Key_Right) << 2 << "";
    }
    void arrowKeysChooseTheChord()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QFETCH(QString, chosen);
        Transposer t;
        ChordsButtonsPanel panel;
        t.setButtonsPanel(&panel);
        t.setChords({"C\nm7", "B b\nm6", "G\n"});
        // Done before the spies exist, so the counts below belong to the key press alone.
        t.setCurrentIndex(from);
        t.resize(600, 120);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QSignalSpy played(&t, &Transposer::play);
        QSignalSpy chordChanged(&panel, &ChordsButtonsPanel::chordChanged);

        QTest::keyClick(t.tabBar(), Qt::Key(key));
        QCOMPARE(t.currentIndex(), to);
        QCOMPARE(chordChanged.count(), chosen.isEmpty() ? 0 : 1);
        QCOMPARE(played.count(), chosen.isEmpty() ? 0 : 1);
        if (!chosen.isEmpty())
            QCOMPARE(panel.chordName(), chosen);
    }

    void tabClickWithoutChordDoesNothing()
    {
        Transposer t;
        ChordsButtonsPanel panel;
        t.setChords({"", "G\n"});
        t.resize(600, 120);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QSignalSpy played(&t, &Transposer::play);
        QSignalSpy chordChanged(&panel, &ChordsButtonsPanel::chordChanged);

        // This tab does name a chord, so the missing panel is the only reason for silence.
        clickTab(t.tabBar(), 1); // no panel set
        t.setButtonsPanel(&panel);
        clickTab(t.tabBar(), 0); // an empty tab names no chord
        QCOMPARE(chordChanged.count(), 0);
        QCOMPARE(played.count(), 0);

        // Any button's release reports a click; only the left one picks a tab.
        t.setCurrentIndex(1);
        // Tab 1 is already current, so its chord can be chosen although a right click does not
        // pick a tab. The earlier clicks left both counts at 0, hence the totals of 1.
        clickTab(t.tabBar(), 1, Qt::RightButton);
        QCOMPARE(chordChanged.count(), 1);
        QCOMPARE(played.count(), 1);
    }

    void soundSettingIsKept()
    {
        {
            Transposer t;
            QPushButton* sound = button(t, "Sound On");
            QVERIFY(sound);
            QVERIFY(sound->isChecked());
            // Sound is on by default, and building the strip does not write the setting; the first
            // toggle does.
            QVERIFY(!App::instance()->value("TransposerSoundOn").isValid());
            // The toggle is disabled on an empty strip, so a tab is needed before it can be
            // clicked.
            t.setChords({"A\n"});
            sound->click();
            QCOMPARE(sound->text(), QString("Sound Off"));
            QCOMPARE(App::instance()->value("TransposerSoundOn"), QVariant(false));
        }
        // The first strip is gone by now, so the state can come only from the settings. The label
        // shows it even with no tabs.
        Transposer next;
        QPushButton* sound = button(next, "Sound Off");
        QVERIFY(sound);
        QVERIFY(!sound->isChecked());
    }

    void stripHoldsStillWhenTheFirstChordComes_data()
    {
        QTest::addColumn<bool>("styled");
        QTest::newRow("plain") << false;
        QTest::newRow("application style sheet") << true;
    }

    void stripHoldsStillWhenTheFirstChordComes()
    {
        QFETCH(bool, styled);
        StripOnPage on(styled);
        QPushButton* add = button(on.strip, "+");
        // Measured against the page, not the strip, so that a move of the strip itself is noticed
        // too.
        const QPoint before = add->mapTo(&on.page, QPoint());
        const int barHeight = on.strip.tabBar()->height();
        // The empty bar must already hold the height of a row of tabs; otherwise the first tab
        // would make the strip grow.
        QVERIFY(barHeight > 10);

        add->click();
        StripOnPage::settle();
        // A second click lands on "+" again, not on the new tab.
        QCOMPARE(add->mapTo(&on.page, QPoint()), before);
        QCOMPARE(on.strip.tabBar()->height(), barHeight);
        button(on.strip, "-")->click();
        StripOnPage::settle();
        QCOMPARE(add->mapTo(&on.page, QPoint()), before);
    }

    void tabsStandSideBySideFromTheLeft_data()
    {
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("one") << QStringList{"C\n"};
        QTest::newRow("three") << QStringList{"C\n", "A\nm", "F\n"};
    }

    void tabsStandSideBySideFromTheLeft()
    {
        QFETCH(QStringList, tabs);
        StripOnPage on(true);
        on.strip.setChords(tabs);
        StripOnPage::settle();
        ChordsTabBar* bar = on.strip.tabBar();
        // The bar starts at the left edge of the frame's contents instead of being centred in the
        // free width.
        QCOMPARE(bar->x(), on.strip.findChild<QFrame*>("TransposerFrame")->layout()->contentsRect().left());
        QCOMPARE(bar->tabRect(0).left(), 0);
        for (int i = 1; i < tabs.size(); ++i)
            QCOMPARE(bar->tabRect(i).left(), bar->tabRect(i - 1).right() + 1);
        // Each tab keeps the style sheet's width; the rest of the row is free.
        QCOMPARE(bar->tabRect(tabs.size() - 1).right() + 1, tabs.size() * 55);
        // The bar is just as wide as its tabs: three of them take 165 pixels, and the last one's
        // right() is 164 because QRect counts its last pixel.
        QCOMPARE(bar->width(), tabs.size() * 55);
    }

    void newestTabStaysInSight()
    {
        StripOnPage on(true);
        ChordsTabBar* bar = on.strip.tabBar();
        // Twelve tabs of 55 pixels need 660, more than the page's 480, so the bar has to scroll
        // before the loop ends.
        const QStringList roots = {"C", "D", "E", "F", "G", "A", "B", "C #", "D b", "E b", "F #", "G b"};
        for (const QString& root : roots) {
            on.panel.selectChord(root);
            button(on.strip, "+")->click();
            StripOnPage::settle();
            const QRect last = bar->tabRect(bar->count() - 1);
            // tabRect includes the scroll offset, so a tab scrolled out on the left has a negative
            // left edge. Both edges are checked after each addition.
            QVERIFY2(last.left() >= 0 && last.right() < visibleRight(bar),
                     qPrintable(QString("tab %1 at %2..%3 of %4").arg(bar->count()).arg(last.left())
                                    .arg(last.right()).arg(visibleRight(bar))));
            // The newest tab is brought into sight without becoming current.
            QCOMPARE(on.strip.currentIndex(), 0);
        }
        // The strip is longer than the window: the first tab scrolled away.
        QVERIFY(bar->tabRect(0).left() < 0);
        QCOMPARE(bar->tabText(11), QString("G b\n"));
    }

    void longStripsChangeWhole()
    {
        // Long strips are changed in one go; every tab must still change,
        // and the strip stay as it was otherwise.
        StripOnPage on(true);
        QStringList tabs;
        for (int i = 0; i < 3000; ++i)
            tabs << QStringList{"C\nm7", "F #\n", "B b\n9"}.at(i % 3);
        on.strip.setChords(tabs);
        QCOMPARE(on.strip.chords(), tabs);
        QCOMPARE(on.strip.currentIndex(), 0);
        // A current tab in the middle and the keyboard focus are set up here because a change made
        // in one go could lose them.
        on.strip.setCurrentIndex(1500);
        on.strip.tabBar()->setFocus();
        menuAction(on.strip, "TransposerMenu", "2 #")->trigger();
        const QStringList up = on.strip.chords();
        QCOMPARE(up.size(), 3000);
        QCOMPARE(up.mid(0, 3), (QStringList{"D\nm7", "G #\n", "C\n9"}));
        // 2997 is a multiple of 3, so the last three tabs repeat the first pattern: C, F # and B
        // b, each two up, give D, G # and C.
        QCOMPARE(up.mid(2997), (QStringList{"D\nm7", "G #\n", "C\n9"}));
        QCOMPARE(on.strip.currentIndex(), 1500);
        QVERIFY(on.strip.tabBar()->isVisible());
        QVERIFY(on.strip.tabBar()->hasFocus());
        menuAction(on.strip, "FavoritesMenu", "&New")->trigger();
        QCOMPARE(on.strip.chords(), QStringList{});
        QVERIFY(!button(on.strip, "Transpose")->isEnabled());
    }

    void tabBarReportsCountAndReleases()
    {
        ChordsTabBar bar;
        // The signal carries the new number of tabs, so two additions and one removal report 1, 2
        // and 1.
        QSignalSpy counts(&bar, &ChordsTabBar::countChanged);
        QSignalSpy clicks(&bar, &ChordsTabBar::tabClicked);
        bar.addTab("A\n");
        bar.addTab("B\n");
        bar.removeTab(0);
        QCOMPARE(counts.count(), 3);
        QCOMPARE(counts.at(0).at(0).toInt(), 1);
        QCOMPARE(counts.at(1).at(0).toInt(), 2);
        QCOMPARE(counts.at(2).at(0).toInt(), 1);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Only a release is sent, without a press and with the middle button, and that alone must
        // report a click.
        QTest::mouseRelease(&bar, Qt::MiddleButton, Qt::NoModifier, bar.tabRect(0).center());
        QCOMPARE(clicks.count(), 1);
    }
};

STRUMVALE_APP_TEST_MAIN(tst_Transposer)
#include "tst_Transposer.moc"
