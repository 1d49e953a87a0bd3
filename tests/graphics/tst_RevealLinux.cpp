// Revealing a file through the desktop's file manager: the file manager
// gets the file's exact URI, and when it refuses, hangs or is missing the
// folder opens instead, without holding the caller for long.

#include "PrivateBus.h"
#include "UrlCatcher.h"

#include <graphics/Os.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

// The test program also plays the desktop's file manager, in a process of
// its own as the real one is: it prints every URI it is asked to show and
// then answers as STRUMVALE_FAKE_FILE_MANAGER says (reply, refuse, hang).
const char RoleVariable[] = "STRUMVALE_FAKE_FILE_MANAGER";

class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit FakeFileManager(const QByteArray& answer)
        : m_answer(answer)
    {
    }

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        QTextStream out(stdout);
        for (const QString& uri : uris)
            out << uri << '\n';
        out.flush();
        if (m_answer == "refuse")
            sendErrorReply(QDBusError::Failed, "cannot show");
        else if (m_answer == "hang")
            setDelayedReply(true);
    }

private:
    QByteArray m_answer;
};

int playFileManager(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakeFileManager fileManager(qgetenv(RoleVariable));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/FileManager1", &fileManager, QDBusConnection::ExportAllSlots)
        || !bus.registerService("org.freedesktop.FileManager1"))
        return 1;
    return app.exec();
}

class tst_RevealLinux : public QObject
{
    Q_OBJECT
private:
    PrivateBus m_bus;
    QString m_address;
    QProcess m_fileManager;

    void startFileManager(const QString& answer)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(RoleVariable, answer);
        m_fileManager.setProcessEnvironment(environment);
        m_fileManager.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(m_fileManager.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.FileManager1"), 30000);
    }

    QStringList shown()
    {
        // The wait for the answer may have read the output already.
        if (m_fileManager.bytesAvailable() == 0)
            m_fileManager.waitForReadyRead(5000);
        return QString::fromUtf8(m_fileManager.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QString problem;
        m_address = m_bus.start(&problem);
        if (m_address.isEmpty())
            QSKIP(qPrintable(problem));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }

    void cleanup()
    {
        if (m_fileManager.state() != QProcess::NotRunning) {
            m_fileManager.kill();
            m_fileManager.waitForFinished(10000);
        }
    }

    void fileManagerShowsExactFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file");
        const QString base = QDir::tempPath() + "/reveal";
        QTest::newRow("plain") << base + "/shots/a.png" << base + "/shots/a.png";
        QTest::newRow("doubled slashes") << base + "//shots//a.png" << base + "/shots/a.png";
        // One pass over the path: a run of three slashes leaves two.
        QTest::newRow("tripled slashes") << base + "///a.png" << base + "//a.png";
        QTest::newRow("hash, question mark, percent")
            << base + "/take #2?/100%25 a.png" << base + "/take #2?/100%25 a.png";
        QTest::newRow("relative") << "shots/a.png" << QDir::currentPath() + "/shots/a.png";
    }

    void fileManagerShowsExactFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, file);
        startFileManager("reply");
        UrlCatcher catcher({"file"});
        QVERIFY(Os::revealInExplorer(path));
        const QStringList uris = shown();
        QCOMPARE(uris.size(), 1);
        QCOMPARE(QUrl(uris.first(), QUrl::StrictMode).toLocalFile(), file);
        QCOMPARE(catcher.urls, QList<QUrl>());
    }

    void folderOpensWhenFileManagerFails_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("refuses") << "refuse";
        QTest::newRow("hangs") << "hang";
        QTest::newRow("not running") << "";
    }

    void folderOpensWhenFileManagerFails()
    {
        QFETCH(QString, answer);
        if (!answer.isEmpty())
            startFileManager(answer);
        UrlCatcher catcher({"file"});
        const QString folder = QDir::tempPath() + "/reveal/take #3";
        QElapsedTimer clock;
        clock.start();
        QVERIFY(Os::revealInExplorer(folder + "/a.png"));
        // The bus's own time-out is 25 s; the caller must be let go well
        // before that.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
        if (!answer.isEmpty())
            QCOMPARE(shown().size(), 1);
    }

    // A file manager that takes the call and never answers holds the caller
    // three seconds and no more, every time, also while the machine is busy.
    void neverAnsweringFileManagerLetsGoInTime()
    {
        startFileManager("hang");
        std::atomic<bool> busy { true };
        std::vector<std::thread> load;
        for (int i = 0; i < 2; ++i) {
            load.emplace_back([&busy] {
                volatile quint64 spin = 0;
                while (busy.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
        }
        QStringList times;
        qint64 longest = 0;
        const QString folder = QDir::tempPath() + "/reveal/hanging";
        for (int run = 0; run < 20; ++run) {
            UrlCatcher catcher({ "file" });
            QElapsedTimer clock;
            clock.start();
            const bool shownOrOpened = Os::revealInExplorer(folder + "/a.png");
            const qint64 took = clock.elapsed();
            times << QString::number(took);
            longest = qMax(longest, took);
            if (!shownOrOpened || catcher.urls != QList<QUrl>{ QUrl::fromLocalFile(folder) })
                times << "(folder not opened)";
        }
        busy = false;
        for (std::thread& thread : load)
            thread.join();
        qInfo("Returned after (ms): %s", qPrintable(times.join(' ')));
        QVERIFY2(longest < 3500 && !times.join(' ').contains("not"), qPrintable(times.join(' ')));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(RoleVariable))
        return playFileManager(argc, argv);
    QApplication app(argc, argv);
    tst_RevealLinux test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RevealLinux.moc"
