// The App's diagnostics and small services: the message log, the system
// description, synthetic clicks and the file and widget helpers.

#include "AppTestMain.h"

#include <QMWidgets/App.h>
#include <QMWidgets/OsVersionLinux.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <csignal>
#include <sys/resource.h>

using QMWidgets::App;

// Qt Test runs the private slots in the order they are declared, in one process. The App instance,
// the working directory and the organization domain therefore carry over from one test to the
// next. A slot ending in _data supplies the rows for the slot of the same name without that
// ending.
class tst_AppServices : public QObject
{
    Q_OBJECT
private slots:
    void logLine_data();
    void logLine();
    void logHandlerAppends();
    void osVersion_data();
    void osVersion();
    void runningSystem_data();
    void runningSystem();
    void contactMailNamesThisSystem();
    void clickPoint_data();
    void clickPoint();
    void simulatedClickReachesTheWidget();
    void reverseDomainId_data();
    void reverseDomainId();
    void widgetLookups();
    void autoUpdateMarker();
    void copyIfMissing();
    void copyCutShortIsNotKept();
    void focusChangeDimsOnlyALiveMainWindow();
};

void tst_AppServices::logLine_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("line");

    // An empty file name stands for a message without a source file. The line then still ends in
    // the comma and space, with nothing after them.
    QTest::newRow("debug without file") << int(QtDebugMsg) << QByteArray() << "09.08.14-14:05 Debug: x, ";
    QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("page.cpp") << "09.08.14-14:05 Warning: x, page.cpp";
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("a/b.cpp") << "09.08.14-14:05 Critical: x, a/b.cpp";
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("main.cpp") << "09.08.14-14:05 Fatal: x, main.cpp";
    // The null string means that no line is produced. QCOMPARE takes null and empty strings as
    // equal, so either would pass.
    QTest::newRow("info writes nothing") << int(QtInfoMsg) << QByteArray("main.cpp") << QString();
}

void tst_AppServices::logLine()
{
    QFETCH(int, type);
    QFETCH(QByteArray, file);
    QFETCH(QString, line);
    // The context keeps the bare pointer and copies nothing, so the fetched array has to live
    // until the comparison is done.
    const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), 3, "f", "default");
    // The 31 seconds show that the stamp drops them instead of rounding: 14:05:31 is written as
    // 14:05. The 9th of August also fixes the order as day before month.
    const QDateTime time(QDate(2014, 8, 9), QTime(14, 5, 31));
    QCOMPARE(App::protocolLine(QtMsgType(type), context, "x", time), line);
}

void tst_AppServices::logHandlerAppends()
{
    const QString path = App::instance()->appDataFolder(false) + "protocol.log";
    // The handler appends, so lines left from an earlier run would upset the count below.
    QFile::remove(path);
    const QMessageLogContext withFile("view.cpp", 1, "f", "default");
    const QMessageLogContext withoutFile;
    App::protocolMessageHandler(QtDebugMsg, withoutFile, "x");
    App::protocolMessageHandler(QtWarningMsg, withFile, "careful");
    App::protocolMessageHandler(QtInfoMsg, withFile, "not logged");

    // The program's own qWarning goes there once the handler is installed.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    App::installProtocolMessageHandler();
    qCritical("through Qt");
    // With the empty handler in place the next message must leave no trace; the line count below
    // would show it.
    App::installEmptyMessageHandler();
    qCritical("silenced");
    // The handler of the test framework goes back in before the first check, because a failing
    // check leaves the slot at once and would keep the silencing handler for the tests that
    // follow.
    qInstallMessageHandler(previous);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Three messages, each ended by a line break, split into three lines and an empty fourth
    // entry. A logged info or silenced message would make it five.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(3), QString());
    const QRegularExpression stamp("^\\d\\d\\.\\d\\d\\.\\d\\d-\\d\\d:\\d\\d ");
    for (int i = 0; i < 3; ++i)
        QVERIFY2(stamp.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
    QVERIFY(lines.at(0).endsWith(" Debug: x, "));
    QVERIFY(lines.at(1).endsWith(" Warning: careful, view.cpp"));
    // This looks for the text anywhere in the line, not at its end, because Qt records the source
    // file of a qCritical only in builds that keep the message context.
    QVERIFY(lines.at(2).contains(" Critical: through Qt, "));
}

void tst_AppServices::osVersion_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("2000") << 0x20 << "Win 2000";
    QTest::newRow("XP") << 0x30 << "Win XP";
    QTest::newRow("2003") << 0x40 << "Win 2003";
    QTest::newRow("Vista") << 0x80 << "Win Vista";
    QTest::newRow("7") << 0x90 << "Win 7";
    QTest::newRow("8") << 0xa0 << "Win 8";
    QTest::newRow("8.1") << 0xb0 << "Win 8.1";
    // A code outside the known ones is shown in decimal, so 0xc0 would also read 192.
    QTest::newRow("unknown") << 192 << "Win (192)";
}

void tst_AppServices::osVersion()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(App::osVersionString(code), text);
}

void tst_AppServices::runningSystem_data()
{
    QTest::addColumn<QString>("kernelType");
    QTest::addColumn<QString>("kernelVersion");
    QTest::addColumn<QString>("text");
    // Only the first two numbers of the version are kept, so 6.1.0-18-amd64 becomes 6.1.
    QTest::newRow("distribution kernel") << "linux" << "6.1.0-18-amd64" << "Linux 6.1";
    QTest::newRow("two-digit minor") << "linux" << "5.15.0" << "Linux 5.15";
    QTest::newRow("major only") << "linux" << "6" << "Linux 6";
    QTest::newRow("no version") << "linux" << "" << "Linux";
    // Text that does not begin with a number counts as no version, and the name stands alone
    // without a trailing space.
    QTest::newRow("not a version") << "linux" << "rc-custom" << "Linux";
    QTest::newRow("no kernel type") << "" << "6.1" << "Unknown 6.1";
}

void tst_AppServices::runningSystem()
{
    QFETCH(QString, kernelType);
    QFETCH(QString, kernelVersion);
    QFETCH(QString, text);
    QCOMPARE(QMWidgets::OsVersion::systemVersionText(kernelType, kernelVersion), text);
}

void tst_AppServices::contactMailNamesThisSystem()
{
    // As it is, not as a Windows version.
    const QString running = App::instance()->osVersionString();
    // The overload without an argument describes the machine the test runs on, so just the form
    // can be checked: the name, then major and minor number. This ties the test to Linux.
    QVERIFY2(QRegularExpression("^Linux \\d+\\.\\d+$").match(running).hasMatch(), qPrintable(running));
}

void tst_AppServices::clickPoint_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPoint>("point");
    // A coordinate of -1 asks for the middle of that axis: 100 / 2 is 50, and 41 / 2 is 20 in
    // whole numbers. QRect::center() would give 49 for x.
    QTest::newRow("centre") << -1 << -1 << QPoint(50, 20);
    QTest::newRow("x given") << 7 << -1 << QPoint(7, 20);
    // Zero is a real coordinate and must not be taken for a missing one.
    QTest::newRow("origin") << 0 << 0 << QPoint(0, 0);
}

void tst_AppServices::clickPoint()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPoint, point);
    QWidget widget;
    widget.resize(100, 41);
    QCOMPARE(App::clickPoint(&widget, x, y), point);
}

void tst_AppServices::simulatedClickReachesTheWidget()
{
    QPushButton button("press");
    button.resize(80, 30);
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    App::simulateClick(&button, -1, -1, Qt::LeftButton, Qt::LeftButton);
    // A null target has to be tolerated, without a crash.
    App::simulateClick(nullptr, -1, -1, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0); // posted, not sent
    // The posted events are delivered once the event loop runs, which QTRY_COMPARE does while it
    // waits.
    QTRY_COMPARE(clicked.count(), 1);
}

void tst_AppServices::reverseDomainId_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("id");
    QTest::newRow("two labels") << "halvory.example" << "example.halvory.Strumvale";
    // The last label comes first and the first label second; the middle one does not appear in the
    // id.
    QTest::newRow("three labels") << "www.halvory.example" << "example.www.Strumvale";
    // With no domain both labels are empty, which leaves their two dots in front of the program
    // name.
    QTest::newRow("empty") << "" << "..Strumvale";
}

void tst_AppServices::reverseDomainId()
{
    QFETCH(QString, domain);
    QFETCH(QString, id);
    // The domain is a setting of the whole process and changes with each row, so the id has to be
    // worked out anew at every call.
    QCoreApplication::setOrganizationDomain(domain);
    QCOMPARE(App::instance()->reverseDomainId(), id);
}

void tst_AppServices::widgetLookups()
{
    QWidget window;
    auto* frame = new QFrame(&window);
    auto* label = new QLabel(frame);
    auto* other = new QPushButton(&window);
    // The search is given no starting widget and finds widgets of a window that was never shown.
    // The class name must match in case, as the lookup of "qlabel" shows.
    QCOMPARE(App::findWidgetByClass("QLabel"), label);
    QCOMPARE(App::findWidgetByClass("QPushButton"), other);
    QCOMPARE(App::findWidgetByClass("qlabel"), nullptr);
    QCOMPARE(App::findWidgetByClass("QMWidgets::Nothing"), nullptr);

    // Descent counts at any depth: the label sits in the frame, which sits in the window. A widget
    // is not its own child, and null is nobody's child.
    QVERIFY(App::isChildOf(label, &window));
    QVERIFY(App::isChildOf(label, frame));
    QVERIFY(!App::isChildOf(&window, &window));
    QVERIFY(!App::isChildOf(frame, label));
    QVERIFY(!App::isChildOf(nullptr, &window));
}

void tst_AppServices::autoUpdateMarker()
{
    QVERIFY(App::isAutoUpdateAllowed());
    {
        // The marker is looked for in the working directory, and its mere existence counts, since
        // the file stays empty. The inner scope closes it before the check.
        QFile marker("noautoupdate");
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }
    QVERIFY(!App::isAutoUpdateAllowed());
    QFile::remove("noautoupdate");
}

void tst_AppServices::copyIfMissing()
{
    QFile source("source.txt");
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("first");
    source.close();

    // The copy goes into a nested folder that the call creates if need be, and with the empty last
    // argument it keeps the name of the source.
    QVERIFY(App::copyFileIfMissing("source.txt", "out/deeper", QString()));
    QFile copy("out/deeper/source.txt");
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("first"));
    copy.close();

    // Present already: left as it is, even though the source changed.
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("second");
    source.close();
    // True means that the target is there, not that a copy was made just now.
    QVERIFY(App::copyFileIfMissing("source.txt", "out/deeper", QString()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("first"));
    copy.close();

    // A missing source is reported as failure and leaves no empty target behind.
    QVERIFY(!App::copyFileIfMissing("missing.txt", "out", QString()));
    QVERIFY(!QFile::exists("out/missing.txt"));

    QVERIFY(App::instance()->copyFileToAppFolderIfMissing("source.txt", "renamed.txt"));
    QVERIFY(QFile::exists(App::instance()->appHomeFolder(false) + "renamed.txt"));
}

void tst_AppServices::copyCutShortIsNotKept()
{
    QByteArray big(64 * 1024, 'b');
    QFile source("big.bin");
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(big);
    source.close();

    // A file-size limit cuts the copy short, as a full disk would.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    // Just the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    limited.rlim_cur = 4096;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error instead, so this has to come before the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool copied = App::copyFileIfMissing("big.bin", "short", QString());
    // The limit holds for every file this process writes, test output included, so it is lifted
    // before the result is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!copied);
    // A remnant of 4096 bytes would pass for a present file at the next call, and the full copy
    // would never be made.
    QVERIFY(!QFile::exists("short/big.bin"));
    // Once the disk has room again the copy is made in full.
    QVERIFY(App::copyFileIfMissing("big.bin", "short", QString()));
    QCOMPARE(QFileInfo("short/big.bin").size(), qint64(big.size()));
}

void tst_AppServices::focusChangeDimsOnlyALiveMainWindow()
{
    App* app = App::instance();
    // The slot is called by name, and invokeMethod returns false if it cannot be found. Both
    // widgets are null, so what the call does has to follow from the active window.
    auto focusChanged = [app] {
        return QMetaObject::invokeMethod(app, "slotFocusChanged", Q_ARG(QWidget*, nullptr),
                                         Q_ARG(QWidget*, nullptr));
    };
    QVERIFY(focusChanged()); // no main window registered yet

    auto* main = new QWidget;
    main->resize(300, 200);
    main->show();
    app->setMainWidget(main);
    // The overlay is expected as a child of the main window as soon as that window is registered.
    QWidget* blender = main->findChild<QWidget*>("MainWidgetBlender");
    QVERIFY(blender);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(focusChanged());
    QVERIFY(blender->isVisible());
    QCOMPARE(blender->size(), QSize(300, 200));
    QApplication::setActiveWindow(main);
    QVERIFY(focusChanged());
    QVERIFY(blender->isHidden());

    // The window, and its overlay with it, may go before the App does.
    delete main;
    QApplication::setActiveWindow(&other);
    // The App still has had a main window registered, now deleted, and the slot must not reach for
    // it.
    QVERIFY(focusChanged());
}

STRUMVALE_APP_TEST_MAIN(tst_AppServices)
#include "tst_AppServices.moc"
