// The note-sample pool plays the generated banjo samples through the sample
// engine; without a sound device the engine renders into nothing at real-time
// pace, so sounds really reach their end here.

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/NativeAudioPlayer.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using QMMultiMedia::AudioPlayersPool;
using QMMultiMedia::AudioPoolPlayer;
using QMMultiMedia::NativeAudioPlayer;

namespace {

// Long enough for a 2 s sample and a slow backend start, short enough for CI.
constexpr int kEndTimeout = 15000;

const QString kA3 = "Resources/banjo_440_A3.mp3";
const QString kD4 = "Resources/banjo_440_D4.mp3";
const QString kG4 = "Resources/banjo_440_G4.mp3";

QList<QPointer<NativeAudioPlayer>> guarded(const QList<NativeAudioPlayer*>& players)
{
    QList<QPointer<NativeAudioPlayer>> result;
    for (NativeAudioPlayer* p : players)
        result.append(p);
    return result;
}

bool allGone(const QList<QPointer<NativeAudioPlayer>>& players)
{
    for (const auto& p : players) {
        if (p)
            return false;
    }
    return true;
}

} // namespace

class tst_AudioPlayersPool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program plays its samples by the relative path "Resources/...";
        // the test runs in an empty working folder, so lend it the build's.
        QVERIFY(QFile::exists(QStringLiteral(STRUMVALE_RESOURCES_DIR) + "/banjo_440_A3.mp3"));
        if (!QFileInfo::exists("Resources"))
            QVERIFY(QFile::link(QStringLiteral(STRUMVALE_RESOURCES_DIR), "Resources"));
    }

    void sampleReachesEndAndPlayerIsReleased_data()
    {
        QTest::addColumn<int>("maxPlayers");
        QTest::newRow("unbounded -1") << -1;
        QTest::newRow("0 counts as unbounded") << 0;
    }

    void sampleReachesEndAndPlayerIsReleased()
    {
        QFETCH(int, maxPlayers);
        AudioPlayersPool pool(maxPlayers);
        pool.play(kA3);
        QCOMPARE(pool.players().size(), 1);
        QPointer<NativeAudioPlayer> player = pool.players().first();
        QSignalSpy finished(player.data(), &NativeAudioPlayer::finished);
        QTRY_VERIFY(player->isPlaying());
        QVERIFY(finished.wait(kEndTimeout));
        QVERIFY2(player->duration() > 1400, qPrintable(QString::number(player->duration())));
        QVERIFY(pool.players().isEmpty());
        // Released with deleteLater: gone after one turn of the event loop.
        QVERIFY(player);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!player);
    }

    void unplayableFileLeavesNoPlayer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("content"); // written first when not empty
        QTest::newRow("missing") << "Resources/banjo_440_C3.mp3" << QByteArray();
        QTest::newRow("missing absolute") << QDir::current().absoluteFilePath("none.mp3")
                                          << QByteArray();
        // The backend reports nothing at all for an empty path.
        QTest::newRow("empty path") << QString() << QByteArray();
        QTest::newRow("not audio") << "broken.mp3" << QByteArray("this is no sound at all\n");
    }

    void unplayableFileLeavesNoPlayer()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, content);
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content.repeated(200));
        }
        AudioPlayersPool pool(-1);
        pool.play(path);
        const auto players = guarded(pool.players());
        QTRY_VERIFY_WITH_TIMEOUT(pool.players().isEmpty(), kEndTimeout);
        QTRY_VERIFY(allGone(players));
    }

    void severalSoundsAtOnce()
    {
        AudioPlayersPool pool(-1);
        pool.setVolume(50);
        // A chord's strings, one of them twice: every sound has its own player.
        for (const QString& path : {kA3, kD4, kG4, kG4})
            pool.play(path);
        const auto players = guarded(pool.players());
        QCOMPARE(players.size(), 4);
        QTRY_VERIFY([&] {
            for (const auto& p : players) {
                if (!p || !p->isPlaying())
                    return false;
            }
            return true;
        }());
        QTRY_VERIFY_WITH_TIMEOUT(pool.players().isEmpty(), kEndTimeout);
        QTRY_VERIFY(allGone(players));
    }

    void volumeAppliesToLaterSounds()
    {
        AudioPlayersPool pool(-1);
        QCOMPARE(pool.volume(), 1);
        pool.play(kA3);
        NativeAudioPlayer* first = pool.players().at(0);
        QCOMPARE(first->volume(), 1.0);
        pool.setVolume(150);
        pool.play(kD4);
        NativeAudioPlayer* second = pool.players().at(1);
        QCOMPARE(second->volume(), 100.0);
        QCOMPARE(first->volume(), 1.0);
        pool.setVolume(30);
        QCOMPARE(second->volume(), 100.0);
    }

    void boundedPoolDropsAndReuses()
    {
        AudioPlayersPool pool(2);
        pool.play(kA3);
        pool.play(kD4);
        const QList<NativeAudioPlayer*> players = pool.players();
        QCOMPARE(players.size(), 2);
        QTRY_VERIFY(players[0]->isPlaying() && players[1]->isPlaying());

        // Both busy: the next sound is dropped and nothing is created.
        QVERIFY(!pool.acquirePlayer());
        pool.play(kG4);
        QCOMPARE(pool.players(), players);

        // A paused or stopped player is free; the last free one goes first.
        players[0]->pause();
        players[1]->stop();
        QCOMPARE(pool.acquirePlayer(), players[1]);
        pool.play(kG4);
        QTRY_VERIFY(players[1]->isPlaying());
        QCOMPARE(pool.acquirePlayer(), players[0]);
        QCOMPARE(pool.players(), players);

        // Players of a bounded pool stay after their sound has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!players[1]->isPlaying(), kEndTimeout);
        QCOMPARE(pool.players(), players);
    }

    void poolPlayerIsOneUnboundedPool()
    {
        AudioPoolPlayer* player = AudioPoolPlayer::instance();
        QVERIFY(player);
        QCOMPARE(AudioPoolPlayer::instance(), player);
        QCOMPARE(player->pool()->volume(), 1);
        player->setVolume(50);
        player->play(kG4);
        player->play(kG4);
        QCOMPARE(player->pool()->players().size(), 2);
        QCOMPARE(player->pool()->players().at(0)->volume(), 50.0);
        QTRY_VERIFY_WITH_TIMEOUT(player->pool()->players().isEmpty(), kEndTimeout);
    }
};

QTEST_GUILESS_MAIN(tst_AudioPlayersPool)
#include "tst_AudioPlayersPool.moc"
