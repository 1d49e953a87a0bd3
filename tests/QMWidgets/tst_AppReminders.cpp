// The App's reminder check, its menu slots with their exact links and mails,
// and the slide show as the App opens it.

#include "AppTestMain.h"
#include "ModalDriver.h"
#include "UrlCatcher.h"

#include <QMWidgets/App.h>
#include <QMWidgets/HelpDialog.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/OsVersionLinux.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QUrl>

#include <climits>

using QMWidgets::App;

// The tests share one App and its stored settings. init() clears the reminder keys and the marker
// before each test or data row, and cleanup() restores the links, so each row can be read on its
// own.
class tst_AppReminders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reminderCheck_data();
    void reminderCheck();
    void reminderChecksAcrossRuns();
    void links_data();
    void links();
    void rateOpensNothing();
    void helpIsKeptAndReused();
    void helpIsMadeAgainWhenItsWindowWentAway();
    void helpAtStart();
    void dialogSlots();
    void cssEditorSlot();

private:
    void setIndependent(bool on);
    // Runs one reminder check through the scheduler and answers its dialog;
    // returns the class of the dialog shown, empty when none was.
    QString runCheck(int period, int kinds, const QString& answer);

    // "mailto" is needed as well as the web schemes because the contact and tell rows expect their
    // whole mail link to be caught.
    UrlCatcher m_catcher{ { "http", "https", "mailto", "file" } };
};

void tst_AppReminders::initTestCase()
{
    // The version and the language set here appear in the expected contact subject, "(Strumvale
    // 1.3)" and "en".
    QCoreApplication::setApplicationVersion("1.3");
    App::instance()->setValue("Language", "en");
    App::instance()->initShareLinks();
}

void tst_AppReminders::init()
{
    App* app = App::instance();
    // settings() adds no prefix, so the full key is written out. With the keys gone, App falls
    // back to its defaults: reminders on, count 1.
    app->settings()->remove("Strumvale/AutoReminder");
    app->settings()->remove("Strumvale/AutoReminderCount");
    app->settings()->remove("Strumvale/NeverShowItAgain");
    // With no delay the check is due as soon as events run, which runCheck() relies on to find it
    // finished in time.
    app->setReminderDelay(0);
    setIndependent(false);
    m_catcher.clear();
}

void tst_AppReminders::cleanup()
{
    setIndependent(false);
    // Brings back the application page that a links() row may have cleared.
    App::instance()->initShareLinks();
}

void tst_AppReminders::setIndependent(bool on)
{
    QDir().mkpath("Resources");
    if (on) {
        QFile marker("Resources/independent");
        QVERIFY(marker.open(QIODevice::WriteOnly));
    } else {
        QFile::remove("Resources/independent");
    }
    QCOMPARE(App::isStoreBuild(), !on);
}

// The answering callback has to be set up before the check is scheduled: a modal dialog holds up
// the check until it is closed, and the callback is what closes it. An answer other than "escape",
// "now" or "later" means the never button.
QString tst_AppReminders::runCheck(int period, int kinds, const QString& answer)
{
    QString shown;
    // QPointer turns null if the timer has already deleted itself, which makes the later delete
    // harmless. If no dialog came up the timer is still waiting and has to go, or it would answer
    // a later dialog and write to a local that no longer exists.
    QPointer<QTimer> driver = whenModal([&shown, answer](QWidget* dialog) {
        shown = dialog->metaObject()->className();
        if (answer == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        const QString text = answer == "now"     ? "&Rate It Now"
                             : answer == "later" ? "&Maybe Later"
                                                 : "&Never Ask Me Again";
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // Hidden buttons are passed over, so a choice is made only through a button the user
            // could press.
            if (button->text() == text && button->isVisible()) {
                button->click();
                return;
            }
        }
        // Reached when no button matches. Closing the dialog ends its event loop, so the test
        // fails on its result instead of hanging.
        dialog->close();
    });
    App::instance()->scheduleReminder(period, kinds);
    // Queued after the check: it fires once the check, dialog and all, is over.
    bool done = false;
    QTimer::singleShot(0, [&done] { done = true; });
    // A timeout only warns; the caller's comparison of dialog and count decides the result.
    if (!QTest::qWaitFor([&done] { return done; }, 10000))
        qWarning("the reminder check did not run");
    delete driver.data();
    return shown;
}

void tst_AppReminders::reminderCheck_data()
{
    QTest::addColumn<int>("storedCount"); // -1: absent
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<bool>("independent");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("enabledAfter");
    QTest::addColumn<int>("countAfter");

    const QString rate = "QMWidgets::RateReminderDialog";
    const QString tell = "QMWidgets::TellReminderDialog";
    const QString join = "QMWidgets::JoinReminderDialog";
    // An absent count is read as 1. 1 is not a multiple of 5, so nothing is shown and 2 is stored.
    QTest::newRow("first start") << -1 << true << 5 << 1 << false << "" << "" << true << 2;
    QTest::newRow("fourth start") << 4 << true << 5 << 1 << false << "" << "" << true << 5;
    // 5 is a multiple of the period, so the dialog appears. The count moves on to 6 whatever the
    // answer; the answer decides only whether reminders stay on.
    QTest::newRow("fifth, maybe later") << 5 << true << 5 << 1 << false << "later" << rate << true << 6;
    QTest::newRow("fifth, rate now") << 5 << true << 5 << 1 << false << "now" << rate << false << 6;
    QTest::newRow("tenth, never") << 10 << true << 5 << 1 << false << "never" << rate << false << 11;
    // Escape counts as "later": reminders stay on, and only "now" and "never" end them.
    QTest::newRow("closed unanswered") << 15 << true << 5 << 1 << false << "escape" << rate << true << 16;
    // While reminders are off the count stands still, so 5 stays 5 even though it would be due.
    QTest::newRow("turned off") << 5 << false << 5 << 1 << false << "" << "" << false << 5;
    QTest::newRow("count 0 reminds") << 0 << true << 5 << 1 << false << "later" << rate << true << 1;
    // Every count is a multiple of 1, so a period of 0 or less reminds at each check, and no
    // division by zero can arise.
    QTest::newRow("period 0 counts as 1") << 3 << true << 0 << 1 << false << "later" << rate << true << 4;
    QTest::newRow("negative period counts as 1") << 7 << true << -3 << 1 << false << "later" << rate << true << 8;
    // Kind 1 asks for a rating, 2 to tell a friend, 4 to join. 8 chooses by build: rating for a
    // store build, telling for an independent one.
    QTest::newRow("auto, store build") << 5 << true << 5 << 8 << false << "later" << rate << true << 6;
    QTest::newRow("auto, independent") << 5 << true << 5 << 8 << true << "never" << tell << false << 6;
    QTest::newRow("tell") << 3 << true << 3 << 2 << false << "later" << tell << true << 4;
    QTest::newRow("join") << 3 << true << 3 << 4 << false << "escape" << join << true << 4;
    // INT_MAX is odd, so period 2 shows nothing. Adding 1 would overflow, so the count starts
    // again at 1.
    QTest::newRow("count at the top wraps to 1") << INT_MAX << true << 2 << 1 << false << "" << "" << true << 1;
    // The count goes to 1 and not to -3, so a damaged value does not have to climb back through
    // the negative range.
    QTest::newRow("negative count restarts at 1") << -4 << true << 3 << 1 << false << "" << "" << true << 1;
}

void tst_AppReminders::reminderCheck()
{
    QFETCH(int, storedCount);
    QFETCH(bool, enabled);
    QFETCH(int, period);
    QFETCH(int, kinds);
    QFETCH(bool, independent);
    QFETCH(QString, answer);
    QFETCH(QString, dialog);
    QFETCH(bool, enabledAfter);
    QFETCH(int, countAfter);

    App* app = App::instance();
    setIndependent(independent);
    // For -1 nothing is written, so App has to use its own default for a missing key.
    if (storedCount != -1)
        app->setValue("AutoReminderCount", storedCount);
    if (!enabled)
        app->setValue("AutoReminder", false);

    QCOMPARE(runCheck(period, kinds, answer), dialog);
    QCOMPARE(app->value("AutoReminder", true).toBool(), enabledAfter);
    QCOMPARE(app->value("AutoReminderCount", 1).toInt(), countAfter);
}

void tst_AppReminders::reminderChecksAcrossRuns()
{
    // Period 5 from a fresh store: the fifth and tenth checks remind, "later"
    // keeps it going, "never" ends reminders and counting for good.
    QStringList shown;
    // init() does not run between these checks, so each finds the count the one before stored: run
    // 1 sees 1, run 5 sees 5 and run 10 sees 10.
    for (int run = 1; run <= 12; ++run)
        shown << runCheck(5, 1, run == 10 ? "never" : "later");
    QStringList expected;
    for (int run = 1; run <= 12; ++run)
        expected << (run == 5 || run == 10 ? "QMWidgets::RateReminderDialog" : "");
    QCOMPARE(shown, expected);
    // Run 10 still raises the count to 11. Runs 11 and 12 find reminders off and leave it there.
    QCOMPARE(App::instance()->value("AutoReminderCount", 1).toInt(), 11);
    QCOMPARE(App::instance()->value("AutoReminder", true).toBool(), false);
}

void tst_AppReminders::links_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("independent");
    QTest::addColumn<bool>("withAppPage");
    QTest::addColumn<QString>("link");

    const QString site = QMWidgets::MakerAddresses::site;
    const QString contact = QString("mailto:") + QMWidgets::MakerAddresses::contactMail;
    const QString tell = "mailto:?subject=Check out the cool Strumvale app!&body=Hi, check out this cool Strumvale "
                         "app - available in the App Stores: ";
    // The system text differs between machines, so the expected subject is built with the
    // library's own function.
    const QString system = QMWidgets::OsVersion::systemVersionText();
    QTest::newRow("contact, store") << "slotContactUs" << false << true
                                    << contact + "?subject=Contact (Strumvale 1.3) " + system + " en &body=";
    // The subject ends in the language code; an independent build adds " I" after it, as the next
    // row shows.
    QTest::newRow("contact, independent") << "slotContactUs" << true << true
                                          << contact + "?subject=Contact (Strumvale 1.3) " + system + " en I&body=";
    QTest::newRow("tell, store") << "slotTellFriend" << false << true << tell + site + "/apps/strumvale";
    QTest::newRow("tell, independent") << "slotTellFriend" << true << true << tell + site + "/apps/strumvale";
    // Without an application page a store build ends the mail after "App Stores: ", while an
    // independent build falls back to the page ending in ".html".
    QTest::newRow("tell, store, no page") << "slotTellFriend" << false << false << tell;
    QTest::newRow("tell, independent, no page")
        << "slotTellFriend" << true << false << tell + site + "/apps/strumvale.html";
    QTest::newRow("support") << "slotSupportPage" << false << true << site + "/apps/strumvale";
    QTest::newRow("support, no page") << "slotSupportPage" << true << false << site;
    QTest::newRow("more apps, store") << "slotShowMoreApps" << false << true << site + "/apps";
    QTest::newRow("more apps, independent") << "slotShowMoreApps" << true << true << site + "/apps";
}

void tst_AppReminders::links()
{
    QFETCH(QString, slot);
    QFETCH(bool, independent);
    QFETCH(bool, withAppPage);
    QFETCH(QString, link);

    setIndependent(independent);
    if (!withAppPage)
        App::instance()->setAppPage(QString());
    // The slot is called by name and runs before the call returns. An unknown name gives false, so
    // a mistyped row fails here.
    QVERIFY(QMetaObject::invokeMethod(App::instance(), slot.toLatin1().constData()));
    // Comparing the whole list also proves that exactly one link was opened.
    QCOMPARE(m_catcher.links, QStringList{ link });
}

void tst_AppReminders::rateOpensNothing()
{
    // init() has removed the marker, so this is the store build case.
    App::instance()->slotRateApp();
    QVERIFY(m_catcher.links.isEmpty());
}

void tst_AppReminders::helpIsKeptAndReused()
{
    QWidget window;
    window.show();
    // The help dialog takes the active window as its parent, which is checked below.
    QApplication::setActiveWindow(&window);
    App::instance()->setHelpSlides({ "Resources/one.jpg", "Resources/two.jpg" });

    QList<QWidget*> shown;
    auto close = [&shown](QWidget* dialog) {
        shown << dialog;
        dialog->close();
    };
    // slotHelp() does not return until the dialog is closed, so the closing callback is set up
    // before it, and again for the second call.
    whenModal(close);
    App::instance()->slotHelp();
    App::instance()->setHelpSlides({ "Resources/three.jpg" });
    whenModal(close);
    App::instance()->slotHelp();

    QCOMPARE(shown.size(), 2);
    // The same address twice means that closing only hid the dialog. It is still alive, so it can
    // be examined after both calls.
    QCOMPARE(shown.at(0), shown.at(1));
    QCOMPARE(shown.at(0)->metaObject()->className(), "QMWidgets::HelpDialog");
    QCOMPARE(shown.at(0)->parentWidget(), &window);
    // The slide list is the one present when the dialog was made.
    QCOMPARE(shown.at(0)->findChildren<QPushButton*>("HelpSlideButton").size(), 2);
}

void tst_AppReminders::helpIsMadeAgainWhenItsWindowWentAway()
{
    // Made on the heap because it has to be destroyed in the middle of the test.
    auto* window = new QWidget;
    window->show();
    QApplication::setActiveWindow(window);
    whenModal([](QWidget* dialog) { dialog->close(); });
    App::instance()->slotHelp();
    delete window; // takes the kept dialog along

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QWidget* shown = nullptr;
    whenModal([&shown](QWidget* dialog) {
        shown = dialog;
        dialog->close();
    });
    // App must have noticed that its kept dialog is gone. It makes a new one whose parent is the
    // window active now, not the deleted one.
    App::instance()->slotHelp();
    QVERIFY(shown);
    QCOMPARE(shown->parentWidget(), &other);
}

void tst_AppReminders::helpAtStart()
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    bool shown = false;
    whenModal([&shown](QWidget* dialog) {
        // Wrapping the name in QByteArray compares the text; two plain char pointers would compare
        // addresses.
        shown = QByteArray(dialog->metaObject()->className()) == "QMWidgets::HelpDialog";
        dialog->close();
    });
    App::showHelpAtStart();
    // The dialog need not be open yet when showHelpAtStart() returns, so the test runs events
    // until the callback has seen it or 5 seconds have passed.
    QTRY_VERIFY_WITH_TIMEOUT(shown, 5000);
}

void tst_AppReminders::dialogSlots()
{
    QWidget main;
    main.show();
    App::instance()->setMainWidget(&main);
    QApplication::setActiveWindow(&main);

    struct Case {
        const char* slot;
        const char* dialogClass;
    };
    for (const Case& c : { Case{ "slotAbout", "QMWidgets::AboutDialog" }, Case{ "slotShareApp", "QMWidgets::TellDialog" },
                           Case{ "slotJoin", "QMWidgets::JoinDialog" } }) {
        // Done again for each case, since closing the previous dialog may leave another window
        // active, or none.
        QApplication::setActiveWindow(&main);
        QString shown;
        QWidget* parent = nullptr;
        // Capturing the locals by reference works because the slot returns only after its dialog
        // has closed, while they still exist.
        whenModal([&](QWidget* dialog) {
            shown = dialog->metaObject()->className();
            parent = dialog->parentWidget();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(QMetaObject::invokeMethod(App::instance(), c.slot));
        QCOMPARE(shown, QString(c.dialogClass));
        // The slot name is printed on failure, as the loop has no row names to tell the cases
        // apart.
        QVERIFY2(parent == &main, c.slot);
    }
}

void tst_AppReminders::cssEditorSlot()
{
    // The editor is not modal: the slot returns with its window open, so no closing callback is
    // needed.
    App::instance()->slotShowCssEditor();
    QWidget* editor = App::findWidgetByClass("QMWidgets::CssEditor");
    QVERIFY(editor);
    QVERIFY(editor->isWindow());
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->parentWidget());
    // The editor has no parent to delete it, so the test does, and no window is left over for
    // whatever runs next.
    delete editor;
}

STRUMVALE_APP_TEST_MAIN(tst_AppReminders)
#include "tst_AppReminders.moc"
