/*
 * Drives SingleAppCheck, where the first start under a key listens and later starts find it and
 * pass it a message. Some tests hold both ends in this process; others run a helper program and
 * read its answers from its standard output. Messages reach a first instance in this process
 * through the event loop, so those tests wait on a signal spy instead of looking right after the
 * send. Keys are made anew for each test, and in the race for each round.
 */
#include <MTools/SingleAppCheck.h>

#include <QtTest>

#include <QLocalServer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSharedMemory>
#include <QStandardPaths>

#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

using MTools::SingleAppCheck;

namespace {

// Keys differ between runs and between tests, so that runs side by side
// and leftovers of earlier runs never meet.
QString uniqueKey(const char* name)
{
    return QStringLiteral("strumvale-test-%1-%2-%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
        .arg(QLatin1String(name));
}

// Whether a segment exists for the key, looked up without attaching (an
// attach and detach would itself remove an abandoned segment).
bool segmentExists(const QString& key)
{
    QSharedMemory probe;
    probe.setKey(key);
    // ftok needs the file named by the native key to exist and gives -1 when it is missing, which
    // counts as no segment. The 'Q' has to be the project id the segment was made with. Size 0 and
    // no create flag make shmget only look up.
    const key_t systemKey = ftok(QFile::encodeName(probe.nativeKey()).constData(), 'Q');
    return systemKey != -1 && shmget(systemKey, 0, 0) != -1;
}

// The caller owns the process, which may not be running yet on return. Only standard output is
// kept for reading; errors go straight to the test's own error output. Destroying a QProcess kills
// a helper that still runs, so a failed check does not leave it behind.
std::unique_ptr<QProcess> startHelper(const QStringList& arguments)
{
    auto helper = std::make_unique<QProcess>();
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper->start(QStringLiteral(SINGLE_APP_CHECK_HELPER), arguments);
    return helper;
}

// Takes one line without its line end. A line already buffered is returned at once, since an
// earlier read may have brought several. If the helper ends or stays silent, the result is
// whatever is there, possibly empty, and the caller's comparison fails.
QByteArray nextLine(QProcess& helper)
{
    QElapsedTimer clock;
    clock.start();
    while (!helper.canReadLine() && clock.elapsed() < 20000) {
        if (!helper.waitForReadyRead(20000 - int(clock.elapsed())))
            break;
    }
    return helper.readLine().trimmed();
}

} // namespace

class tst_SingleAppCheck : public QObject
{
    Q_OBJECT

private slots:
    void aloneItIsFirstAndSendsNothing();
    void secondInstanceDeliversItsMessage_data();
    void secondInstanceDeliversItsMessage();
    void cleanExitFreesTheKey();
    void otherProcessTalksToTheFirst();
    void firstInOtherProcessHearsThisOne();
    void crashedFirstDoesNotBlockTheNextStart();
    void simultaneousStartsHaveExactlyOneFirst();
    void startLockIsTheUsersOwn();
};

void tst_SingleAppCheck::aloneItIsFirstAndSendsNothing()
{
    SingleAppCheck check(uniqueKey("alone"));
    QVERIFY(!check.isRunning());
    QSignalSpy received(&check, &SingleAppCheck::messageAvailable);
    QVERIFY(!check.sendMessage(QStringLiteral("hello")));
    // Runs the event loop for a moment, so that a message delivered to the sender itself would be
    // counted.
    QTest::qWait(20);
    QCOMPARE(received.count(), 0);
}

void tst_SingleAppCheck::secondInstanceDeliversItsMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("received");
    QTest::newRow("plain") << "open file.txt" << "open file.txt";
    QTest::newRow("non-ascii") << QStringLiteral("Cd\u00e9 \u266d") << QStringLiteral("Cd\u00e9 \u266d");
    QTest::newRow("cut at NUL") << QString::fromUtf8("ab\0cd", 5) << "ab";
}

void tst_SingleAppCheck::secondInstanceDeliversItsMessage()
{
    QFETCH(QString, message);
    QFETCH(QString, received);
    const QString key = uniqueKey("pair");
    SingleAppCheck first(key);
    QVERIFY(!first.isRunning());
    QSignalSpy messages(&first, &SingleAppCheck::messageAvailable);

    SingleAppCheck second(key);
    QVERIFY(second.isRunning());
    QVERIFY(second.sendMessage(message));
    // The wait counts only signals that arrive while it runs, so delivery has to happen in this
    // event loop after sendMessage has returned.
    QVERIFY(messages.wait(5000));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().toString(), received);
}

void tst_SingleAppCheck::cleanExitFreesTheKey()
{
    const QString key = uniqueKey("exit");
    {
        // The inner scope ends the first instance, and its destructor has to take the segment away
        // before the next check.
        SingleAppCheck first(key);
        QVERIFY(!first.isRunning());
        QVERIFY(segmentExists(key));
    }
    QVERIFY(!segmentExists(key));
    SingleAppCheck next(key);
    QVERIFY(!next.isRunning());
}

void tst_SingleAppCheck::otherProcessTalksToTheFirst()
{
    const QString key = uniqueKey("cross");
    SingleAppCheck first(key);
    QVERIFY(!first.isRunning());
    QSignalSpy messages(&first, &SingleAppCheck::messageAvailable);

    auto second = startHelper({ key, QStringLiteral("send"), QStringLiteral("play A minor") });
    QVERIFY(messages.wait(10000));
    QCOMPARE(messages.first().first().toString(), QStringLiteral("play A minor"));
    QVERIFY(second->waitForFinished(10000));
    const QByteArray output = second->readAll();
    QCOMPARE(output, QByteArray("running=1\nsent=1\n"));
}

void tst_SingleAppCheck::firstInOtherProcessHearsThisOne()
{
    const QString key = uniqueKey("reverse");
    auto first = startHelper({ key, QStringLiteral("hold") });
    // Waiting for this line makes sure the helper holds the key before this process tries it;
    // otherwise this one could become the first.
    QCOMPARE(nextLine(*first), QByteArray("running=0"));

    SingleAppCheck second(key);
    QVERIFY(second.isRunning());
    QVERIFY(second.sendMessage(QStringLiteral("tune")));
    QCOMPARE(nextLine(*first), QByteArray("message=tune"));

    first->closeWriteChannel();
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitCode(), 0);
}

void tst_SingleAppCheck::crashedFirstDoesNotBlockTheNextStart()
{
    const QString key = uniqueKey("crash");
    auto crashed = startHelper({ key, QStringLiteral("hold") });
    QCOMPARE(nextLine(*crashed), QByteArray("running=0"));
    // A kill runs no destructors, and a System V segment outlives the processes attached to it.
    crashed->kill();
    QVERIFY(crashed->waitForFinished(10000));
    // The killed process left its segment and its socket behind.
    QVERIFY(segmentExists(key));
    QVERIFY(QFileInfo::exists(QDir(QDir::tempPath()).filePath(key)));

    SingleAppCheck next(key);
    QVERIFY(!next.isRunning());
    QSignalSpy messages(&next, &SingleAppCheck::messageAvailable);
    // Being first is not enough: the new instance must also be reachable although the old socket
    // file was still there when it started.
    auto second = startHelper({ key, QStringLiteral("send"), QStringLiteral("again") });
    QVERIFY(messages.wait(10000));
    QCOMPARE(messages.first().first().toString(), QStringLiteral("again"));
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->readAll(), QByteArray("running=1\nsent=1\n"));
}

void tst_SingleAppCheck::simultaneousStartsHaveExactlyOneFirst()
{
    for (int round = 0; round < 3; ++round) {
        const QString key = uniqueKey("race");
        std::vector<std::unique_ptr<QProcess>> helpers;
        for (int i = 0; i < 6; ++i)
            helpers.push_back(startHelper({ key, QStringLiteral("race") }));
        // All helpers are up before any gets its start time, and all get the same one, 100 ms
        // ahead, so that the time a process takes to launch does not spread out the attempts.
        for (auto& helper : helpers)
            QCOMPARE(nextLine(*helper), QByteArray("ready"));
        const QByteArray start = QByteArray::number(QDateTime::currentMSecsSinceEpoch() + 100) + '\n';
        for (auto& helper : helpers) {
            helper->write(start);
            QVERIFY(helper->waitForBytesWritten(5000));
        }
        int firsts = 0;
        int seconds = 0;
        for (auto& helper : helpers) {
            const QByteArray line = nextLine(*helper);
            if (line == "running=0")
                ++firsts;
            else if (line == "running=1")
                ++seconds;
        }
        // Inputs are closed only after all six answers have been asked for, so that the first is
        // not told to leave while another is still deciding.
        for (auto& helper : helpers) {
            helper->closeWriteChannel();
            QVERIFY(helper->waitForFinished(10000));
        }
        QCOMPARE(firsts, 1);
        QCOMPARE(seconds, 5);
        QVERIFY(!segmentExists(key));
    }
}

void tst_SingleAppCheck::startLockIsTheUsersOwn()
{
    // Not in the shared temporary folder, where another local user could
    // make the file under its predictable name before the program starts.
    const QString key = uniqueKey("lock");
    const QFileInfo lock(SingleAppCheck::startLockFile(key));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QVERIFY(!runtime.isEmpty());
    QCOMPARE(lock.absolutePath(), QFileInfo(runtime).absoluteFilePath());
    QVERIFY(lock.absolutePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
    // Mode 0700 passes and 0750 fails on the group read bit; execute bits are not looked at.
    QCOMPARE(QFileInfo(runtime).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup
                                                 | QFile::WriteGroup),
             QFile::Permissions());
    // One lock per program, and a start leaves none behind.
    QVERIFY(SingleAppCheck::startLockFile(uniqueKey("other")) != lock.absoluteFilePath());
    {
        SingleAppCheck first(key);
        QVERIFY(!first.isRunning());
    }
    // QFileInfo remembers what it has looked up, so nothing may ask lock about existence before
    // this point.
    QVERIFY(!lock.exists());
}

QTEST_GUILESS_MAIN(tst_SingleAppCheck)
#include "tst_SingleAppCheck.moc"
