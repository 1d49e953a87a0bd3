/*
 * Covers loading a library by path while the program runs, and the reason for doing so: the
 * application binary must not name the sound and network libraries itself. The tests go from the
 * order of the search paths, through paths that cannot be loaded, to the real network module
 * fetching from a loopback server. The last one runs readelf on the built application and looks at
 * the libraries it asks for. The paths of module and application come in as string literal macros,
 * so both must be built before this test runs.
 */
#include "LoopbackHttpServer.h"

#include <QMWidgets/LateModule.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using QMWidgets::LateModule;

// Loading the parts of the program that wait until after its first frame,
// and the application that starts without their libraries.
class tst_LateModule : public QObject
{
    Q_OBJECT

private:
    using HttpGet = QByteArray (*)(const QString& url, int timeoutMs);

private slots:
    void candidatesStartBesideTheProgram()
    {
        // Not const, because removeDuplicates() below edits the list.
        QStringList list = LateModule::candidates(QStringLiteral("libX.so"));
        QVERIFY(!list.isEmpty());
        QCOMPARE(list.first(), QCoreApplication::applicationDirPath() + QStringLiteral("/libX.so"));
        // Then the build's app folder, beside this program's folder.
        QCOMPARE(list.value(1), QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../app/libX.so")));
        // removeDuplicates() returns how many entries it took out, so 0 means that no path is
        // listed twice.
        QCOMPARE(list.removeDuplicates(), 0);
    }

    void unloadableCandidatesGiveNothingAndSayWhy_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("not found");
        // Only the library's name is looked for here, so the rest of the message may be worded in
        // any way.
        QTest::newRow("not a library") << QByteArray("plain text, no ELF here") << QStringLiteral("libbroken");
    }

    void unloadableCandidatesGiveNothingAndSayWhy()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("libbroken.so"));
        // For the "missing" row nothing is created, and the path points into an empty folder.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The QFile ends with this block, which flushes and closes it before resolve() opens
            // the path.
            file.write(content);
        }
        QString error;
        QVERIFY(!LateModule::resolve({path}, "anything", &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Asked again, the same answer without trying again.
        QString again;
        QVERIFY(!LateModule::resolve({path}, "anything", &again));
        QCOMPARE(again, error);
    }

    void networkModuleMakesTheRequest()
    {
        const QStringList candidates{QStringLiteral(STRUMVALE_NETWORK_MODULE)};
        QString error;
        // The cast is unchecked: HttpGet has to match the signature of the module's entry exactly,
        // since the compiler cannot compare the two.
        const auto get = reinterpret_cast<HttpGet>(LateModule::resolve(candidates, "strumvaleNetworkGet", &error));
        QVERIFY2(get, qPrintable(error));
        // A second lookup must give the same address, and the error argument may be left out.
        QVERIFY(reinterpret_cast<HttpGet>(LateModule::resolve(candidates, "strumvaleNetworkGet")) == get);
        // The library loads but lacks this entry, which also has to give null and a reason.
        QVERIFY(!LateModule::resolve(candidates, "noSuchEntry", &error));
        QVERIFY(!error.isEmpty());

        LoopbackHttpServer server;
        QVERIFY(server.isListening());
        // The target includes the query, so only the full "/count?app=x" is answered with 200.
        server.handler = [](const QByteArray& target) {
            LoopbackHttpServer::Answer answer;
            answer.body = target == "/count?app=x" ? "counted" : "";
            answer.status = target == "/count?app=x" ? 200 : 404;
            return answer;
        };
        QCOMPARE(get(server.url(QStringLiteral("/count?app=x")), 5000), QByteArray("counted"));
        QCOMPARE(get(server.url(QStringLiteral("/elsewhere")), 5000), QByteArray());
        // Both requests reached the server in this order, so the empty result above is its 404 and
        // not a failed connection.
        QCOMPARE(server.targets, (QList<QByteArray>{"/count?app=x", "/elsewhere"}));
    }

    void applicationStartsWithoutSoundAndNetworkLibraries()
    {
        const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
        if (readelf.isEmpty())
            QSKIP("readelf is not installed");
        QProcess process;
        // The -d option prints the dynamic section, whose NEEDED entries are the libraries the
        // loader must find before the program can start.
        process.start(readelf, {QStringLiteral("-d"), QStringLiteral(STRUMVALE_APPLICATION)});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString dynamic = QString::fromLocal8Bit(process.readAllStandardOutput());
        // Guards the loop below: with empty or unrelated output, each "does not contain" check
        // would pass without proving anything.
        QVERIFY(dynamic.contains(QLatin1String("libQt5Widgets")));
        for (const char* late : {"libQt5Multimedia", "libQt5Network", "libpulse", "libasound", "libsndfile"})
            QVERIFY2(!dynamic.contains(QLatin1String(late)), late);
    }
};

QTEST_MAIN(tst_LateModule)
#include "tst_LateModule.moc"
