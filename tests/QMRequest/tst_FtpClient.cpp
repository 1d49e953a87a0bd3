/*
 * Exercises an FTP client object without contacting a server. Direct calls are compared with the
 * fixed results they return, and two slots are invoked by name to play the part of transfer
 * events, with signal spies recording what the client emits. The progress test takes its numbers
 * from data rows. Each test builds its own client, so no state passes from one to the next.
 */
#include <QMRequest/FtpClient.h>

#include <QtTest>

#include <climits>

using QMRequest::FtpClient;

class tst_FtpClient : public QObject
{
    Q_OBJECT

private slots:
    void placeholdersReportFixedResults();
    void progress_data();
    void progress();
    void doneEndsTheLoopAndSignals();
};

void tst_FtpClient::placeholdersReportFixedResults()
{
    // The stack client has the test object as parent. It is destroyed first, on return, and takes
    // itself off the parent's child list, so it is not deleted twice.
    FtpClient client(this);
    QCOMPARE(client.parent(), this);
    QVERIFY(client.connectToHost(QStringLiteral("ftp.example.net"), 21));
    QVERIFY(client.login(QStringLiteral("ftpuser"), QStringLiteral("secret")));
    QVERIFY(!client.cd(QStringLiteral("/pub")));
    QVERIFY(!client.put(QByteArray("data"), QStringLiteral("file.txt")));
    QByteArray data;
    QVERIFY(!client.get(QStringLiteral("file.txt"), data));
    QStringList entries;
    QVERIFY(!client.list(QStringLiteral("/"), entries));
    QVERIFY(!client.rename(QStringLiteral("a"), QStringLiteral("b")));
    client.setPassive(true);
    QCOMPARE(client.pendingCommands(), 0);
    // Both containers were handed to calls that returned false, which must leave them unfilled.
    QVERIFY(data.isEmpty());
    QVERIFY(entries.isEmpty());
}

void tst_FtpClient::progress_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("percent");

    QTest::newRow("50 of 200") << qint64(50) << qint64(200) << 50 << 25;
    // 1 * 100 / 3 is 33.33, expected as 33.
    QTest::newRow("1 of 3 truncates") << qint64(1) << qint64(3) << 1 << 33;
    QTest::newRow("all") << qint64(200) << qint64(200) << 200 << 100;
    // A server that does not tell the size gives 0 or -1 as the total.
    QTest::newRow("unknown total 0") << qint64(1234) << qint64(0) << 1234 << 0;
    QTest::newRow("unknown total -1") << qint64(10) << qint64(-1) << 10 << 0;
    // 5000000000 does not fit an int, so the count is expected to stop at INT_MAX, while the
    // percentage still comes from the full values: 5000000000 of 10000000000 is 50.
    QTest::newRow("past 2 GiB") << qint64(5000000000) << qint64(10000000000) << INT_MAX << 50;
}

void tst_FtpClient::progress()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, progress);
    QFETCH(int, percent);
    FtpClient client(this);
    QSignalSpy counts(&client, &FtpClient::progress);
    QSignalSpy percents(&client, &FtpClient::progressPercent);
    // Must be registered before the slot runs. The test fails if this exact text, double spaces
    // included, is not logged.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("ProgressDone= %1 ; ProgressTotal= %2 ;  %3 %")
                                                    .arg(done).arg(total).arg(percent)));
    // invokeMethod returns false if no slot matches this name and these argument types. In the
    // same thread it calls directly, so the spies can be read on the next line.
    QVERIFY(QMetaObject::invokeMethod(&client, "slotReadProgress", Q_ARG(qint64, done), Q_ARG(qint64, total)));
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.first().first().toInt(), progress);
    QCOMPARE(percents.count(), 1);
    QCOMPARE(percents.first().first().toInt(), percent);
}

void tst_FtpClient::doneEndsTheLoopAndSignals()
{
    FtpClient client(this);
    QSignalSpy done(&client, &FtpClient::done);
    QVERIFY(QMetaObject::invokeMethod(&client, "slotDone", Q_ARG(bool, true)));
    QVERIFY(QMetaObject::invokeMethod(&client, "slotDone", Q_ARG(bool, false)));
    QCOMPARE(done.count(), 2);
    QCOMPARE(done.at(0).first().toBool(), true);
    QCOMPARE(done.at(1).first().toBool(), false);
}

QTEST_GUILESS_MAIN(tst_FtpClient)
#include "tst_FtpClient.moc"
