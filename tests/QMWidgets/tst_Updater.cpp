/*
 * Runs the update check against a local HTTP server and looks at what the user would see. A
 * handler decides the server's answer, the updater downloads it and compares the date in it with
 * the program's build date, and a modal notification may follow. That dialog blocks the call, so a
 * driver that reads and answers it must be installed before the check starts. The remaining tests
 * work on the notification, the timed indication and the wait window directly. Settings are
 * cleared before every run because the notification stores its check box there.
 */
#include "AppTestMain.h"
#include "LoopbackHttpServer.h"
#include "ModalDriver.h"
#include "UrlCatcher.h"

#include <QMWidgets/App.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/UpdateCheckPage.h>
#include <QMWidgets/UpdateIndicationDialog.h>
#include <QMWidgets/Updater.h>
#include <QMWidgets/UpdaterDialog.h>
#include <QMWidgets/WaitLabel.h>
#include <QMRequest/Downloader.h>

#include <QCheckBox>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>

using QMWidgets::App;

namespace {

const QString noConnection = "No internet connection is available.\nTry to go to the update web page?";
const QString latest = "<CENTER>You are using the latest version available.<BR>Go to the updates web page?</CENTER>";
// The running program by its own name.
QString newerText()
{
    // Built on each call because one test changes the application name while it runs; a constant
    // would keep the old name.
    return QString("The newer version of %1 is available.\nGo to the updates web page?")
        .arg(QCoreApplication::applicationName());
}
// Spelled out in full, unlike newerText(), so that the outcome tests compare with a fixed
// sentence. It matches while the application name is Strumvale.
const QString newer = "The newer version of Strumvale is available.\nGo to the updates web page?";

// Global because a Qt message handler is a plain function and cannot capture a local list.
QStringList debugLines;

void collectDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg)
        debugLines << message;
}

QByteArray dateAfterBuild(int days)
{
    // Counting from the build date keeps the rows valid whenever the program is built: 1 gives the
    // day after the build, 0 the build day and -400 a day over a year earlier.
    return App::instance()->buildDate().addDays(days).toString("dd.MM.yyyy").toLatin1();
}

// What one notification showed, read by the modal driver before it answers.
struct Seen
{
    bool shown = false;
    QStringList texts;
    // Starts as true, the failing value, so the check on it passes only if the driver really saw
    // the label hidden.
    bool waitLabelVisible = true;
    QString title;
    QImage picture;
    int width = 0;
};

QPushButton* button(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QString dialogMessage(const QStringList& texts)
{
    // The dialog has further labels besides the message, so the known sentences are looked for
    // among them. An empty result means that none of them was shown.
    for (const QString& t : texts) {
        if (t == noConnection || t == latest || t == newerText())
            return t;
    }
    return QString();
}

} // namespace

class tst_Updater : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void outcomes_data();
    void outcomes();
    void silentServerEndsAsNoConnection();
    void messagesNameTheRunningProgram_data();
    void messagesNameTheRunningProgram();
    void waitWindowLivesForOneCheck();
    void boxIsBoundToTheSetting();
    void yesOpensTheUpdatesPage();
    void indicationAcceptsItselfWhenItsTimeIsUp();
    void waitLabelLooks();

private:
    // One server serves every test. Each test that runs a check sets its own handler first, since
    // the one from the test before stays in place.
    LoopbackHttpServer m_server;
};

void tst_Updater::init()
{
    // Runs before each test function and each data row, so a server that failed to start is
    // reported here and not as a missing connection later.
    QVERIFY(m_server.isListening());
    App::instance()->settings()->clear();
}

void tst_Updater::outcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The loud and silent texts are what the dialog must say in each mode, and an empty one means
    // that no dialog may appear. The result is the return value of doUpdate: true in every row
    // whose page arrived with content, newer build or not.
    QTest::addColumn<QString>("loudText");
    QTest::addColumn<QString>("silentText");
    QTest::addColumn<bool>("result");

    const QByteArray later = dateAfterBuild(1);
    const QByteArray own = dateAfterBuild(0);
    QTest::newRow("newer date") << 200 << "OV:1.1." + later + "\n" << newer << newer << true;
    QTest::newRow("newer among other text") << 200 << "<p>Builds\nNewest OV:1.1." + later + "\n</p>" << newer
                                            << newer << true;
    // The same day does not count as newer, so the comparison is strict.
    QTest::newRow("own build date") << 200 << "OV:1.1." + own + "\n" << latest << QString() << true;
    QTest::newRow("earlier date") << 200 << "OV:1.1." + dateAfterBuild(-400) + "\n" << latest << QString() << true;
    // February has no 31st, so the far-off year must not pass for a newer build.
    QTest::newRow("not a date") << 200 << QByteArray("OV:1.1.31.02.2999\n") << latest << QString() << true;
    QTest::newRow("no line feed") << 200 << "OV:1.1." + later << QString() << QString() << true;
    QTest::newRow("lower-case key") << 200 << "ov:1.1." + later + "\n" << latest << QString() << true;
    // The length 9 is needed: without it the array would end at the NUL and hold just the "x". The
    // expected text shows that a key after a NUL is not found.
    QTest::newRow("NUL before the key") << 200 << QByteArray("x\0OV:1.1.", 9) + later + "\n" << latest << QString()
                                        << true;
    QTest::newRow("first of two keys counts") << 200 << "OV:1.1." + own + "\nOV:1.1." + later + "\n" << latest
                                              << QString() << true;
    QTest::newRow("empty body") << 200 << QByteArray() << noConnection << QString() << false;
    // The body announces a newer build, yet the status 500 decides.
    QTest::newRow("server error") << 500 << "OV:1.1." + later + "\n" << noConnection << QString() << false;
    QTest::newRow("CR LF lines") << 200 << "Version\r\nOV:1.1." + later + "\r\nEnd\r\n" << newer << newer << true;
}

void tst_Updater::outcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, loudText);
    QFETCH(QString, silentText);
    QFETCH(bool, result);

    // Status and body are captured by value because the handler stays in the server after this
    // function has returned.
    m_server.handler = [status, body](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.status = status;
        a.body = body;
        return a;
    };
    for (const bool silent : { false, true }) {
        const QString expected = silent ? silentText : loudText;
        QMWidgets::Updater updater(silent);
        updater.setUpdatesCheckLink(m_server.url("/updates.htm"));
        QLabel waitLabel("wait");
        // The label must be visible before the check, or finding it hidden in the driver would
        // prove nothing.
        waitLabel.show();
        Seen seen;
        // Everything is copied out before "No" is clicked, since the click ends the dialog and
        // lets doUpdate return.
        QPointer<QTimer> driver = whenModal([&seen, &waitLabel](QWidget* dialog) {
            seen.shown = true;
            seen.waitLabelVisible = waitLabel.isVisible();
            seen.title = dialog->windowTitle();
            seen.width = dialog->width();
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                seen.texts << label->text();
                if (!label->pixmap(Qt::ReturnByValue).isNull())
                    seen.picture = label->pixmap(Qt::ReturnByValue).toImage();
            }
            QPushButton* no = button(dialog, "No");
            QVERIFY(no);
            no->click();
        });
        debugLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
        const bool returned = updater.doUpdate(&waitLabel);
        // Restored before the first check below, because a failing QVERIFY returns at once and
        // would leave the collecting handler installed.
        qInstallMessageHandler(previous);
        // Without a dialog the driver is still waiting and could answer the next one with
        // references to locals that are gone. If it has already deleted itself, the QPointer is
        // null and the delete does nothing.
        delete driver;

        // A check prints nothing, whatever it finds.
        QVERIFY2(debugLines.isEmpty(), qPrintable(debugLines.join('\n')));
        QCOMPARE(returned, result);
        QCOMPARE(seen.shown, !expected.isEmpty());
        if (seen.shown) {
            QCOMPARE(dialogMessage(seen.texts), expected);
            QVERIFY2(!seen.waitLabelVisible, "the wait window is hidden before the dialog");
            QCOMPARE(seen.title, QCoreApplication::applicationName() + " Updates Notification");
            // The whole title shows in the window system's bold title font,
            // beside its icon and buttons.
            QFont bold = QApplication::font();
            bold.setBold(true);
            // Besides the text, 4 * 24 = 96 pixels are reserved for the icon and the buttons.
            QVERIFY2(seen.width >= QFontMetrics(bold).horizontalAdvance(seen.title) + 4 * 24,
                     qPrintable(QString::number(seen.width)));
            // No connection is no success: its picture is neither outcome's.
            const QString picture = expected == newer          ? ":/pix/update_available.png"
                                    : expected == noConnection ? ":/pix/update_no_connection.png"
                                                               : ":/pix/update_not_available.png";
            QVERIFY(!seen.picture.isNull());
            // Comparing QImages includes their format, and the way through a pixmap may change it,
            // so the file's picture is converted first.
            QCOMPARE(seen.picture, QImage(picture).convertToFormat(seen.picture.format()));
        }
    }
}

void tst_Updater::messagesNameTheRunningProgram_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("newer build") << 200 << "The newer version of Banjo Companion is available.\nGo to the updates web page?";
    // This sentence names no program, so here the new name shows in the title alone.
    QTest::newRow("no connection") << 500 << noConnection;
}

// A program built on the library under another name is named by its own
// name, in the message and in the title, never by another product's.
void tst_Updater::messagesNameTheRunningProgram()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    m_server.handler = [status](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.status = status;
        a.body = "OV:1.1." + dateAfterBuild(1) + "\n";
        return a;
    };
    const QString ownName = QCoreApplication::applicationName();
    // Set before the updater exists and kept until the dialog has been answered, so the message
    // and the title are both made under the new name.
    QCoreApplication::setApplicationName("Banjo Companion");
    QMWidgets::Updater updater(false);
    updater.setUpdatesCheckLink(m_server.url("/updates.htm"));
    QLabel waitLabel;
    QStringList texts;
    QString title;
    QPointer<QTimer> driver = whenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        button(dialog, "No")->click();
    });
    updater.doUpdate(&waitLabel);
    delete driver;
    // The name is put back before the checks, since a failing one would return and leave the wrong
    // name for later tests.
    QCoreApplication::setApplicationName(ownName);
    QVERIFY2(texts.contains(text), qPrintable(texts.join(" | ")));
    QCOMPARE(title, QString("Banjo Companion Updates Notification"));
    QVERIFY(!texts.join(' ').contains("Orvessa"));
}

void tst_Updater::silentServerEndsAsNoConnection()
{
    // The server would answer with a newer build only long after the check
    // should have given up, and before the download's own limit.
    m_server.handler = [](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.body = "OV:1.1." + dateAfterBuild(1) + "\n";
        a.delayMs = 20000;
        return a;
    };
    QCOMPARE(QMWidgets::Updater(false).timeout(), 10000);
    // The check must give up before the downloader does, or its own limit would never take effect.
    QVERIFY(QMWidgets::Updater::defaultTimeoutMs < QMRequest::Downloader::defaultTimeoutMs);

    for (const bool silent : { false, true }) {
        QMWidgets::Updater updater(silent);
        updater.setUpdatesCheckLink(m_server.url("/updates.htm"));
        // Shortened to 300 ms to keep the test quick. The answer comes after 20 s, so a check that
        // ignored its limit would report the newer build instead of a missing connection.
        updater.setTimeout(300);
        QLabel waitLabel;
        QString text;
        QPointer<QTimer> driver = whenModal([&text](QWidget* dialog) {
            QStringList texts;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                texts << label->text();
            text = dialogMessage(texts);
            button(dialog, "No")->click();
        }, nullptr, 30000);
        QVERIFY(!updater.doUpdate(&waitLabel));
        delete driver;
        // In silent mode no dialog appears, so the driver never fills the text and it stays empty.
        QCOMPARE(text, silent ? QString() : noConnection);
    }
}

void tst_Updater::waitWindowLivesForOneCheck()
{
    m_server.handler = [](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.body = "OV:1.1." + dateAfterBuild(1) + "\n";
        // The delay leaves room for about 600 / 20 = 30 looks by the probe, enough to catch the
        // window and more than one frame.
        a.delayMs = 600;
        return a;
    };
    QMWidgets::Updater updater(true);
    updater.setUpdatesCheckLink(m_server.url("/updates.htm"));
    bool waitShownDuringCheck = false;
    // The animation keeps running while the check waits for the server.
    QSet<int> framesSeen;
    // The probe fires only while an event loop runs, so it also shows that waiting for the server
    // does not block the program.
    QTimer probe;
    probe.setInterval(20);
    connect(&probe, &QTimer::timeout, [&waitShownDuringCheck, &framesSeen] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMWidgets::WaitLabel*>(w) && w->isVisible()) {
                waitShownDuringCheck = true;
                // Frame numbers go into a set, so a stopped animation would leave a single entry
                // however often it is looked at.
                if (auto* movieLabel = w->findChild<QLabel*>(); movieLabel && movieLabel->movie())
                    framesSeen.insert(movieLabel->movie()->currentFrameNumber());
            }
        }
    });
    probe.start();
    QString text;
    QPointer<QTimer> driver = whenModal([&text](QWidget* dialog) {
        text = dialogMessage([dialog] {
            QStringList t;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                t << label->text();
            return t;
        }());
        button(dialog, "No")->click();
    });
    // No wait label is passed in here, unlike with doUpdate; the window that the probe finds comes
    // from the call itself.
    updater.slotUpdate();
    delete driver;
    probe.stop();
    QVERIFY(waitShownDuringCheck);
    QVERIFY(framesSeen.size() > 1);
    QCOMPARE(text, newer);
    // Objects released with deleteLater() stay alive until their event is delivered, and this
    // function does not return to an event loop before the check below. Delivering those events
    // here makes the check meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QVERIFY2(!qobject_cast<QMWidgets::WaitLabel*>(w), "the wait window is gone after the check");
        QVERIFY2(!qobject_cast<QMWidgets::UpdaterDialog*>(w), "the notification is gone after the check");
    }
}

void tst_Updater::boxIsBoundToTheSetting()
{
    QSettings* settings = App::instance()->settings();
    const QString key = App::instance()->settingsKey("checkupdates");
    QVERIFY(!settings->contains(key));
    {
        // The inner scope destroys the first dialog, so the second one can know the choice only
        // through the settings.
        QMWidgets::UpdaterDialog dialog;
        QCheckBox* box = dialog.findChild<QCheckBox*>();
        QVERIFY(box);
        // With nothing stored the box starts checked.
        QVERIFY(box->isChecked());
        // A true setting is written back as it is read.
        QCOMPARE(settings->value(key).toBool(), true);
        box->click();
        QCOMPARE(settings->value(key).toBool(), false);
    }
    QMWidgets::UpdaterDialog next;
    QVERIFY(!next.findChild<QCheckBox*>()->isChecked());
}

void tst_Updater::yesOpensTheUpdatesPage()
{
    UrlCatcher catcher;
    QMWidgets::UpdaterDialog dialog;
    // The click is queued and runs once exec() has started its event loop; a direct call after
    // exec() would come too late.
    QTimer::singleShot(0, &dialog, [&dialog] { button(&dialog, "Yes")->click(); });
    // Answering "Yes" also ends in Rejected, so the result does not tell the answers apart. The
    // opened address does.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls.first().scheme(), QString("http"));
    QCOMPARE(catcher.urls.first().path(), QString("/updates/"));
    QVERIFY(catcher.urls.first().host().endsWith(".example.com"));
}

void tst_Updater::indicationAcceptsItselfWhenItsTimeIsUp()
{
    QMWidgets::UpdateIndicationDialog dialog;
    dialog.setText("Updating");
    auto* timer = dialog.findChild<QTimer*>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(!timer->isActive());
    dialog.show();
    QVERIFY(timer->isActive());
    // Hiding has to stop the timer, or it could accept a dialog that is no longer shown.
    dialog.hide();
    QVERIFY(!timer->isActive());

    // Shown again, it runs out its (here shortened) time and accepts itself.
    timer->setInterval(50);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void tst_Updater::waitLabelLooks()
{
    // The two outcome pictures differ, and the animation has frames.
    const QStringList outcomes = { "update_available", "update_not_available", "update_no_connection" };
    for (const QString& name : outcomes) {
        // Checked first because two pictures that failed to load would both be null and say
        // nothing about the files.
        QVERIFY(!QImage(":/pix/" + name + ".png").isNull());
        for (const QString& other : outcomes)
            if (other != name)
                QVERIFY(QImage(":/pix/" + name + ".png") != QImage(":/pix/" + other + ".png"));
    }
    // Dense copies for screens at device pixel ratio 2.
    for (const char* name : { "update_available", "update_not_available", "update_no_connection" })
        QCOMPARE(QImage(QString(":/pix/%1@2x.png").arg(name)).size(), QImage(QString(":/pix/%1.png").arg(name)).size() * 2);

    QMWidgets::WaitLabel label("<H1>Wait</H1>", nullptr);
    const Qt::WindowFlags flags = label.windowFlags();
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(label.isWindow());
    // Kept by the window system in steps of 1/255.
    QVERIFY(qAbs(label.windowOpacity() - 0.5) < 0.01);
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(label.minimumSize(), QSize(640, 300));
    QCOMPARE(label.maximumSize(), QSize(640, 300));
    QLabel* movieLabel = label.findChild<QLabel*>();
    QVERIFY(movieLabel && movieLabel->movie());
    QMovie* movie = movieLabel->movie();
    QVERIFY(movie->isValid());
    QVERIFY(movie->frameCount() > 1);
    // The movie already runs although the label has not been shown.
    QCOMPARE(movie->state(), QMovie::Running);
    // The label may be at most 5 pixels wider and higher than the current frame.
    QCOMPARE(movieLabel->maximumSize(), movie->currentImage().size() + QSize(5, 5));
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the definition.
STRUMVALE_APP_TEST_MAIN(tst_Updater)
#include "tst_Updater.moc"
