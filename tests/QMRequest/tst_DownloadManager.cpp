/*
 * Drives DownloadManager against a loopback HTTP server and counts its done and error signals with
 * spies. A request must end in exactly one of the two: done with the URL and body, or error for a
 * failing status or an abort. The spies are connected before get() so that no signal is missed.
 */
#include "LoopbackHttpServer.h"

#include <QMRequest/DownloadManager.h>

#include <QSignalSpy>
#include <QtTest>

using QMRequest::DownloadManager;

class tst_DownloadManager : public QObject
{
    Q_OBJECT
private slots:
    void doneCarriesUrlAndBody();
    void errorStatusGivesError();
    void abortEndsTheReplyOnce();
};

void tst_DownloadManager::doneCarriesUrlAndBody()
{
    LoopbackHttpServer server;
    DownloadManager manager;
    QSignalSpy done(&manager, &DownloadManager::done);
    QSignalSpy error(&manager, &DownloadManager::error);
    const QUrl url(server.url("/chords?set=open"));
    manager.get(url);
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toUrl(), url);
    QCOMPARE(done.at(0).at(1).toByteArray(), QByteArray("OK"));
    QCOMPARE(error.count(), 0);
}

void tst_DownloadManager::errorStatusGivesError()
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.status = 404;
        a.body = "not here";
        return a;
    };
    DownloadManager manager;
    QSignalSpy done(&manager, &DownloadManager::done);
    QSignalSpy error(&manager, &DownloadManager::error);
    manager.get(QUrl(server.url("/gone")));
    // The 404 carries a body, yet it must come out through error and leave done silent.
    QTRY_COMPARE(error.count(), 1);
    QCOMPARE(done.count(), 0);
}

void tst_DownloadManager::abortEndsTheReplyOnce()
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray&) {
        LoopbackHttpServer::Answer a;
        a.hang = true;
        return a;
    };
    DownloadManager manager;
    QSignalSpy done(&manager, &DownloadManager::done);
    QSignalSpy error(&manager, &DownloadManager::error);
    manager.slotAbort(); // nothing in flight
    QCOMPARE(error.count(), 0);

    manager.get(QUrl(server.url("/hang")));
    // Waiting until the server has seen the target makes sure the abort hits a request that is
    // really in flight.
    QTRY_COMPARE(server.targets.size(), 1);
    // The abort reports at once, through the error path.
    manager.slotAbort();
    // QCOMPARE does not wait, so the error must be emitted inside slotAbort() itself.
    QCOMPARE(error.count(), 1);
    manager.slotAbort();
    // Deleting the aborted reply must be the only thing left to happen to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Running the event loop a little longer gives a late second signal the chance to show up in
    // the counts.
    QTest::qWait(50);
    QCOMPARE(error.count(), 1);
    QCOMPARE(done.count(), 0);
}

QTEST_GUILESS_MAIN(tst_DownloadManager)
#include "tst_DownloadManager.moc"
