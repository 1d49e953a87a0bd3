// Os: session and power messages against the signals they raise, revealing
// a file when no file manager can be asked, the per-user autostart entry,
// and the splash-screen window type.

#include "FullDevice.h"
#include "UrlCatcher.h"

#include <graphics/Os.h>
#include <graphics/SessionEventsLinux.h>

#include <QApplication>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// The test program also plays the program that an autostart entry starts:
// copied to a folder with an awkward name, it writes its entry, and when the
// desktop starts it from that entry it reports where it runs from.
const char RoleVariable[] = "STRUMVALE_OS_TEST_ROLE";
// Names the file the started copy writes its own path to. Only the reporting role reads it.
const char ReportVariable[] = "STRUMVALE_OS_TEST_REPORT";

// Runs in a child process instead of the tests. The role "enable-autostart" writes the entry and
// leaves; any other value falls through to the report. Exit code 1 means the report could not be
// opened or committed.
int playRole(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Strumvale"));
    const QByteArray role = qgetenv(RoleVariable);
    if (role == "enable-autostart") {
        Os::setAutoStart(true);
        return 0;
    }
    // QSaveFile gives the file its final name only at commit(), so the waiting test, which polls
    // for that name, cannot read a half-written path.
    QSaveFile report(qEnvironmentVariable(ReportVariable));
    if (!report.open(QIODevice::WriteOnly))
        return 1;
    report.write(QCoreApplication::applicationFilePath().toUtf8());
    return report.commit() ? 0 : 1;
}

// Worked out afresh on each call, so it follows the XDG_CONFIG_HOME that init() sets.
QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/Velmoro.desktop");
}

// Makes the parent folders first, because QFile does not create them. Empty content succeeds too
// (0 bytes written, 0 expected), and the file is closed on return, so the caller can read it back
// at once.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Sets the two fields these tests vary: the code selects the kind of message and wParam carries
// its detail, such as a PBT_ event for WM_POWERBROADCAST.
MSG message(quint32 code, quintptr wParam = 0)
{
    MSG msg;
    msg.message = code;
    msg.wParam = wParam;
    return msg;
}

} // namespace

// init() and cleanup() run around every test and every data row, so each starts with no recorded
// signals, no autostart entry and a new Os.
class tst_Os : public QObject
{
    Q_OBJECT
private:
    // Signals in order of arrival. Comparing the whole list also catches a signal too many or two
    // in the wrong order.
    QStringList m_signals;
    // Becomes null when the Os is deleted, so a new one that happens to get the same address is
    // not taken for one already connected.
    QPointer<Os> m_watched;
    // Takes the place of the user's configuration folder, so the real autostart entries are not
    // touched.
    QTemporaryDir m_config;

    // Connects each Os once. A second connection to the same object would record every signal
    // twice.
    void watch(Os* os)
    {
        if (m_watched == os)
            return;
        m_watched = os;
        connect(os, &Os::atSwitchToStandBy, this, [this] { m_signals << "standby"; });
        connect(os, &Os::atWakeUpFromStandBy, this, [this] { m_signals << "wake"; });
        connect(os, &Os::atUserLogout, this, [this] { m_signals << "logout"; });
    }

private slots:
    void init()
    {
        m_signals.clear();
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // All tests share one configuration folder, so an entry left by the previous test or row
        // would otherwise be found by the next.
        QFile::remove(entryPath());
    }

    void cleanup()
    {
        // Deleting the singleton also drops its connections, so what one test suspended cannot
        // bring a wake-up in the next.
        delete Os::instance();
    }

    void messagesRaiseSignals_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // The suspend comes before there is an Os, and the resume after it. No "wake" shows that
        // the early suspend was not remembered.
        QTest::newRow("before the singleton exists")
            << QStringList{"end 1", "suspend", "new", "resume"} << QStringList{};
        // A wParam of 0 says that the session end was called off, yet "logout" is still expected:
        // the signal does not depend on wParam.
        QTest::newRow("log-off cancelled") << QStringList{"new", "end 0"} << QStringList{"logout"};
        QTest::newRow("session ends") << QStringList{"new", "end 1", "end 1"} << QStringList{"logout", "logout"};
        // Only a change of state raises a signal, so four messages give one "standby" and one
        // "wake".
        QTest::newRow("suspend twice, resume twice")
            << QStringList{"new", "suspend", "suspend", "resume", "resume"} << QStringList{"standby", "wake"};
        // The user resume neither raises "wake" nor ends the suspended state: the automatic resume
        // after it still finds a suspend to answer.
        QTest::newRow("user resume is no wake-up")
            << QStringList{"new", "suspend", "user-resume", "resume"} << QStringList{"standby", "wake"};
        QTest::newRow("resume without a suspend") << QStringList{"new", "resume", "user-resume"} << QStringList{};
        QTest::newRow("a second night")
            << QStringList{"new", "suspend", "resume", "suspend", "resume"}
            << QStringList{"standby", "wake", "standby", "wake"};
        // The "message" steps carry PBT_APMSUSPEND as wParam, so silence shows that the message
        // code is checked and not wParam alone.
        QTest::newRow("other power events and messages")
            << QStringList{"new", "power 10", "power 0", "message 16", "message 0", "null"} << QStringList{};
        // The suspended state goes with the deleted Os. The last resume reaches a new one that has
        // seen no suspend, so "standby" stays the only signal.
        QTest::newRow("after the singleton is deleted")
            << QStringList{"new", "suspend", "delete", "end 1", "resume", "new", "resume"}
            << QStringList{"standby"};
    }

    void messagesRaiseSignals()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        for (const QString& step : steps) {
            const QStringList words = step.split(' ');
            // "end 1" gives the words "end" and "1", hence 1; a step without a second word gives
            // 0. "user-resume" has no space and stays one word.
            const quintptr number = words.size() > 1 ? words.at(1).toUInt() : 0;
            MSG msg;
            if (step == "new") {
                watch(Os::instance());
                continue;
            }
            if (step == "delete") {
                delete Os::instance();
                continue;
            }
            if (step == "null") {
                QVERIFY(!Os::handleNativeMessage(nullptr));
                continue;
            }
            if (words.at(0) == "end")
                msg = message(WM_ENDSESSION, number);
            else if (step == "suspend")
                msg = message(WM_POWERBROADCAST, PBT_APMSUSPEND);
            else if (step == "resume")
                msg = message(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
            else if (step == "user-resume")
                msg = message(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
            else if (words.at(0) == "power")
                msg = message(WM_POWERBROADCAST, number);
            else if (words.at(0) == "message")
                msg = message(quint32(number), PBT_APMSUSPEND);
            else
                QFAIL(qPrintable("unknown step " + step));
            // Every message goes on to its normal handling.
            QVERIFY(!Os::handleNativeMessage(&msg));
        }
        // No event loop runs between the steps and this comparison, so the signals must be raised
        // inside the handleNativeMessage() calls.
        QCOMPARE(m_signals, expected);
    }

    // A host without a system bus (a container, a minimal session) still
    // hears about the session's end.
    void sessionEventsWithoutSystemBus()
    {
        watch(Os::instance());
        SessionEventsLinux events;
        // main() has pointed the system bus at a socket that does not exist, so there is nothing
        // to subscribe to. The slots below are therefore called directly.
        QVERIFY(!events.watchesSleep());
        events.sessionEnding();
        events.prepareForSleep(true);
        events.prepareForSleep(false);
        QCOMPARE(m_signals, (QStringList{"logout", "standby", "wake"}));
    }

    // No session bus here, so no file manager can be asked: the folder is
    // opened, by a URL that names exactly that folder.
    void revealOpensFolderWithoutFileManager_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        const QString base = QDir::tempPath() + "/reveal";
        QTest::newRow("plain") << base + "/shots/a.png" << base + "/shots";
        QTest::newRow("hash and question mark") << base + "/take #2?/a.png" << base + "/take #2?";
        // The path is plain text, not an encoded URL: "100%25" must not turn into "100%", and
        // "%zz", which is no valid escape, must survive.
        QTest::newRow("percent signs") << base + "/100%25 %zz/a.png" << base + "/100%25 %zz";
        // The slashes before the file name must not leave a trailing one on the folder.
        QTest::newRow("doubled slashes") << base + "//shots///a.png" << base + "/shots";
        QTest::newRow("relative") << "shots/a.png" << QDir::currentPath() + "/shots";
    }

    void revealOpensFolderWithoutFileManager()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        // Must be in place before the reveal call, so that the request for the folder ends up in
        // its list.
        UrlCatcher catcher({"file"});
        QVERIFY(Os::revealInExplorer(path));
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.first().toLocalFile(), folder);
        // Comparing the whole URL as well catches what the local path may hide, such as a query or
        // fragment. Unescaped, the "#" in "take #2?" would cut the path off after "take ".
        QCOMPARE(catcher.urls.first(), QUrl::fromLocalFile(folder));
    }

    void libraryFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare") << "MTools" << "MTools.dll";
        // The suffix is added without looking at the name, so callers pass the name without it.
        QTest::newRow("already suffixed") << "MTools.dll" << "MTools.dll.dll";
        QTest::newRow("empty") << "" << ".dll";
    }

    void libraryFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(Os::libraryFileName(name), expected);
    }

    void autoStartSwitchesOnAndOff()
    {
        QVERIFY(!Os::isAutoStartEnabled());
        Os::setAutoStart(true);
        QVERIFY(Os::isAutoStartEnabled());
        QFile entry(entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = entry.readAll().split('\n');
        // The group header has to come first, because keys count only within the group they
        // follow.
        QCOMPARE(lines.first(), QByteArray("[Desktop Entry]"));
        QVERIFY(lines.contains("Type=Application"));
        QVERIFY(lines.contains("Name=" + QCoreApplication::applicationName().toUtf8()));
        entry.close();
        // The returned text describes the problem; an empty string means success.
        QCOMPARE(Os::setAutoStart(false), QString());
        QVERIFY(!Os::isAutoStartEnabled());
        QVERIFY(!QFile::exists(entryPath()));
        // Switching off with no entry present is a success too, so callers need not ask first.
        QCOMPARE(Os::setAutoStart(false), QString());
        QVERIFY(!Os::isAutoStartEnabled());
    }

    // On a full disk the entry is not half written: an earlier entry, which
    // the session reads at every start, stays whole and the caller is told.
    void autoStartOnFullDeviceKeepsEarlierEntry()
    {
        QVERIFY(QDir().mkpath(QFileInfo(entryPath()).absolutePath()));
        const QByteArray earlier = "[Desktop Entry]\nType=Application\nName=Earlier\nExec=/usr/bin/earlier\n";
        {
            // The inner block closes the file, so the earlier entry is written out before the
            // space runs short.
            QFile file(entryPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        QString problem;
        {
            // The shortage lasts for this block only; the switching on further down needs room
            // again.
            FullDevice full(10);
            problem = Os::setAutoStart(true);
        }
        // This particular text shows that the size limit stopped the write, and not, say, a
        // missing folder.
        QCOMPARE(problem, QString("the file would be larger than allowed"));
        QFile file(entryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
        // The failed attempt must leave nothing behind that blocks a later one.
        QCOMPARE(Os::setAutoStart(true), QString());
        QCOMPARE(Os::setAutoStart(false), QString());
        QVERIFY(!QFile::exists(entryPath()));
    }

    void autoStartReadsEntries_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("program") << QByteArray("[Desktop Entry]\nType=Application\nExec=/usr/bin/x\n") << true;
        QTest::newRow("spaced key") << QByteArray("[Desktop Entry]\nExec = /usr/bin/x\n") << true;
        QTest::newRow("empty Exec") << QByteArray("[Desktop Entry]\nType=Application\nExec=\n") << false;
        QTest::newRow("blank Exec") << QByteArray("[Desktop Entry]\nExec=   \n") << false;
        QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\nType=Application\nName=x\n") << false;
        // Only an Exec in the [Desktop Entry] group counts; here it belongs to an action, so the
        // entry starts nothing.
        QTest::newRow("Exec of another group")
            << QByteArray("[Desktop Entry]\nType=Application\n[Desktop Action a]\nExec=/usr/bin/x\n") << false;
        QTest::newRow("commented out") << QByteArray("[Desktop Entry]\n#Exec=/usr/bin/x\n") << false;
        // Hidden=true outweighs a usable Exec.
        QTest::newRow("switched off by the desktop")
            << QByteArray("[Desktop Entry]\nExec=/usr/bin/x\nHidden=true\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }

    void autoStartReadsEntries()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, enabled);
        QVERIFY(writeFile(entryPath(), entry));
        QCOMPARE(Os::isAutoStartEnabled(), enabled);
    }

    // The entry is written by a program whose path holds spaces, quotes,
    // "$", "`" and "\"; the desktop's own launcher then starts it from the
    // entry, and it must find itself at that very path.
    void autoStartEntryStartsProgramUnchanged()
    {
        const QString gio = QStandardPaths::findExecutable("gio");
        if (gio.isEmpty())
            QSKIP("needs the desktop launcher gio (libglib2.0-bin)");
        QTemporaryDir root;
        // A shell would expand $HOME and `id`, and the quotes and the backslash can end or alter a
        // quoted argument, so each must be escaped properly in the Exec line.
        const QString folder = root.path() + "/it's a \"take\" $HOME `id` \\ #2";
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + "/strum vale";
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        // Includes the XDG_CONFIG_HOME set by init(), so the copy writes its entry exactly where
        // entryPath() looks.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(RoleVariable, "enable-autostart");
        // Started by a relative name, as from a shell in its folder: the
        // entry must still name the program by its full path.
        QProcess writer;
        writer.setProcessEnvironment(environment);
        writer.setWorkingDirectory(folder);
        writer.start("./strum vale", QStringList());
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 0);
        QVERIFY(Os::isAutoStartEnabled());

        const QString report = root.path() + "/report";
        // The role must change before the launch: the started program inherits it, and with the
        // old one it would write the entry again and never report.
        environment.insert(RoleVariable, "report");
        environment.insert(ReportVariable, report);
        QProcess launcher;
        launcher.setProcessEnvironment(environment);
        launcher.start(gio, {"launch", entryPath()});
        QVERIFY(launcher.waitForFinished(60000));
        QVERIFY2(launcher.exitCode() == 0, launcher.readAllStandardError().constData());
        // The launcher can finish before the program it started has run, so its exit code alone
        // does not mean that the report is there.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 60000);
        QFile started(report);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(started.readAll()), program);
    }

    void splashScreenTypeKeepsHints()
    {
        const Qt::WindowFlags hints = Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint;
        QWidget widget(nullptr, Qt::Tool | hints);
        Os::setSplashScreenType(&widget);
        QCOMPARE(widget.windowType(), Qt::SplashScreen);
        // Masking out the type bits leaves the hints alone, which must be the same two as before
        // the call.
        QCOMPARE(widget.windowFlags() & ~Qt::WindowType_Mask, hints);
        // A null widget must be accepted; returning without a crash is the whole check.
        Os::setSplashScreenType(nullptr);
    }
};

int main(int argc, char** argv)
{
    // Checked before anything else, so a child process runs no tests and needs no display.
    if (qEnvironmentVariableIsSet(RoleVariable))
        return playRole(argc, argv);
    // Neither bus is reachable: the test must not depend on what the
    // machine that runs it happens to offer.
    const QByteArray nowhere = "unix:path=" + QDir::tempPath().toUtf8() + "/no-such-bus";
    // Set before the application exists, because Qt opens its shared bus connections once per
    // process and keeps them.
    qputenv("DBUS_SESSION_BUS_ADDRESS", nowhere);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere);
    QApplication app(argc, argv);
    tst_Os test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Os.moc"
