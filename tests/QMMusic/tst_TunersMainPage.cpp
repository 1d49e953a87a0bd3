// The tuners window: its chooser and page stack, its style sheet, the size it
// keeps in the settings, and the chooser's Repeat reaching every page.

#include "AppTestMain.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMusic/ButtonsPanel.h>
#include <QMMusic/TuneButton.h>
#include <QMMusic/TunerBasePage.h>
#include <QMMusic/TunersCommonPanel.h>
#include <QMMusic/TunersExplorer.h>
#include <QMMusic/TunersMainPage.h>
#include <QMMusic/TunersStyleSheet.h>
#include <QMMusic/ViolinTuner.h>

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

using QMMusic::TunerBasePage;
using QMMusic::TunersMainPage;
using QMWidgets::App;

namespace {

QStackedWidget* stackOf(const TunersMainPage& page) { return page.findChild<QStackedWidget*>(); }

// Reads the store directly, so a setting that was not written comes back invalid.
QVariant stored(const QString& key) { return App::instance()->settings()->value(App::instance()->settingsKey(key)); }

// The pages have Repeat buttons of their own, so the search is kept to the chooser.
QPushButton* chooserRepeat(const TunersMainPage& page)
{
    for (QPushButton* b : page.findChild<QMMusic::TunersExplorer*>()->findChildren<QPushButton*>())
        if (b->text() == "Repeat")
            return b;
    return nullptr;
}

// A panel's button by its text (the Pitch button by the pitch it shows).
QPushButton* panelButton(QWidget* where, const QString& text)
{
    // The text must match in full. The pitch button is found as A4:440Hz only as long as it shows
    // that pitch.
    for (QPushButton* b : where->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// What a page shows and does of the pitch and repeat settings: its panel's
// Pitch and Repeat, its strings' repeat mode and its repeat timer.
QStringList startState(const TunerBasePage& page)
{
    // Two pages can be compared by these lists: at 440 without repeat they hold A4:440Hz, Repeat,
    // strings checkable 0 and timer 0.
    const auto* panel = page.findChild<QMMusic::TunersCommonPanel*>();
    QStringList state;
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->text().startsWith("A4:") || b->text() == "Repeat")
            state << b->text() + (b->isChecked() ? " checked" : "");
    // Button 0 stands for the strings; the flag is written as 1 or 0.
    state << QString("strings checkable %1").arg(page.button(0)->isCheckable());
    state << QString("timer %1").arg(page.findChild<QMMusic::ButtonsPanel*>()->findChild<QTimer*>()->isActive());
    return state;
}

} // namespace

// The window is tested as a whole: clicks on the chooser, changes made on panels and requests to
// the window itself have to reach the page in front, the settings and pages that are not built
// yet. Pages come into being only when they are first shown, so several tests act first and open
// the page afterwards.
class tst_TunersMainPage : public QObject
{
    Q_OBJECT
private slots:
    // The style sheet belongs to the application, not to a window, and would stay in force for the
    // next test.
    void init()
    {
        App::instance()->settings()->clear();
        qApp->setStyleSheet(QString());
    }

    void freshStart()
    {
        // A foreign sheet is set so that the comparison below proves a replacement and not merely
        // a sheet set on an empty application.
        qApp->setStyleSheet("QWidget { color: red; }");
        TunersMainPage page;
        QCOMPARE(page.objectName(), QString("MainPage"));
        // 736 x 636, or as much of it as the screen holds (the test screen is
        // 600 pixels high).
        QCOMPARE(page.size(), App::fitToScreen(QSize(736, 636)));
        // The stack has a place for each of the eleven instruments from the start, although only
        // the front one holds a real page.
        QCOMPARE(stackOf(page)->count(), 11);
        QCOMPARE(stackOf(page)->currentIndex(), 0);
        QVERIFY(stackOf(page)->currentWidget()->inherits("QMMusic::GuitarTuner"));
        QVERIFY(page.findChild<QPushButton*>("GuitarButton")->isChecked());
        // The application's sheet is replaced even if the page never shows.
        QCOMPARE(qApp->styleSheet(), QMMusic::tunersStyleSheet());
        // Nothing shown, nothing written.
        QVERIFY(!stored("Width").isValid());
    }

    // The index is the place on the stack, which differs from the order in the chooser's grid.
    void chooser_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("pageClass");
        QTest::newRow("violin") << "ViolinButton" << 4 << "QMMusic::ViolinTuner";
        QTest::newRow("balalaika") << "BalalaikaButton" << 8 << "QMMusic::BalalaikaTuner";
        QTest::newRow("mandolin") << "MandolinButton" << 9 << "QMMusic::MandolinTuner";
        QTest::newRow("dombra") << "DombraButton" << 10 << "QMMusic::DombraTuner";
        QTest::newRow("bass guitar") << "BassGuitarButton" << 1 << "QMMusic::BassGuitarTuner";
        QTest::newRow("double bass") << "DoubleBassButton" << 7 << "QMMusic::DoubleBassTuner";
    }

    void chooser()
    {
        QFETCH(QString, button);
        QFETCH(int, index);
        QFETCH(QString, pageClass);
        TunersMainPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QPushButton* b = page.findChild<QPushButton*>(button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(stackOf(page)->currentIndex(), index);
        QVERIFY(stackOf(page)->currentWidget()->inherits(qPrintable(pageClass)));
        QVERIFY(b->isChecked());
        // The guitar is chosen at the start and none of the rows picks it, so its release shows
        // that one instrument at a time is checked.
        QVERIFY(!page.findChild<QPushButton*>("GuitarButton")->isChecked());
    }

    void chooserGrid()
    {
        TunersMainPage page;
        auto* chooser = page.findChild<QMMusic::TunersExplorer*>();
        auto* grid = chooser->findChild<QGridLayout*>();
        QVERIFY(grid);
        // Row and column of each button. The rows go in steps of two because the caption takes the
        // row below: the double bass is at (6, 1) and its caption at (7, 1).
        const QList<QPair<QString, QPair<int, int>>> cells = {
            {"GuitarButton", {0, 0}},   {"BassGuitarButton", {2, 0}}, {"UkuleleButton", {4, 0}},
            {"BanjoButton", {6, 0}},    {"ViolinButton", {0, 1}},     {"ViolaButton", {2, 1}},
            {"CelloButton", {4, 1}},    {"DoubleBassButton", {6, 1}}, {"MandolinButton", {0, 2}},
            {"BalalaikaButton", {2, 2}}, {"DombraButton", {4, 2}},
        };
        for (const auto& cell : cells) {
            auto* button = chooser->findChild<QPushButton*>(cell.first);
            QVERIFY2(button, qPrintable(cell.first));
            QCOMPARE(button->size(), QSize(92, 92));
            // The two spans are filled because the call asks for them; only row and column are
            // compared.
            int row, column, rs, cs;
            grid->getItemPosition(grid->indexOf(button), &row, &column, &rs, &cs);
            QCOMPARE(qMakePair(row, column), cell.second);
            auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(row + 1, column)->widget());
            QVERIFY(caption);
            // Six characters are cut off the button's name, so BassGuitarButton gives the caption
            // BassGuitar.
            QCOMPARE(caption->text(), "<center>" + cell.first.chopped(6) + "</center>");
        }
        // The third column has three instruments where the others have four, so its last cell
        // stays empty.
        QVERIFY(!grid->itemAtPosition(6, 2));
    }

    // The expected pieces are compared letter by letter, spaces included, so even a change of
    // layout in the sheet has to be repeated here.
    void styleSheet()
    {
        const QString sheet = QMMusic::tunersStyleSheet();
        const QStringList expected = {
            "QLabel#MainWidgetBlender { color: white; background: qradialgradient(cx:0.5, cy:0.5, radius: 0.5, "
            "fx:0.5, fy:0.5, stop:0 rgba(200,200,200, 200),",
            "QFrame#TuneButtonsPanel, QFrame#TunersCommonPanel, QFrame#ModesPanel { color: white; background: "
            "rgba(10,10,10,140); border: none; }",
            "QMenu:!active { background-image: url(background.png); }",
            "subcontrol-position: bottom midle;",
            "QPushButton#TuneButton:checked { color: yellow; background: qlineargradient(",
            "QPushButton#EmailJoinButton:hover { border-image:url(:/emailjoin_hover.png) 0 0 0 0; }",
            "QPushButton#CelloButton { border-image:url(:/_resources/imgs/CelloButton.png) 0 0 0 0; }",
            "QPushButton#DombraButton:pressed:hover, QPushButton#DombraButton:checked:hover { "
            "border-image:url(:/DombraButton_pressed_hvr.png) 0 0 0 0; }",
        };
        for (const QString& part : expected)
            QVERIFY2(sheet.contains(part), qPrintable(part));
        // 86 rules, in order: the blender first, the dombra's last.
        QCOMPARE(sheet.count(" }\n"), 86);
        QVERIFY(sheet.startsWith("QLabel#MainWidgetBlender"));
        // Between rules of equal weight the later one wins, so the general rule has to stand
        // before the one for the page and the separator.
        QVERIFY(sheet.indexOf("QFrame#MainPage, QFrame#MainSeparator, QDialog#MessageBox")
                < sheet.indexOf("QFrame#MainPage, QFrame#MainSeparator {"));
        QVERIFY(!sheet.contains("rgb(200,200,200, 200)"));
        // Every picture the sheet names is there, except the menu's plain file.
        const QRegularExpression url(R"(url\((:/[^)]+)\))");
        for (auto it = url.globalMatch(sheet); it.hasNext();) {
            const QString path = it.next().captured(1);
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
        }
    }

    // The chooser's Repeat has to reach both the page already built and the cello page, which is
    // built only after the click.
    void chooserRepeatReachesEveryPage()
    {
        TunersMainPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        chooserRepeat(page)->click();
        QCOMPARE(stored("Repeat").toBool(), true);
        // Covers the pages that exist at this moment; those built later are represented by the
        // cello below.
        for (TunerBasePage* p : page.findChildren<TunerBasePage*>()) {
            QVERIFY(p->button(0)->isCheckable());
            QVERIFY(p->findChild<QMMusic::ButtonsPanel*>()->findChild<QTimer*>()->isActive());
        }
        // On another page, a string clicked there repeats.
        QTest::mouseClick(page.findChild<QPushButton*>("CelloButton"), Qt::LeftButton);
        auto* cello = qobject_cast<TunerBasePage*>(stackOf(page)->currentWidget());
        QTest::mouseClick(cello->button(1), Qt::LeftButton);
        // Made after the string was clicked, so the first request recorded comes from the repeat
        // timer.
        QSignalSpy spy(QMMultiMedia::AudioPoolPlayer::instance(), &QMMultiMedia::AudioPoolPlayer::playRequested);
        QVERIFY(spy.wait(3000));
        QCOMPARE(spy.first().at(0).toString(), QString("Resources/cello_440_G2.mp3"));
        chooserRepeat(page)->click();
        // Turning repeat off also releases the checked string, so nothing is left to be played
        // again.
        QVERIFY(!cello->button(1)->isChecked());
    }

    // Pages are built as they come to the front, by any way there, each in
    // its own place on the stack; the stack never shows a stand-in.
    void pagesBuiltWhenShown()
    {
        TunersMainPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Only the guitar page, which is in front, has been built.
        QCOMPARE(page.findChildren<TunerBasePage*>().size(), 1);
        const QStringList order = {"GuitarTuner", "BassGuitarTuner", "UkuleleTuner", "BanjoTuner",
                                   "ViolinTuner", "ViolaTuner",      "CelloTuner",   "DoubleBassTuner",
                                   "BalalaikaTuner", "MandolinTuner", "DombraTuner"};
        // Straight through the stack, from the back.
        for (int index = order.size() - 1; index >= 0; --index) {
            stackOf(page)->setCurrentIndex(index);
            // Exchanging a widget on a stack can move the current index, so it is checked after
            // each step.
            QCOMPARE(stackOf(page)->currentIndex(), index);
            QVERIFY2(stackOf(page)->currentWidget()->inherits(qPrintable("QMMusic::" + order[index])),
                     qPrintable(order[index]));
            QVERIFY(stackOf(page)->currentWidget()->isVisible());
        }
        // Each page took over an existing place, so the count has not grown.
        QCOMPARE(stackOf(page)->count(), 11);
        QCOMPARE(page.findChildren<TunerBasePage*>().size(), 11);
        for (int index = 0; index < order.size(); ++index)
            QVERIFY(stackOf(page)->widget(index)->inherits(qPrintable("QMMusic::" + order[index])));
        // Back to a page built before: the same object.
        QWidget* violin = stackOf(page)->widget(4);
        QTest::mouseClick(page.findChild<QPushButton*>("ViolinButton"), Qt::LeftButton);
        QCOMPARE(stackOf(page)->currentWidget(), violin);
    }

    // What is asked of every page reaches the pages built afterwards too,
    // whatever the stored setting says.
    void askedOfEveryPageReachesLaterPages_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("repeat"); // -1: not asked
        QTest::addColumn<bool>("hideButtons");
        QTest::newRow("repeat on") << false << 1 << false;
        // The request is the opposite of the setting here, which shows that the request wins.
        QTest::newRow("repeat off, stored on") << true << 0 << false;
        QTest::newRow("panel buttons hidden") << false << -1 << true;
        // With no request the setting decides, so the page starts repeating.
        QTest::newRow("nothing asked, stored on") << true << -1 << false;
    }

    void askedOfEveryPageReachesLaterPages()
    {
        QFETCH(bool, stored);
        QFETCH(int, repeat);
        QFETCH(bool, hideButtons);
        App::instance()->setValue("Repeat", stored);
        TunersMainPage page;
        // Asked before the mandolin page exists; the window has to remember it until the page is
        // built.
        if (repeat >= 0)
            page.slotSetRepeatMode(repeat == 1);
        if (hideButtons)
            page.hidePagesPanelButtons();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(page.findChild<QPushButton*>("MandolinButton"), Qt::LeftButton);
        auto* mandolin = qobject_cast<TunerBasePage*>(stackOf(page)->currentWidget());
        QVERIFY(mandolin && mandolin->inherits("QMMusic::MandolinTuner"));
        // What the page should do: the request if there was one, otherwise the setting. With
        // repeat 0 and stored true this is false; with -1 and stored true it is true.
        const bool repeating = repeat >= 0 ? repeat == 1 : stored;
        QCOMPARE(mandolin->button(0)->isCheckable(), repeating);
        QCOMPARE(mandolin->findChild<QMMusic::ButtonsPanel*>()->findChild<QTimer*>()->isActive(), repeating);
        // Pitch is left out, as it is found by a text that varies.
        for (QPushButton* b : mandolin->findChildren<QPushButton*>())
            if (b->text() == "Repeat" || b->text() == "App")
                QCOMPARE(b->isHidden(), hideButtons);
    }

    // A page built when it first comes to the front starts as it would have
    // started had it been built with the window, whatever was chosen on
    // other panels meanwhile; a violin page made at the window's start is
    // the measure.
    void laterPagesStartAsAtTheStart_data()
    {
        QTest::addColumn<bool>("storedRepeat");
        QTest::addColumn<QString>("panel"); // where the choice is made
        QTest::addColumn<QString>("choice");
        QTest::newRow("guitar page's Repeat on") << false << "guitar" << "Repeat";
        // The click turns over what was stored, so here the store says false when the violin page
        // is built, and the page still has to start repeating.
        QTest::newRow("guitar page's Repeat off") << true << "guitar" << "Repeat";
        QTest::newRow("guitar page's pitch") << false << "guitar" << "A4:415Hz (Baroque Pitch)";
        QTest::newRow("chooser's pitch, repeating") << true << "chooser" << "A4:460Hz (Renaissance Pitch)";
    }

    // Builds a window and a separate violin page under the same settings, changes a setting on one
    // panel, then opens the window's own violin page and compares it with the first. What the page
    // shows comes from the start, while the store and the tones follow the choice.
    void laterPagesStartAsAtTheStart()
    {
        QFETCH(bool, storedRepeat);
        QFETCH(QString, panel);
        QFETCH(QString, choice);
        App::instance()->setValue("Repeat", storedRepeat);
        TunersMainPage page;
        // Must be made before the choice below, or it would already start from the changed
        // setting.
        const QMMusic::ViolinTuner atStart;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        // The two branches have different pointer types, so one is cast to give the expression a
        // common type.
        QWidget* where = panel == "chooser" ? static_cast<QWidget*>(page.findChild<QMMusic::TunersExplorer*>())
                                            : stackOf(page)->currentWidget();
        // Already written at this point, since a panel stores the pitch when it is built.
        const int pitchBefore = stored("Pitch").toInt();
        if (choice == "Repeat") {
            panelButton(where, "Repeat")->click();
            QCOMPARE(stored("Repeat").toBool(), !storedRepeat);
        } else {
            QAction* entry = nullptr;
            // The button still shows the default pitch, because the settings were cleared and
            // nothing has been chosen yet.
            for (QAction* action : panelButton(where, "A4:440Hz")->menu()->actions())
                if (action->text() == choice)
                    entry = action;
            QVERIFY(entry);
            entry->trigger();
            QVERIFY(stored("Pitch").toInt() != pitchBefore);
        }
        // Kept from after the choice. Building the violin page must not write the old values over
        // them.
        const QVariant repeatChosen = stored("Repeat");
        const QVariant pitchChosen = stored("Pitch");

        QTest::mouseClick(page.findChild<QPushButton*>("ViolinButton"), Qt::LeftButton);
        auto* violin = qobject_cast<TunerBasePage*>(stackOf(page)->currentWidget());
        QVERIFY(violin && violin->inherits("QMMusic::ViolinTuner"));
        QCOMPARE(startState(*violin), startState(atStart));
        // Compared with the setting from before the window was built, not with the one a click on
        // Repeat has just stored.
        QCOMPARE(violin->button(0)->isCheckable(), storedRepeat);
        // What was chosen stays chosen: the tones play at the chosen pitch.
        QCOMPARE(stored("Repeat"), repeatChosen);
        QCOMPARE(stored("Pitch"), pitchChosen);
        QSignalSpy played(QMMultiMedia::AudioPoolPlayer::instance(), &QMMultiMedia::AudioPoolPlayer::playRequested);
        // Press and release are sent one by one; together they make a single request.
        QTest::mousePress(violin->button(0), Qt::LeftButton);
        QTest::mouseRelease(violin->button(0), Qt::LeftButton);
        QCOMPARE(played.count(), 1);
        // With 415 chosen on the guitar page the file is Resources/violine_415_G3.mp3, whatever
        // the page's own panel shows.
        QCOMPARE(played.first().at(0).toString(), QString("Resources/violine_%1_G3.mp3").arg(pitchChosen.toInt()));
    }

    // The panels' menus open inside the window: the pitch menu's long
    // entries under a page's Pitch button reached past its right edge.
    void panelMenusOpenInsideTheWindow_data()
    {
        QTest::addColumn<QString>("page");   // the page in front; empty: the chooser's panel
        QTest::addColumn<QString>("button"); // the button's text
        QTest::newRow("page's pitch") << "GuitarButton" << "A4:440Hz";
        QTest::newRow("page's app") << "GuitarButton" << "App";
        QTest::newRow("page's more") << "GuitarButton" << "More";
        QTest::newRow("bass guitar's modes") << "BassGuitarButton" << "Modes";
        QTest::newRow("chooser's pitch") << "" << "A4:440Hz";
    }

    // Opens one menu with a real click and compares its place on the screen with the window's.
    void panelMenusOpenInsideTheWindow()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        TunersMainPage window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The chooser's panel is the default; a row that names a page button replaces it with the
        // page that button brings up.
        QWidget* panel = window.findChild<QMMusic::TunersExplorer*>();
        if (!page.isEmpty()) {
            QTest::mouseClick(window.findChild<QPushButton*>(page), Qt::LeftButton);
            panel = stackOf(window)->currentWidget();
        }
        QPushButton* opener = panelButton(panel, button);
        QVERIFY(opener && opener->menu());
        QRect menu;
        // The click on a menu button does not return until the menu is closed. The timer, started
        // before it, runs inside the menu's event loop, notes where the menu is and closes it.
        QTimer::singleShot(100, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menu = popup->geometry();
                popup->close();
            }
        });
        QTest::mouseClick(opener, Qt::LeftButton);
        // Stays empty if no menu was open when the timer fired, and the comparisons below would
        // then say nothing.
        QVERIFY(!menu.isEmpty());
        // In screen coordinates, like the menu's geometry. Only the two upper corners are checked,
        // so a long menu may reach below the window.
        const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
        QVERIFY2(inside.contains(menu.topLeft()) && inside.contains(menu.topRight()),
                 qPrintable(QString("menu %1..%2, window %3..%4")
                                .arg(menu.left()).arg(menu.right()).arg(inside.left()).arg(inside.right())));
        // Still under its button.
        QCOMPARE(menu.top(), opener->mapToGlobal(QPoint(0, opener->height())).y());
    }

    // The second constructor argument hides the chooser but does not leave it out: it exists,
    // keeps its connections and can be shown later.
    void hideChooser()
    {
        TunersMainPage page(nullptr, true);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* chooser = page.findChild<QMMusic::TunersExplorer*>();
        QVERIFY(!chooser->isVisible());
        QVERIFY(page.findChild<QFrame*>("MainSeparator")->isVisible());
        // The page takes over the room the chooser would have used, up to 20 pixels for the
        // separator and margins.
        QVERIFY(stackOf(page)->width() > page.width() - 20);
        // Still wired: shown later, it switches pages.
        chooser->show();
        QTest::mouseClick(page.findChild<QPushButton*>("ViolaButton"), Qt::LeftButton);
        QCOMPARE(stackOf(page)->currentIndex(), 5);
    }

    void hidePagesPanelButtons()
    {
        TunersMainPage page;
        page.hidePagesPanelButtons();
        // Covers the pages built so far; pages built later are checked in
        // askedOfEveryPageReachesLaterPages.
        for (TunerBasePage* p : page.findChildren<TunerBasePage*>())
            for (QPushButton* b : p->findChildren<QPushButton*>())
                if (b->text() == "Repeat" || b->text() == "App")
                    QVERIFY(b->isHidden());
        // The request concerns the pages only, so the chooser's own panel keeps its buttons.
        QVERIFY(!chooserRepeat(page)->isHidden());
    }

    void keepsItsSize()
    {
        // A size the test screen (800 x 600) holds, as far as the page can
        // be that small.
        QSize chosen;
        {
            // The first window lives in its own block and is gone before the second is built, so
            // the size can reach the second only through the settings.
            TunersMainPage page;
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QCOMPARE(stored("Width").toInt(), page.width());
            QCOMPARE(stored("Height").toInt(), page.height());
            // Takes the larger value on each side. If the page needed at least 700 x 610, the size
            // would become 780 x 610.
            chosen = QSize(780, 590).expandedTo(page.minimumSizeHint());
            page.resize(chosen);
            // The new size may be written only after events have been handled, so the test keeps
            // trying. The height is then expected to be there as well.
            QTRY_COMPARE(stored("Width").toInt(), chosen.width());
            QCOMPARE(stored("Height").toInt(), chosen.height());
        }
        TunersMainPage again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.size(), chosen);
    }

    // A stored size of millions of pixels gave a black window that wrote
    // 16777215 back: the size is fitted to the screen when read and when
    // written.
    void storedSizeFitsTheScreen_data()
    {
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<QVariant>("height");
        QTest::newRow("largest numbers") << QVariant(2147483647) << QVariant(2147483647);
        QTest::newRow("what was written back") << QVariant(16777215) << QVariant(16777215);
        // Only one side is too large here, so each side has to be limited by itself.
        QTest::newRow("too wide") << QVariant(100000) << QVariant(600);
        // The opposite end: the smallest int and a small negative number, which must not be
        // written back as they are.
        QTest::newRow("negative") << QVariant(-2147483647 - 1) << QVariant(-5);
    }
    void storedSizeFitsTheScreen()
    {
        QFETCH(QVariant, width);
        QFETCH(QVariant, height);
        // Stored before the window is built, since the window takes its size from the settings in
        // the constructor.
        App::instance()->setValue("Width", width);
        App::instance()->setValue("Height", height);
        TunersMainPage page;
        // The screen, or the page's smallest size where that is larger (the
        // test screen is 600 pixels high).
        const QSize most = QGuiApplication::primaryScreen()->availableVirtualGeometry().size().expandedTo(
            page.minimumSizeHint());
        // Checked before the window is shown: the stored size has to be limited when it is read,
        // not only when it is written.
        QVERIFY2(page.width() <= most.width() && page.height() <= most.height(),
                 qPrintable(QString("%1 x %2").arg(page.width()).arg(page.height())));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Showing the window writes its size, so the numbers in the store have been replaced by
        // usable ones.
        QVERIFY(stored("Width").toInt() > 0 && stored("Width").toInt() <= most.width());
        QVERIFY(stored("Height").toInt() > 0 && stored("Height").toInt() <= most.height());
        // Four times the limit on both sides. Whatever size the window takes, what it stores must
        // stay within the screen.
        page.resize(most * 4);
        // Gives the event loop a moment to deliver the resize and write the size before the store
        // is read.
        QTest::qWait(20);
        QVERIFY(stored("Width").toInt() <= most.width());
        QVERIFY(stored("Height").toInt() <= most.height());
    }

    // Divides the screen's shorter side by the argument in whole numbers: a side of 600 and 3 give
    // 200. Zero gives 0 rather than a division by zero.
    void screenSideFraction()
    {
        QCOMPARE(QMMusic::screenSideFraction(0), 0);
        QCOMPARE(QMMusic::screenSideFraction(1), App::minScreenSide());
        QCOMPARE(QMMusic::screenSideFraction(3), App::minScreenSide() / 3);
    }
};

STRUMVALE_APP_TEST_MAIN(tst_TunersMainPage)
#include "tst_TunersMainPage.moc"
