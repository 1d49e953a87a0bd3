// Starts of the program's window on settings files that Qt's reader or the
// window could not live with. Each start runs in a process of its own (this
// program, started again with the name of the case), since a start is what
// is tried and a bad one ends the process.

#include "DamagedSettings.h"
#include "ModalDriver.h"
#include "NoAccessOverride.h"

#include "MainPage.h"

#include <QMWidgets/App.h>

#include <QLabel>
#include <QMenu>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTextStream>
#include <QtTest>

#include <cstdio>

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
    QPointer<QTimer> driver = whenModal([&notice, &noticeText](QWidget* modal) {
        notice = modal->metaObject()->className();
        for (QLabel* label : modal->findChildren<QLabel*>())
            noticeText += label->text().simplified();
        modal->close();
    }, nullptr, 2000);
    MainPage window;
    window.show();
    app.setMainWidget(&window);
    if (!QTest::qWaitForWindowExposed(&window)) {
        out << "window never shown\n";
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    while (driver && clock.elapsed() < 4000)
        QTest::qWait(10);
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

} // namespace

class tst_DamagedSettingsStart : public QObject
{
    Q_OBJECT
private slots:
    void startOpensTheWindowWithEveryFavorite_data();
    void startOpensTheWindowWithEveryFavorite();
};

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
    const bool finished = child.waitForFinished(120000);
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
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--start") == 0)
            return start(argc, argv, argv[i + 1]);
    }
    QMWidgets::App app(argc, argv, organization, application);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_DamagedSettingsStart tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_DamagedSettingsStart.moc"
