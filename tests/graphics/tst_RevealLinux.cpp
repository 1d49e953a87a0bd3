// Revealing a file through the desktop's file manager: the file manager
// gets the file's exact URI, and when it refuses, hangs or is missing the
// folder opens instead, without holding the caller for long.

#include "PrivateBus.h"
#include "UrlCatcher.h"

#include <graphics/Os.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <atomic>

// Plays the desktop's file manager, in a thread of its own as a separate
// program would be.
class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    enum Answer { Reply, Refuse, Hang };
    std::atomic<int> answer{Reply};

    QStringList shown() const
    {
        QMutexLocker lock(&m_mutex);
        return m_shown;
    }
    void forget()
    {
        QMutexLocker lock(&m_mutex);
        m_shown.clear();
    }

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        {
            QMutexLocker lock(&m_mutex);
            m_shown << uris;
        }
        if (answer == Refuse)
            sendErrorReply(QDBusError::Failed, "cannot show");
        else if (answer == Hang)
            setDelayedReply(true);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_shown;
};

class tst_RevealLinux : public QObject
{
    Q_OBJECT
private:
    PrivateBus m_bus;
    QString m_address;
    QThread m_thread;
    FakeFileManager* m_fileManager = nullptr;

    bool serve()
    {
        QDBusConnection connection = QDBusConnection::connectToBus(m_address, "file-manager");
        return connection.registerObject("/org/freedesktop/FileManager1", m_fileManager,
                                         QDBusConnection::ExportAllSlots)
            && connection.registerService("org.freedesktop.FileManager1");
    }

private slots:
    void initTestCase()
    {
        QString problem;
        m_address = m_bus.start(&problem);
        if (m_address.isEmpty())
            QSKIP(qPrintable(problem));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        m_fileManager = new FakeFileManager;
        m_fileManager->moveToThread(&m_thread);
        connect(&m_thread, &QThread::finished, m_fileManager, &QObject::deleteLater);
        m_thread.start();
        QVERIFY(serve());
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus("file-manager");
        m_thread.quit();
        m_thread.wait();
    }

    void init()
    {
        if (m_fileManager) {
            m_fileManager->forget();
            m_fileManager->answer = FakeFileManager::Reply;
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
        UrlCatcher catcher({"file"});
        QVERIFY(Os::revealInExplorer(path));
        const QStringList shown = m_fileManager->shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(QUrl(shown.first(), QUrl::StrictMode).toLocalFile(), file);
        QCOMPARE(catcher.urls, QList<QUrl>());
    }

    void folderOpensWhenFileManagerFails_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("present");
        QTest::newRow("refuses") << int(FakeFileManager::Refuse) << true;
        QTest::newRow("hangs") << int(FakeFileManager::Hang) << true;
        QTest::newRow("not running") << int(FakeFileManager::Reply) << false;
    }

    void folderOpensWhenFileManagerFails()
    {
        QFETCH(int, answer);
        QFETCH(bool, present);
        m_fileManager->answer = answer;
        QDBusConnection connection = QDBusConnection::connectToBus(m_address, "file-manager");
        if (!present)
            QVERIFY(connection.unregisterService("org.freedesktop.FileManager1"));
        UrlCatcher catcher({"file"});
        const QString folder = QDir::tempPath() + "/reveal/take #3";
        QElapsedTimer clock;
        clock.start();
        QVERIFY(Os::revealInExplorer(folder + "/a.png"));
        // The bus's own time-out is 25 s; the caller must be let go well
        // before that.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
        if (!present)
            QVERIFY(connection.registerService("org.freedesktop.FileManager1"));
    }
};

QTEST_MAIN(tst_RevealLinux)
#include "tst_RevealLinux.moc"
