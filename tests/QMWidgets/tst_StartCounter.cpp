/*
 * Checks that a first start is counted by one HTTP request, when that request is left out, and
 * when a second server is asked instead. Two loopback servers play the primary and the fallback;
 * they record the targets asked for and answer as their handler says. The App is a single object
 * shared by the tests, so init() puts back the stored flag, the marker file and the servers before
 * each test. The timing set on the App is not put back, which is why the test that measures the
 * App's own delay has to run first.
 */
#include "AppTestMain.h"
#include "LoopbackHttpServer.h"

#include <QMWidgets/App.h>
#include <QMWidgets/MakerAddresses.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

using QMWidgets::App;
namespace MakerAddresses = QMWidgets::MakerAddresses;

namespace {

// Compared as a whole, so path, query and application name must all match.
const QByteArray counterTarget = "/apps/appscontrol/appcounter.php?appname=strumvale";

// An empty file is enough to mark the build as independent. The path is relative, so it depends on
// the working directory, and init() removes the file again.
void makeIndependent()
{
    QDir().mkpath("Resources");
    QFile marker("Resources/independent");
    QVERIFY(marker.open(QIODevice::WriteOnly));
}

// Asks whether the key exists, since reading it with a default of false could not tell a missing
// key from a stored false.
bool initializedStored()
{
    return App::instance()->settings()->contains("Strumvale/Initialized");
}

} // namespace

class tst_StartCounter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // First, while the App still has its own delays.
    void firstIndependentStartCountsOnce();
    void storeBuildSendsNothing();
    void fallbackRule_data();
    void fallbackRule();
    void addressesAreTheMakersEncoded();

private:
    LoopbackHttpServer m_primary;
    LoopbackHttpServer m_fallback;
};

// Qt Test also runs this before each data row, so the handlers set in one row of fallbackRule()
// are gone in the next.
void tst_StartCounter::init()
{
    App::instance()->settings()->remove("Strumvale/Initialized");
    QFile::remove("Resources/independent");
    for (LoopbackHttpServer* server : { &m_primary, &m_fallback }) {
        QVERIFY(server->isListening());
        server->targets.clear();
        // A body that is not empty counts as an answer, so with this default the fallback stays
        // unasked.
        server->handler = [](const QByteArray&) {
            LoopbackHttpServer::Answer a;
            a.body = "1";
            return a;
        };
    }
    App::instance()->setStartCounterServers(m_primary.base(), m_fallback.base());
}

void tst_StartCounter::firstIndependentStartCountsOnce()
{
    App* app = App::instance();
    makeIndependent();
    QElapsedTimer clock;
    clock.start();
    app->startFirstRunCounter();
    // Stored before the request has run.
    QVERIFY(app->value("Initialized", false).toBool());
    // The event loop has not run since the call, so a request here would mean that the counter did
    // not wait.
    QVERIFY(m_primary.targets.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(m_primary.targets.size(), 1, 5000);
    const qint64 ms = clock.elapsed();
    // The bound fits a delay of one second, less the 5 percent by which a coarse Qt timer may fire
    // early.
    QVERIFY2(ms >= 950, qPrintable(QString::number(ms)));
    QCOMPARE(m_primary.targets.first(), counterTarget);
    // Gives a second request time to arrive before the count is checked again.
    QTest::qWait(100);
    QCOMPARE(m_primary.targets.size(), 1);
    QVERIFY(m_fallback.targets.isEmpty());

    // The next start sends nothing.
    app->setStartCounterTiming(50, 10000);
    app->startFirstRunCounter();
    // Six times the delay of 50 ms set above, long enough for a wrongly sent request to show.
    QTest::qWait(300);
    QCOMPARE(m_primary.targets.size(), 1);
    QVERIFY(m_fallback.targets.isEmpty());
    QVERIFY(app->value("Initialized", false).toBool());
}

void tst_StartCounter::storeBuildSendsNothing()
{
    App* app = App::instance();
    app->setStartCounterTiming(50, 10000);
    // init() has removed the marker file, and without it the App takes itself for a store build.
    QVERIFY(App::isStoreBuild());
    app->startFirstRunCounter();
    QVERIFY(!initializedStored());
    QTest::qWait(300);
    QVERIFY(m_primary.targets.isEmpty());
    QVERIFY(m_fallback.targets.isEmpty());
    // Still not stored after the wait: a store build does not use up the first start.
    QVERIFY(!initializedStored());
}

void tst_StartCounter::fallbackRule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("hang");
    QTest::addColumn<bool>("fallbackAsked");
    QTest::newRow("answer") << 200 << QByteArray("1") << false << false;
    QTest::newRow("answer with trailing NUL") << 200 << QByteArray("ok\0", 3) << false << false;
    QTest::newRow("empty answer") << 200 << QByteArray() << false << true;
    // This row and the next show that the body ends at its first NUL: \0abc counts as empty, while
    // ok\0 above counts as ok.
    QTest::newRow("NUL bytes only") << 200 << QByteArray("\0\0\0", 3) << false << true;
    QTest::newRow("NUL first") << 200 << QByteArray("\0abc", 4) << false << true;
    QTest::newRow("server error") << 500 << QByteArray("1") << false << true;
    QTest::newRow("no answer in time") << 200 << QByteArray("1") << true << true;
}

void tst_StartCounter::fallbackRule()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, hang);
    QFETCH(bool, fallbackAsked);
    // Status, body and hang are captured by copy, because the server is a member and keeps this
    // handler after the function has returned.
    m_primary.handler = [=](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.status = status;
        a.body = body;
        a.hang = hang;
        return a;
    };
    // The fallback never answers: it ends at the same limit as the first
    // request, so the start is not kept waiting for ever.
    m_fallback.handler = [](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.hang = true;
        return a;
    };
    App* app = App::instance();
    // No delay before the request, and a limit of 300 ms for an answer.
    app->setStartCounterTiming(0, 300);

    QElapsedTimer clock;
    clock.start();
    // Runs the request itself; returns once it and any fallback have ended.
    QVERIFY(QMetaObject::invokeMethod(app, "slotStartCount", Qt::DirectConnection));
    const qint64 ms = clock.elapsed();

    QCOMPARE(m_primary.targets, QList<QByteArray>{ counterTarget });
    QCOMPARE(m_fallback.targets, fallbackAsked ? QList<QByteArray>{ counterTarget } : QList<QByteArray>());
    // With both servers hanging, two limits of 300 ms run one after the other, so at least 550 ms
    // pass after 50 ms of tolerance. If the primary fails at once, just the fallback's limit runs,
    // and the bound is 250 ms.
    if (hang)
        QVERIFY2(ms >= 300 + 300 - 50 && ms < 5000, qPrintable(QString::number(ms)));
    else if (fallbackAsked)
        QVERIFY2(ms >= 300 - 50 && ms < 5000, qPrintable(QString::number(ms)));
}

void tst_StartCounter::addressesAreTheMakersEncoded()
{
    // Kept encoded: nothing of the addresses in plain sight.
    QVERIFY(!QByteArray(MakerAddresses::counterServerEncoded).contains("example"));
    QVERIFY(!QByteArray(MakerAddresses::counterFallbackServerEncoded).contains("example"));
    for (const QString& base : { App::serverBaseUrl(), App::fallbackServerBaseUrl() }) {
        const QUrl url(base);
        QCOMPARE(url.scheme(), QString("http"));
        // The leading dot in each ending asks for a host name in front of the domain; the bare
        // domain would fail.
        QVERIFY2(url.host().endsWith(".example.com") || url.host().endsWith(".example.net")
                     || url.host().endsWith(".example.org"),
                 qPrintable(base));
        // The request target starts with a slash, so a base with a path of its own would give a
        // different address.
        QVERIFY(url.path().isEmpty());
    }
    QVERIFY(App::serverBaseUrl() != App::fallbackServerBaseUrl());
}

STRUMVALE_APP_TEST_MAIN(tst_StartCounter)
#include "tst_StartCounter.moc"
