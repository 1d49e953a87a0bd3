// Starts of the program's window on settings files that Qt's reader or the
// window could not live with, on settings paths that hold no file at all,
// and with the start's messages coming together. Each start runs in a
// process of its own (this program, started again with the name of the
// case), since a start is what is tried and a bad one ends or holds up the
// process.

#include "DamagedSettings.h"
#include "ModalDriver.h"
#include "NoAccessOverride.h"

#include "MainPage.h"

#include <QMMultiMedia/SoundNotice.h>
#include <QMWidgets/App.h>
#include <QMWidgets/HelpDialog.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/MessageQueue.h>

#include <QLabel>
#include <QMenu>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTextStream>
#include <QtTest>

#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using QMWidgets::App;

namespace {

const char* const organization = "Halvory";
const char* const application = "Strumvale";

struct Case
{
    const char* name;
    QByteArray lines;        // added to [Strumvale] after the favourites
    QByteArray before;       // put before everything else in the file
    bool damaged;
    // The settings folder cannot be written, so a damaged file cannot be
    // set aside or repaired.
    bool readOnlyFolder = false;
};

QList<Case> cases()
{
    QByteArray junk = "[Junk]\n";
    while (junk.size() < 9 * 1024 * 1024)
        junk += "Junk" + QByteArray::number(junk.size()) + "=" + QByteArray(1000, 'j') + "\n";
    return {
        { "healthy", "FavoritesCount=3\n", "", false },
        { "serialised huge list", "FavoritesCount=3\nUnread=" + DamagedSettings::hugeList() + "\n", "", true },
        { "deep nesting", "FavoritesCount=3\n", "[Other]\nDeep=" + DamagedSettings::deepList(30000) + "\n", true },
        { "huge size", "FavoritesCount=3\n", junk, true },
        { "huge count", "FavoritesCount=2147483647\n", "", false },
        { "text count", "FavoritesCount=many\n", "", false },
        { "negative count", "FavoritesCount=-4\n", "", false },
        { "count short of the entries", "FavoritesCount=1\n", "", false },
        { "huge window", "FavoritesCount=3\nWidth=2147483647\nHeight=2147483647\n", "", false },
        // A value Qt's reader joins across line ends or finds behind a
        // quoted "=".
        { "quote across a line", "FavoritesCount=3\nColor=\"\n\"," + DamagedSettings::hugeList() + "\n", "", true },
        { "quoted key", "FavoritesCount=3\na\"=b\"=" + DamagedSettings::deepList(30000) + "\n", "", true },
        { "read-only folder", "FavoritesCount=3\nUnread=" + DamagedSettings::hugeList() + "\n", "", true, true },
    };
}

const QStringList storedFavorites = { "First", "Second, with a comma", QString::fromUtf8("Третья") };

// The answer to the start's messages, as a person gives it: each is read
// and closed once it shows. The messages are queued when the window is set
// and shown one at a time, so they have all been seen once the queue is
// empty; no figure of the machine's speed is needed to tell when.
QPointer<QTimer> answerMessages(const std::function<void(QWidget*)>& read)
{
    return whenModal([read](QWidget* modal) {
        read(modal);
        modal->close();
    }, nullptr, 600000);
}

void waitForMessages(QPointer<QTimer> driver)
{
    QTest::qWait(50);
    QElapsedTimer reading;
    reading.start();
    while (QMWidgets::MessageQueue::isBusy() && reading.elapsed() < 600000)
        QTest::qWait(10);
    delete driver;
}

// The start itself, in the child process: the settings file is written,
// then the program's application object and window are made as main()
// makes them. What the window offers is printed.
int start(int argc, char** argv, const QByteArray& caseName)
{
    Case chosen{};
    for (const Case& c : cases()) {
        if (caseName == c.name)
            chosen = c;
    }
    const QString path = App::settingsFilePath(organization, application);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    {
        QSettings writer(path, QSettings::IniFormat);
        for (int i = 0; i < storedFavorites.size(); ++i)
            writer.setValue(QString("Strumvale/Favorite%1").arg(i), storedFavorites[i] + ":C\n,G\n7");
        writer.setValue("Strumvale/NeverShowItAgain", true);
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray text = file.readAll();
    file.close();
    text = chosen.before + text + "\n[Strumvale]\n" + chosen.lines;
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    file.close();

    if (chosen.readOnlyFolder) {
        if (!dropAccessOverride() || !QFile::setPermissions(QFileInfo(path).absolutePath(),
                                                             QFile::ReadOwner | QFile::ExeOwner)) {
            QTextStream(stdout) << "folder could not be made read-only\n";
            return 1;
        }
    }

    App app(argc, argv, organization, application);
    QTextStream out(stdout);
    QString notice;
    QString noticeText;
    QPointer<QTimer> driver = answerMessages([&notice, &noticeText](QWidget* modal) {
        notice = modal->metaObject()->className();
        for (QLabel* label : modal->findChildren<QLabel*>())
            noticeText += label->text().simplified();
    });
    MainPage window;
    window.show();
    app.setMainWidget(&window);
    if (!QTest::qWaitForWindowExposed(&window, 600000)) {
        out << "window never shown\n";
        return 1;
    }
    waitForMessages(driver);
    out << "window " << window.width() << " " << window.height() << "\n";
    out << "notice " << (notice.isEmpty() ? "none" : notice) << "\n";
    out << "notice text " << noticeText << "\n";
    QMenu* menu = window.findChild<QMenu*>("FavoritesMenu");
    for (QAction* action : menu->actions()) {
        if (action->data().isValid())
            out << "favorite " << action->data().toString() << "\n";
    }
    out.flush();
    return 0;
}

// Settings paths that hold no settings file.
struct OddCase
{
    const char* name;
    // What is left under the set-aside name, or at the path when it could
    // not be moved ("pipe", "folder", "link").
    const char* kind;
    // The path that holds no file: the settings file's, or its lock file's.
    bool lockFile = false;
    // The settings folder cannot be written, so nothing can be moved aside.
    bool readOnlyFolder = false;
};

QList<OddCase> oddCases()
{
    return {
        { "named pipe", "pipe" },
        { "folder", "folder" },
        { "link to nothing", "link" },
        { "links in a circle", "link" },
        { "link to a named pipe", "link" },
        { "link to a device", "link" },
        { "lock file is a named pipe", "pipe", true },
        { "named pipe in a read-only folder", "pipe", false, true },
    };
}

QString elsewhere()
{
    return QDir::home().filePath("elsewhere");
}

QString kindAt(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "none";
    if (S_ISLNK(info.st_mode))
        return "link";
    if (S_ISFIFO(info.st_mode))
        return "pipe";
    if (S_ISDIR(info.st_mode))
        return "folder";
    if (S_ISCHR(info.st_mode))
        return "device";
    return S_ISREG(info.st_mode) ? "file" : "other";
}

// Puts the odd thing where the settings file or its lock file belongs.
bool makeOdd(const QByteArray& caseName, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const auto linkTo = [&name](const QString& target) {
        return ::symlink(QFile::encodeName(target).constData(), name.constData()) == 0;
    };
    QDir().mkpath(elsewhere());
    if (caseName == "named pipe" || caseName == "named pipe in a read-only folder"
        || caseName == "lock file is a named pipe")
        return ::mkfifo(name.constData(), 0600) == 0;
    if (caseName == "folder")
        return QDir().mkpath(path) && DamagedSettings::writeAll(path + "/kept.txt", "kept");
    if (caseName == "link to nothing")
        return linkTo(elsewhere() + "/nothing.conf");
    if (caseName == "links in a circle")
        return linkTo(path + ".other") && ::symlink(name.constData(), (name + ".other").constData()) == 0;
    if (caseName == "link to a named pipe")
        return ::mkfifo(QFile::encodeName(elsewhere() + "/pipe").constData(), 0600) == 0 && linkTo(elsewhere() + "/pipe");
    if (caseName == "link to a device") {
        // A null device of the test's own, so that a fault replaces nothing
        // the machine needs.
        const QByteArray device = QFile::encodeName(elsewhere() + "/device");
        return ::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 && linkTo(elsewhere() + "/device");
    }
    return false;
}

// A start on a settings path that holds no file: the child makes it, starts
// as main() does, stores a setting and says what it was told.
int startOnOddPath(int argc, char** argv, const QByteArray& caseName)
{
    OddCase chosen{};
    for (const OddCase& c : oddCases()) {
        if (caseName == c.name)
            chosen = c;
    }
    QTextStream out(stdout);
    const QString path = App::settingsFilePath(organization, application);
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    if (chosen.lockFile) {
        QSettings writer(path, QSettings::IniFormat);
        writer.setValue("Strumvale/Favorite0", "Kept:C\n,G\n7");
        writer.setValue("Strumvale/FavoritesCount", 1);
    }
    if (!makeOdd(caseName, chosen.lockFile ? path + ".lock" : path)) {
        out << "could not be made\n";
        return 0;
    }
    if (chosen.readOnlyFolder
        && (!dropAccessOverride() || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner))) {
        out << "folder could not be made read-only\n";
        return 1;
    }

    App app(argc, argv, organization, application);
    app.setValue("NeverShowItAgain", true);
    QString noticeText;
    QPointer<QTimer> driver = answerMessages([&noticeText](QWidget* modal) {
        for (QLabel* label : modal->findChildren<QLabel*>())
            noticeText += label->text().simplified();
    });
    MainPage window;
    window.show();
    app.setMainWidget(&window);
    if (!QTest::qWaitForWindowExposed(&window, 600000)) {
        out << "window never shown\n";
        return 1;
    }
    waitForMessages(driver);
    app.setValue("Probe", 7);
    out << "stored [" << app.storeSettings() << "]\n";
    out << "favorite " << app.value("Favorite0").toString().section(':', 0, 0) << "\n";
    out << "notice text " << noticeText << "\n";
    return 0;
}

// Damaged settings and a sound warning at one start, with the introduction
// due: the child answers each message as a person would, a moment after it
// shows, and says what stood in front at each moment.
int startWithMessages(int argc, char** argv)
{
    const QString path = App::settingsFilePath(organization, application);
    QDir().mkpath(QFileInfo(path).absolutePath());
    DamagedSettings::writeAll(path, "[Strumvale]\nUnread=" + DamagedSettings::hugeList() + "\n");
    App app(argc, argv, organization, application);
    QTextStream out(stdout);
    MainPage window;
    window.show();
    QMMultiMedia::SoundNotice::tellTheUser();
    app.setMainWidget(&window);
    QMMultiMedia::SoundNotice::instance()->report("no sound server in this test");

    QStringList seen;
    int mostBoxes = 0;
    bool introductionOverAMessage = false;
    bool introductionClosed = false;
    QElapsedTimer shown;
    QWidget* front = nullptr;
    // Looked at from a timer, which also runs inside the introduction's
    // own event loop.
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        int boxes = 0;
        bool introduction = false;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            boxes += qobject_cast<QMWidgets::MMessageBox*>(widget) ? 1 : 0;
            introduction = introduction || qobject_cast<QMWidgets::HelpDialog*>(widget);
        }
        mostBoxes = qMax(mostBoxes, boxes);
        introductionOverAMessage = introductionOverAMessage || (introduction && boxes > 0);
        // A sound notice stands beside the window rather than holding it:
        // in front all the same while no modal message is up.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && qobject_cast<QMWidgets::MMessageBox*>(widget))
                    modal = widget;
        }
        if (modal != front) {
            front = modal;
            shown.start();
            if (modal) {
                QString text;
                for (QLabel* label : modal->findChildren<QLabel*>())
                    text += label->text().simplified();
                seen << QString(modal->metaObject()->className()) + (text.contains("Sound") ? " sound"
                                                                      : text.contains("damaged") ? " settings"
                                                                                                  : "");
            }
        }
        if (modal && shown.elapsed() > 300) {
            introductionClosed = introductionClosed || qobject_cast<QMWidgets::HelpDialog*>(modal);
            modal->close();
        }
    });
    look.start();
    QElapsedTimer clock;
    clock.start();
    while (!introductionClosed && clock.elapsed() < 600000)
        QTest::qWait(20);
    look.stop();
    out << "seen " << seen.join(", ") << "\n";
    out << "most boxes at once " << mostBoxes << "\n";
    out << "introduction over a message " << (introductionOverAMessage ? "yes" : "no") << "\n";
    return 0;
}

// Settings the program does not own or that claim far more than they hold:
// files in the system's settings folders (XDG_CONFIG_DIRS), which are read
// behind the user's, and a sparse file that says it is a gigabyte.
struct HostileCase
{
    const char* name;
    // Where the odd thing stands: "system" (the program's file in the first
    // system folder), "system organisation" (the organisation's file in the
    // second), "own" (the user's own file); empty for none.
    const char* where;
    // What stands there: "pipe", "link to a pipe", "sparse", "damaged".
    const char* what;
    // What the user is told, in part; empty for nothing.
    const char* told;
};

QList<HostileCase> hostileCases()
{
    return {
        { "nothing odd", "", "", "" },
        { "named pipe as the program's system file", "system", "pipe", "is a named pipe" },
        { "named pipe as the organisation's system file", "system organisation", "pipe", "is a named pipe" },
        { "link to a named pipe in a system folder", "system", "link to a pipe", "is a named pipe" },
        { "sparse 1 GiB system file", "system", "sparse", "is larger than 8 MB" },
        { "damaged system file", "system organisation", "damaged", "holds values that could harm" },
        { "sparse 1 GiB settings file", "own", "sparse", "damaged" },
    };
}

const qint64 gibibyte = qint64(1) << 30;

QString systemFolder(int n)
{
    return QDir::home().filePath(QString("system-%1").arg(n));
}

// The child of a hostile case: the user's file holds the favourites and
// declines the introduction, a healthy system file in a third system folder
// says something of its own, and the odd thing is put in place; then the
// program starts as main() does and says how long its window took.
int startHostile(int argc, char** argv, const QByteArray& caseName)
{
    HostileCase chosen{};
    for (const HostileCase& c : hostileCases()) {
        if (caseName == c.name)
            chosen = c;
    }
    QTextStream out(stdout);
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(systemFolder(1) + ":" + systemFolder(2) + ":" + systemFolder(3)));
    for (int n = 1; n <= 3; ++n)
        QDir().mkpath(systemFolder(n) + "/" + organization);
    const QString own = App::settingsFilePath(organization, application);
    QDir().mkpath(QFileInfo(own).absolutePath());
    {
        QSettings writer(own, QSettings::IniFormat);
        for (int i = 0; i < storedFavorites.size(); ++i)
            writer.setValue(QString("Strumvale/Favorite%1").arg(i), storedFavorites[i] + ":C\n,G\n7");
        writer.setValue("Strumvale/FavoritesCount", storedFavorites.size());
        writer.setValue("Strumvale/NeverShowItAgain", true);
    }
    DamagedSettings::writeAll(systemFolder(3) + "/" + organization + "/" + application + ".conf",
                              "[Strumvale]\nSystemNote=from the system\nNeverShowItAgain=false\n");

    const QString where = chosen.where;
    const QString odd = where == "own" ? own
                      : where == "system" ? systemFolder(1) + "/" + organization + "/" + application + ".conf"
                                          : systemFolder(2) + "/" + organization + ".conf";
    const QByteArray oddName = QFile::encodeName(odd);
    const QString what = chosen.what;
    bool made = true;
    if (what == "pipe") {
        made = ::mkfifo(oddName.constData(), 0600) == 0;
    } else if (what == "link to a pipe") {
        const QByteArray pipe = QFile::encodeName(QDir::home().filePath("pipe"));
        made = ::mkfifo(pipe.constData(), 0600) == 0 && ::symlink(pipe.constData(), oddName.constData()) == 0;
    } else if (what == "sparse") {
        // What there is of it comes first, then a hole up to a gigabyte.
        QFile file(odd);
        made = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write("[Strumvale]\nSparse=1\n") > 0
               && file.resize(gibibyte);
    } else if (what == "damaged") {
        made = DamagedSettings::writeAll(odd, "[Strumvale]\nUnread=" + DamagedSettings::hugeList() + "\n");
    }
    if (!made) {
        out << "could not be made\n";
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    App app(argc, argv, organization, application);
    MainPage window;
    window.show();
    app.setMainWidget(&window);
    if (!QTest::qWaitForWindowExposed(&window, 600000)) {
        out << "window never shown\n";
        return 1;
    }
    // The processor's time too: on a busy machine the wall time mostly
    // measures the wait for a processor.
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const qint64 processor = qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
                             + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    out << "window after " << clock.elapsed() << " ms, processor " << processor << " ms\n";
    QString noticeText;
    waitForMessages(answerMessages([&noticeText](QWidget* modal) {
        for (QLabel* label : modal->findChildren<QLabel*>())
            noticeText += label->text().simplified();
    }));
    out << "notice text " << noticeText << "\n";
    out << "note " << app.value("SystemNote").toString() << "\n";
    out << "never " << app.value("NeverShowItAgain").toString() << "\n";
    for (const QString& path : app.damagedSettingsFiles()) {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        out << "aside " << info.st_size << " " << qint64(info.st_blocks) * 512 << "\n";
    }
    QMenu* menu = window.findChild<QMenu*>("FavoritesMenu");
    for (QAction* action : menu->actions()) {
        if (action->data().isValid())
            out << "favorite " << action->data().toString() << "\n";
    }
    return 0;
}

QStringList runChild(const QStringList& arguments, bool* finished)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // A start held up by the settings path never ends by itself.
    *finished = child.waitForFinished(300000);
    if (!*finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (*finished && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0))
        lines << "failed: " + QString::fromLocal8Bit(child.readAllStandardError()).right(2000);
    return lines;
}

} // namespace

class tst_DamagedSettingsStart : public QObject
{
    Q_OBJECT
private slots:
    void startOpensTheWindowWithEveryFavorite_data();
    void startOpensTheWindowWithEveryFavorite();
    void pathThatHoldsNoFileIsMovedAside_data();
    void pathThatHoldsNoFileIsMovedAside();
    void messagesComeOneAfterAnotherBeforeTheIntroduction();
    void hostileSettingsAreAnsweredAtOnce_data();
    void hostileSettingsAreAnsweredAtOnce();
};

void tst_DamagedSettingsStart::hostileSettingsAreAnsweredAtOnce_data()
{
    QTest::addColumn<QByteArray>("caseName");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("told");
    for (const HostileCase& c : hostileCases())
        QTest::newRow(c.name) << QByteArray(c.name) << QString(c.where) << QString(c.told);
}

// None of them holds the start up (a pipe used to hold it for ever) or costs
// it more work than a start on nothing odd in the same run (a gigabyte file
// was read whole and copied for half a minute); the user is told once what was not
// read or was set aside, and what could be read is in use: the favourites,
// the healthy system file's setting, the user's own over the system's.
void tst_DamagedSettingsStart::hostileSettingsAreAnsweredAtOnce()
{
    QFETCH(QByteArray, caseName);
    QFETCH(QString, where);
    QFETCH(QString, told);
    const auto clean = [] {
        QDir(QFileInfo(App::settingsFilePath(organization, application)).absoluteDir()).removeRecursively();
        for (int n = 1; n <= 3; ++n)
            QDir(systemFolder(n)).removeRecursively();
        QFile::remove(QDir::home().filePath("pipe"));
    };
    // The processor time the start took to its window.
    const auto startTime = [](const QStringList& lines) {
        const QString line = lines.filter(QRegularExpression("^window after ")).value(0);
        return line.section(' ', 5, 5).toLongLong();
    };
    // What a start on nothing odd costs, measured once in this run: the
    // processor time hardly depends on how busy the machine is.
    static qint64 floor = -1;
    bool finished = false;
    if (floor < 0) {
        clean();
        const QStringList floorLines = runChild({ "--hostile", "nothing odd" }, &finished);
        QVERIFY2(finished && floorLines.filter("failed").isEmpty(), qPrintable(floorLines.join('\n')));
        floor = startTime(floorLines);
    }
    clean();
    const QStringList lines = runChild({ "--hostile", QString::fromLatin1(caseName) }, &finished);
    const QString path = App::settingsFilePath(organization, application);
    QVERIFY2(finished, "the start did not end");
    QVERIFY2(lines.filter("failed").isEmpty(), qPrintable(lines.join('\n')));
    const qint64 took = startTime(lines);
    QVERIFY2(took > 0 && took < 2 * floor + 1000,
             qPrintable(QString("the window took %1 ms of processor time, against %2 ms with nothing odd")
                            .arg(took)
                            .arg(floor)));

    const QString noticeText = lines.filter(QRegularExpression("^notice text ")).value(0);
    if (told.isEmpty())
        QCOMPARE(noticeText, QString("notice text "));
    else
        QVERIFY2(noticeText.contains(told), qPrintable(noticeText));
    if (where.startsWith("system")) {
        QVERIFY2(noticeText.contains("not read") && noticeText.contains(systemFolder(where == "system" ? 1 : 2)),
                 qPrintable(noticeText));
        // Not the user's: left where it is, as it is.
        const QString odd = where == "system" ? systemFolder(1) + "/" + organization + "/" + application + ".conf"
                                              : systemFolder(2) + "/" + organization + ".conf";
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(odd).constData(), &info), 0);
        QCOMPARE(QFileInfo(odd).absoluteDir().entryList({ "*.damaged-*" }, QDir::AllEntries | QDir::System),
                 QStringList());
    }
    QCOMPARE(lines.filter("note ").value(0), QString("note from the system"));
    QCOMPARE(lines.filter("never ").value(0), QString("never true"));
    QStringList offered;
    for (const QString& line : lines) {
        if (line.startsWith("favorite "))
            offered << line.mid(9);
    }
    QCOMPARE(offered, storedFavorites);
    if (where == "own") {
        // Set aside as it was, a sparse file still, not a gigabyte copied.
        const QStringList aside = lines.filter(QRegularExpression("^aside "));
        QCOMPARE(aside.size(), 1);
        QCOMPARE(aside.first().section(' ', 1, 1).toLongLong(), gibibyte);
        QVERIFY2(aside.first().section(' ', 2, 2).toLongLong() < 1024 * 1024, qPrintable(aside.first()));
        QVERIFY(QFileInfo(path).size() < 4096);
    }
    clean();
}

void tst_DamagedSettingsStart::pathThatHoldsNoFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("caseName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("lockFile");
    QTest::addColumn<bool>("readOnlyFolder");
    for (const OddCase& c : oddCases())
        QTest::newRow(c.name) << QByteArray(c.name) << QString(c.kind) << c.lockFile << c.readOnlyFolder;
}

// The start neither waits on a pipe nor writes over what stands at the
// path: it is moved aside under a name that says so, the user is told, and
// the settings go to a new file; where it cannot be moved, it is left alone
// and the program runs on its defaults.
void tst_DamagedSettingsStart::pathThatHoldsNoFileIsMovedAside()
{
    QFETCH(QByteArray, caseName);
    QFETCH(QString, kind);
    QFETCH(bool, lockFile);
    QFETCH(bool, readOnlyFolder);
    const QString path = App::settingsFilePath(organization, application);
    const QDir folder = QFileInfo(path).absoluteDir();
    QDir(folder).removeRecursively();
    QDir(elsewhere()).removeRecursively();

    bool finished = false;
    const QStringList lines = runChild({ "--odd", QString::fromLatin1(caseName) }, &finished);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(finished, "the start did not end");
    if (lines.contains("could not be made"))
        QSKIP("this case needs root (a device node of its own)");
    QVERIFY2(lines.filter("failed").isEmpty(), qPrintable(lines.join('\n')));
    const QString told = lines.filter(QRegularExpression("^notice text ")).value(0);
    const QString odd = lockFile ? path + ".lock" : path;
    const QStringList aside = folder.entryList({ QFileInfo(odd).fileName() + ".damaged-*" },
                                               QDir::AllEntries | QDir::System | QDir::Hidden);
    if (readOnlyFolder) {
        QVERIFY2(told.contains("could not be moved aside: permission denied"), qPrintable(told));
        QCOMPARE(kindAt(odd), kind);
        QCOMPARE(aside, QStringList());
    } else {
        QVERIFY2(told.contains("moved aside"), qPrintable(told));
        QCOMPARE(aside.size(), 1);
        QCOMPARE(kindAt(folder.filePath(aside.first())), kind);
        QVERIFY2(told.contains(aside.first()), qPrintable(told));
        // The settings went to a file of their own at the path.
        QCOMPARE(lines.filter("stored ").value(0), QString("stored []"));
        QCOMPARE(kindAt(path), QString("file"));
        QVERIFY(DamagedSettings::readAll(path).contains("Probe=7"));
    }
    if (lockFile)
        QCOMPARE(lines.filter("favorite ").value(0), QString("favorite Kept"));
    if (caseName == "folder")
        QCOMPARE(DamagedSettings::readAll(folder.filePath(aside.first()) + "/kept.txt"), QByteArray("kept"));
    if (caseName == "link to a device")
        QCOMPARE(kindAt(elsewhere() + "/device"), QString("device"));
    if (caseName == "link to a named pipe")
        QCOMPARE(kindAt(elsewhere() + "/pipe"), QString("pipe"));
}

// Each message of the start stands alone in front, one after the other,
// and the introduction comes after the last of them.
void tst_DamagedSettingsStart::messagesComeOneAfterAnotherBeforeTheIntroduction()
{
    const QString path = App::settingsFilePath(organization, application);
    QDir(QFileInfo(path).absoluteDir()).removeRecursively();
    bool finished = false;
    const QStringList lines = runChild({ "--messages" }, &finished);
    QVERIFY(finished);
    QVERIFY2(lines.filter("failed").isEmpty(), qPrintable(lines.join('\n')));
    const QString seen = lines.filter(QRegularExpression("^seen ")).value(0);
    QVERIFY2(seen == "seen QMWidgets::MMessageBox sound, QMWidgets::MMessageBox settings, QMWidgets::HelpDialog"
                 || seen == "seen QMWidgets::MMessageBox settings, QMWidgets::MMessageBox sound, QMWidgets::HelpDialog",
             qPrintable(seen));
    QVERIFY(lines.contains("most boxes at once 1"));
    QVERIFY(lines.contains("introduction over a message no"));
}

void tst_DamagedSettingsStart::startOpensTheWindowWithEveryFavorite_data()
{
    QTest::addColumn<QByteArray>("caseName");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<bool>("readOnlyFolder");
    for (const Case& c : cases())
        QTest::newRow(c.name) << QByteArray(c.name) << c.damaged << c.readOnlyFolder;
}

void tst_DamagedSettingsStart::startOpensTheWindowWithEveryFavorite()
{
    QFETCH(QByteArray, caseName);
    QFETCH(bool, damaged);
    QFETCH(bool, readOnlyFolder);
    const QString path = App::settingsFilePath(organization, application);
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QString& old : folder.entryList({ "Strumvale.conf.damaged-*" }))
        QFile::remove(folder.filePath(old));

    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), { "--start", QString::fromLatin1(caseName) });
    const bool finished = child.waitForFinished(300000);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(finished);
    const QString err = QString::fromLocal8Bit(child.readAllStandardError()).right(2000);
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(err));
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

    const QStringList window = lines.filter(QRegularExpression("^window ")).value(0).split(' ');
    QCOMPARE(window.size(), 3);
    const QSize screen = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
    QVERIFY2(window[1].toInt() > 0 && window[1].toInt() <= screen.width(), qPrintable(lines.join('|')));
    QVERIFY2(window[2].toInt() > 0 && window[2].toInt() <= screen.height(), qPrintable(lines.join('|')));

    QStringList offered;
    for (const QString& line : lines) {
        if (line.startsWith("favorite "))
            offered << line.mid(9);
    }
    for (const QString& name : storedFavorites)
        QVERIFY2(offered.contains(name), qPrintable(name + " not in " + offered.join('|')));

    // Told once, and only when a file was damaged: where it was set aside,
    // or that it could not be repaired, in which case it stays as it was.
    QCOMPARE(lines.filter(QRegularExpression("^notice [^t]")),
             QStringList{ damaged ? "notice QMWidgets::MMessageBox" : "notice none" });
    const QString told = lines.filter(QRegularExpression("^notice text ")).value(0);
    QCOMPARE(folder.entryList({ "Strumvale.conf.damaged-*" }).size(), damaged && !readOnlyFolder ? 1 : 0);
    if (readOnlyFolder) {
        QVERIFY2(told.contains("could not be repaired on disk: permission denied"), qPrintable(told));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Unread=@Variant("));
    } else if (damaged) {
        QVERIFY2(told.contains(".damaged-"), qPrintable(told));
    }
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--start") == 0 && i + 1 < argc)
            return start(argc, argv, argv[i + 1]);
        if (qstrcmp(argv[i], "--odd") == 0 && i + 1 < argc)
            return startOnOddPath(argc, argv, argv[i + 1]);
        if (qstrcmp(argv[i], "--messages") == 0)
            return startWithMessages(argc, argv);
        if (qstrcmp(argv[i], "--hostile") == 0 && i + 1 < argc)
            return startHostile(argc, argv, argv[i + 1]);
    }
    // Every start runs in a child process with a wait of its own that ends
    // a start held up. QtTest's limit on a whole test function, whose rows
    // add up to many starts, would only measure how busy the machine is.
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "3600000");
    QMWidgets::App app(argc, argv, organization, application);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_DamagedSettingsStart tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_DamagedSettingsStart.moc"
