/*
 * Tests Downloader, whose download() blocks its caller while an event loop keeps running and then
 * returns the body, or an empty array on failure. Most tests set a handler on a loopback server,
 * make the call and compare both the result and the targets the server saw. Because timers still
 * fire during the call, tests use them to abort it or to call the same object again. Others cover
 * the progress arithmetic, saving to a file, redirects, the time limit and the size limit.
 */
#include "FullDevice.h"
#include "LoopbackHttpServer.h"

#include <QMRequest/DownloadManager.h>
#include <QMRequest/Downloader.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSslSocket>
#include <QtTest>

#include <memory>

using QMRequest::Downloader;

// QVariant must know the type before an Answer can be a test data column, as
// misbehavingServerEndsEmpty needs. The macro has to stand at global scope.
Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)

namespace {

// Reaches the progress arithmetic without a network.
class ProbeDownloader : public Downloader
{
public:
    using Downloader::slotProgress;
};

// The marker keeps a file that cannot be opened apart from an empty one, so a test can tell
// "nothing was created" from "an empty body was saved".
QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// The QFile closes when it goes out of scope, so the content is written out before the caller
// starts its download.
void writeFile(const QString& name, const QByteArray& content)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class tst_Downloader : public QObject
{
    Q_OBJECT
private slots:
    void fetchesBody_data();
    void fetchesBody();
    void httpsIsRequestedAsIs();
    void failuresGiveEmpty();
    void callDuringRequestReturnsAtOnce();
    void abortAfterDelay();
    void progressPercent_data();
    void progressPercent();
    void progressOverRealTransfer_data();
    void progressOverRealTransfer();
    void downloadToFile_data();
    void downloadToFile();
    void misbehavingServerEndsEmpty_data();
    void misbehavingServerEndsEmpty();
    void bodyUpToTheLimitArrives_data();
    void bodyUpToTheLimitArrives();
    void bodyIsAskedForUncompressed();
};

void tst_Downloader::fetchesBody_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("http") << "http://";
    QTest::newRow("scheme in capitals") << "HTTP://";
    QTest::newRow("scheme in mixed case") << "Http://";
    QTest::newRow("no scheme") << "";
}

void tst_Downloader::fetchesBody()
{
    QFETCH(QString, prefix);
    LoopbackHttpServer server;
    QVERIFY(server.isListening());
    server.handler = [](const QByteArray& target) {
        LoopbackHttpServer::Answer a;
        a.body = "chord:" + target;
        return a;
    };

    Downloader d;
    // A fresh object counts as not finished; the state turns true only once a request has ended,
    // whether well or badly.
    QVERIFY(!d.isFinished());
    const QString url = prefix + QString("127.0.0.1:%1/song?key=G").arg(server.port());
    QCOMPARE(d.download(url), QByteArray("chord:/song?key=G"));
    QVERIFY(d.isFinished());
    // Exactly one request with its query intact, whichever form of scheme the row put in front.
    QCOMPARE(server.targets, QList<QByteArray>{ "/song?key=G" });

    // The same object serves the next request.
    QCOMPARE(d.download(server.url("/two")), QByteArray("chord:/two"));
}

void tst_Downloader::httpsIsRequestedAsIs()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS support in this Qt build");
    LoopbackHttpServer server;
    Downloader d;
    // The plain server refuses the handshake; what matters is that the
    // request went to it over TLS instead of to a host named "https".
    QCOMPARE(d.download(QString("https://127.0.0.1:%1/x").arg(server.port())), QByteArray());
    // The server counts a connection that does not open with HTTP, which is how the TLS attempt
    // shows up. The second call, with the scheme in capitals, must raise the count to 2.
    QCOMPARE(server.nonHttpConnections, 1);
    QVERIFY(server.targets.isEmpty());
    QCOMPARE(d.download(QString("HTTPS://127.0.0.1:%1/x").arg(server.port())), QByteArray());
    QCOMPARE(server.nonHttpConnections, 2);
}

void tst_Downloader::failuresGiveEmpty()
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray& target) {
        LoopbackHttpServer::Answer a;
        a.body = "body of " + target;
        if (target == "/missing")
            a.status = 404;
        else if (target == "/broken")
            a.status = 500;
        return a;
    };
    Downloader d;
    QCOMPARE(d.download(server.url("/ok")), QByteArray("body of /ok"));
    // Each failure returns empty, never the body of the request before.
    QCOMPARE(d.download(server.url("/missing")), QByteArray());
    QVERIFY(d.isFinished());
    // A good answer in between gives the object a body again, so the /broken check would notice a
    // stale one.
    QCOMPARE(d.download(server.url("/ok")), QByteArray("body of /ok"));
    QCOMPARE(d.download(server.url("/broken")), QByteArray());

    // The port comes from a server that is destroyed at the end of the block, so the connection
    // attempt that follows finds nobody listening.
    quint16 closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    QCOMPARE(d.download(QString("127.0.0.1:%1/ok").arg(closedPort)), QByteArray());
    QVERIFY(d.isFinished());
}

void tst_Downloader::callDuringRequestReturnsAtOnce()
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray& target) {
        LoopbackHttpServer::Answer a;
        a.body = target;
        a.delayMs = target == "/slow" ? 300 : 0;
        return a;
    };
    Downloader d;
    bool ran = false;
    bool finishedDuring = true;
    QByteArray inner = "unset";
    qint64 innerMs = -1;
    // Fires 50 ms into the outer download, which the server holds for 300 ms, so the lambda runs
    // inside that call's event loop. Both inner calls must return without starting a request or
    // touching a file.
    QTimer::singleShot(50, &d, [&] {
        ran = true;
        finishedDuring = d.isFinished();
        QElapsedTimer clock;
        clock.start();
        inner = d.download(server.url("/other"));
        d.downloadToFile(server.url("/other"), "busy.txt");
        innerMs = clock.elapsed();
    });
    QCOMPARE(d.download(server.url("/slow")), QByteArray("/slow"));
    QVERIFY(ran);
    QVERIFY(!finishedDuring);
    QCOMPARE(inner, QByteArray());
    // The bound lies well below the 300 ms delay, so an inner call that waited for the outer one
    // would fail here.
    QVERIFY2(innerMs < 100, qPrintable(QString::number(innerMs)));
    QVERIFY(!QFile::exists("busy.txt"));
    // Only the outer target reached the server; /other was never asked for.
    QCOMPARE(server.targets, QList<QByteArray>{ "/slow" });
}

void tst_Downloader::abortAfterDelay()
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray& target) {
        LoopbackHttpServer::Answer a;
        a.body = "late";
        a.hang = target == "/hang";
        return a;
    };
    Downloader d;
    d.slotAbort(); // nothing in flight: nothing happens
    QVERIFY(!d.isFinished());

    QElapsedTimer clock;
    clock.start();
    // The abort has to come from a timer because download() does not return while the server
    // hangs.
    QTimer::singleShot(200, &d, &Downloader::slotAbort);
    QCOMPARE(d.download(server.url("/hang")), QByteArray());
    const qint64 ms = clock.elapsed();
    // The lower bound leaves slack for a timer that fires slightly early. The upper one shows that
    // the abort, and not some longer limit, ended the call.
    QVERIFY2(ms >= 150 && ms < 5000, qPrintable(QString::number(ms)));
    QVERIFY(d.isFinished());
    // Aborting after the end must change nothing; the next download proves it.
    d.slotAbort();

    // Nothing of the aborted request is left to disturb the next one.
    QCOMPARE(d.download(server.url("/ok")), QByteArray("late"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_Downloader::progressPercent_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("half") << qint64(50) << qint64(100) << 50;
    // 2 of 3 bytes is 66.67 percent, which is cut to 66 and not rounded to 67.
    QTest::newRow("truncated") << qint64(2) << qint64(3) << 66;
    QTest::newRow("complete") << qint64(4096) << qint64(4096) << 100;
    // 3000000000 does not fit a 32-bit int, so the percentage must be computed in 64 bits.
    QTest::newRow("beyond 2 GiB") << qint64(3000000000) << qint64(6000000000) << 50;
    // Qt reports a total of -1 when the size is unknown. This row and the zero totals must give 0
    // percent instead of a negative value or a division by zero.
    QTest::newRow("unknown total") << qint64(5000) << qint64(-1) << 0;
    QTest::newRow("zero total") << qint64(7) << qint64(0) << 0;
    QTest::newRow("nothing yet") << qint64(0) << qint64(0) << 0;
}

void tst_Downloader::progressPercent()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    ProbeDownloader d;
    QSignalSpy bytes(&d, &Downloader::progress);
    QSignalSpy percents(&d, &Downloader::progressPercent);
    // Called directly, the slot must emit both signals before it returns, once each.
    d.slotProgress(done, total);
    QCOMPARE(percents.count(), 1);
    QCOMPARE(percents.at(0).at(0).toInt(), percent);
    QCOMPARE(bytes.count(), 1);
    // The byte signal is read as an int, so its value is compared only where the count fits; the
    // 3000000000 row checks the percentage alone.
    if (done <= INT_MAX)
        QCOMPARE(bytes.at(0).at(0).toInt(), int(done));
}

void tst_Downloader::progressOverRealTransfer_data()
{
    QTest::addColumn<bool>("withLength");
    QTest::newRow("size known") << true;
    QTest::newRow("size unknown") << false;
}

void tst_Downloader::progressOverRealTransfer()
{
    QFETCH(bool, withLength);
    const QByteArray body(300000, 'x');
    LoopbackHttpServer server;
    server.handler = [&](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.body = body;
        a.withLength = withLength;
        return a;
    };
    Downloader d;
    QSignalSpy bytes(&d, &Downloader::progress);
    QSignalSpy percents(&d, &Downloader::progressPercent);
    QCOMPARE(d.download(server.url("/big")).size(), body.size());
    QVERIFY(!percents.isEmpty());
    // Percentages may repeat but never fall or pass 100. Starting from 0 also rules out a negative
    // first value.
    int last = 0;
    for (const QList<QVariant>& args : percents) {
        const int p = args.at(0).toInt();
        QVERIFY2(p >= last && p <= 100, qPrintable(QString::number(p)));
        last = p;
    }
    // Without a length there is no total to reach, so 100 is required only when the size is known.
    // The byte count must end at the full body either way.
    if (withLength)
        QCOMPARE(last, 100);
    QCOMPARE(bytes.last().at(0).toInt(), body.size());
}

void tst_Downloader::downloadToFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // A room of -1 means no limit on writing; 0 or more is the number of bytes that FullDevice is
    // given. "tab body" has 8 bytes, so a room of 3 stops it partway.
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("problem");
    const QByteArray absent = "<absent>";
    const QString failed = "the download failed";
    QTest::newRow("new file") << "/tab" << absent << QByteArray("tab body") << -1 << QString();
    QTest::newRow("replaces old content") << "/tab" << QByteArray("old old old old") << QByteArray("tab body") << -1
                                          << QString();
    QTest::newRow("empty body") << "/empty" << QByteArray("old") << QByteArray() << -1 << QString();
    QTest::newRow("failure keeps old file") << "/missing" << QByteArray("old") << QByteArray("old") << -1 << failed;
    QTest::newRow("failure creates nothing") << "/missing" << absent << absent << -1 << failed;
    QTest::newRow("abort keeps old file") << "/hang" << QByteArray("old") << QByteArray("old") << -1 << failed;
    // A full disk: the body arrives but cannot all be written.
    QTest::newRow("full device keeps old file") << "/tab" << QByteArray("old") << QByteArray("old") << 3
                                                << "the file would be larger than allowed";
    QTest::newRow("full device creates nothing") << "/tab" << absent << absent << 0
                                                 << "the file would be larger than allowed";
}

void tst_Downloader::downloadToFile()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, room);
    QFETCH(QString, problem);
    LoopbackHttpServer server;
    server.handler = [](const QByteArray& target) {
        LoopbackHttpServer::Answer a;
        a.body = target == "/tab" ? "tab body" : "";
        a.status = target == "/missing" ? 404 : 200;
        a.hang = target == "/hang";
        return a;
    };
    const QString name = "download.txt";
    QFile::remove(name);
    // A row whose "before" is the marker starts with no file at all; the remove above clears what
    // an earlier row left.
    if (before != "<absent>")
        writeFile(name, before);

    Downloader d;
    // Ends the /hang row, which would otherwise wait for the time limit. The timer is bound to d,
    // so it cannot fire after d is gone.
    QTimer::singleShot(500, &d, &Downloader::slotAbort);
    QString reason;
    {
        // The limit holds only inside this block. It is lifted before the checks, so that they run
        // under normal conditions.
        std::unique_ptr<FullDevice> full;
        if (room >= 0)
            full = std::make_unique<FullDevice>(rlim_t(room));
        reason = d.downloadToFile(server.url(path), name);
    }
    QVERIFY(d.isFinished());
    QCOMPARE(readFile(name), after);
    QCOMPARE(reason, problem);
    // No partial file may stay behind under a hidden name next to the target. QDir::Hidden is
    // needed because names with a leading dot are otherwise left out.
    QCOMPARE(QDir::current().entryList({ ".download.txt*" }, QDir::Files | QDir::Hidden), QStringList());
}

void tst_Downloader::misbehavingServerEndsEmpty_data()
{
    QTest::addColumn<LoopbackHttpServer::Answer>("answer");
    LoopbackHttpServer::Answer stalled;
    stalled.hang = true;
    LoopbackHttpServer::Answer endless;
    endless.endless = true;
    LoopbackHttpServer::Answer endlessAfterBody;
    endlessAfterBody.body = QByteArray(1000, 'y');
    endlessAfterBody.endless = true;
    // Announces a gigabyte, sends a little and then nothing more.
    LoopbackHttpServer::Answer hugeLength;
    hugeLength.withLength = false;
    // The length is written by hand because it must disagree with the body: 1073741824 bytes
    // announced, 8 sent.
    hugeLength.headers = "Content-Length: 1073741824\r\n";
    hugeLength.body = "a little";
    LoopbackHttpServer::Answer moved;
    moved.status = 301;
    moved.body = "moved page";
    moved.headers = "Location: /elsewhere\r\n";
    LoopbackHttpServer::Answer found = moved;
    found.status = 302;
    LoopbackHttpServer::Answer serverError;
    serverError.status = 500;
    serverError.body = "error page";
    QTest::newRow("stalled") << stalled;
    QTest::newRow("endless body") << endless;
    QTest::newRow("endless body after a page") << endlessAfterBody;
    QTest::newRow("gigabyte announced") << hugeLength;
    QTest::newRow("301") << moved;
    QTest::newRow("302") << found;
    QTest::newRow("500") << serverError;
}

void tst_Downloader::misbehavingServerEndsEmpty()
{
    QFETCH(LoopbackHttpServer::Answer, answer);
    LoopbackHttpServer server;
    // Only /page gets the row's answer. A redirect that was followed would land on another target
    // and return "followed", failing both the empty result and the list of targets.
    server.handler = [answer](const QByteArray& target) {
        LoopbackHttpServer::Answer a = answer;
        if (target != "/page") {
            a = LoopbackHttpServer::Answer();
            a.body = "followed";
        }
        return a;
    };
    Downloader d;
    // Must be set before the call. It ends the answers that never complete, well inside the 10
    // second bound checked below.
    d.setTimeout(1500);
    // A timer of the window's keeps firing while the request runs.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(d.download(server.url("/page")), QByteArray());
    const qint64 ms = clock.elapsed();
    QVERIFY2(ms < 10000, qPrintable(QString::number(ms)));
    QVERIFY(d.isFinished());
    QCOMPARE(server.targets, QList<QByteArray>{ "/page" });
    // The timer ticks every 20 ms, so a request that took 40 ms or more must have let it fire at
    // least once. A faster one may end before the first tick.
    QVERIFY(ticks > 0 || ms < 40);
    tick.stop();
    // The downloader is free for the next request. The short limit was for
    // the misbehaving answer; a loaded machine may take longer than that to
    // serve even a plain one.
    d.setTimeout(10000);
    server.handler = [](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.body = "fine";
        return a;
    };
    QCOMPARE(d.download(server.url("/again")), QByteArray("fine"));
}

void tst_Downloader::bodyUpToTheLimitArrives_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("withLength");
    QTest::addColumn<bool>("arrives");
    // The limit is inclusive: 100000 bytes arrive, 100001 do not. The rows without a length matter
    // because the excess then cannot be known from the headers, only from the bytes received.
    QTest::newRow("at the limit") << 100000 << true << true;
    QTest::newRow("at the limit, no length") << 100000 << false << true;
    QTest::newRow("one byte over") << 100001 << true << false;
    QTest::newRow("one byte over, no length") << 100001 << false << false;
}

void tst_Downloader::bodyUpToTheLimitArrives()
{
    QFETCH(int, size);
    QFETCH(bool, withLength);
    QFETCH(bool, arrives);
    LoopbackHttpServer server;
    const QByteArray body(size, 'b');
    server.handler = [&](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.body = body;
        a.withLength = withLength;
        return a;
    };
    Downloader d;
    // Lowers the limit on the manager this downloader owns or uses, before the request starts. A
    // body over it must come back empty, not cut to 100000 bytes.
    d.downloadManager()->setMaximumBodySize(100000);
    QCOMPARE(d.download(server.url("/body")), arrives ? body : QByteArray());

    // The limit the program runs with holds every page it asks for.
    QVERIFY(Downloader().downloadManager()->maximumBodySize() >= 1024 * 1024);
    // A fresh downloader must have a time limit, or a stalled server could block the caller for
    // good.
    QVERIFY(Downloader().timeout() > 0);
}

void tst_Downloader::bodyIsAskedForUncompressed()
{
    LoopbackHttpServer server;
    Downloader d;
    QCOMPARE(d.download(server.url("/page")), QByteArray("OK"));
    QCOMPARE(server.heads.size(), 1);
    // Splitting at the newline leaves a carriage return on each line, which trimmed() removes
    // below. Header names are case-insensitive, hence the lowered copy; "accept-encoding:" is 16
    // characters long, so mid(16) starts at the value.
    const QList<QByteArray> lines = server.heads.first().split('\n');
    QStringList encodings;
    for (const QByteArray& line : lines) {
        if (line.toLower().startsWith("accept-encoding:"))
            encodings << QString::fromLatin1(line.mid(16).trimmed());
    }
    // Comparing the whole list also fails on a second Accept-Encoding header, not just on a wrong
    // value.
    QCOMPARE(encodings, QStringList{ "identity" });
}

// Gives the tests a QCoreApplication without a GUI, which is enough for the event loop that timers
// and network replies need.
QTEST_GUILESS_MAIN(tst_Downloader)
#include "tst_Downloader.moc"
