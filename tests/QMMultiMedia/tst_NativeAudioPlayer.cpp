/*
 * Exercises NativeAudioPlayer's volume and mute rules, its record of the current file, and
 * playback with its finished and failed signals. Sounds are named by paths relative to the working
 * folder, so initTestCase() first makes Resources reachable there. Playback reports back through
 * the event loop, so the tests wait on signal spies or poll the state instead of checking right
 * after a call.
 */
#include <QMMultiMedia/NativeAudioPlayer.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

#include <sys/stat.h>
#include <sys/types.h>

using QMMultiMedia::NativeAudioPlayer;

class tst_NativeAudioPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A link left by an earlier run is kept, as creating it again would fail.
        if (!QFileInfo::exists("Resources"))
            QVERIFY(QFile::link(QStringLiteral(STRUMVALE_RESOURCES_DIR), "Resources"));
    }

    void volumeIsTruncatedAndCapped_data()
    {
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("expected");
        QTest::newRow("fraction") << 30.9 << 30.0;
        QTest::newRow("full") << 100.0 << 100.0;
        QTest::newRow("above full") << 150.0 << 100.0;
        // Far beyond the range of an integer, so the cap has to apply before any conversion to a
        // whole number.
        QTest::newRow("huge") << 1e300 << 100.0;
        // Truncation, not rounding: 0.99 becomes 0, and the player then also counts as muted.
        QTest::newRow("below one") << 0.99 << 0.0;
        QTest::newRow("negative") << -5.0 << 0.0;
        // NaN compares false with every number, so a plain range check would not catch it; the
        // expected result is silence.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }

    void volumeIsTruncatedAndCapped()
    {
        QFETCH(double, requested);
        QFETCH(double, expected);
        NativeAudioPlayer player;
        QCOMPARE(player.volume(), 50.0);
        player.setVolume(requested);
        QCOMPARE(player.volume(), expected);
        QCOMPARE(player.isMuted(), expected == 0);
    }

    void muteRemembersTheVolume()
    {
        NativeAudioPlayer fresh;
        // Never muted: unmuting keeps the volume the player started with.
        fresh.setMuted(false);
        QCOMPARE(fresh.volume(), 50.0);

        NativeAudioPlayer player;
        player.setVolume(70);
        player.setMuted(true);
        QVERIFY(player.isMuted());
        QCOMPARE(player.volume(), 0.0);
        player.setMuted(false);
        QCOMPARE(player.volume(), 70.0);

        // Muting twice remembers the silence.
        player.setMuted(true);
        player.setMuted(true);
        // The first mute stores 70 and sets 0, the second stores that 0, so unmuting brings back 0
        // and not 70.
        player.setMuted(false);
        QCOMPARE(player.volume(), 0.0);
    }

    void fileIsOnlyWhatSetFileGave()
    {
        NativeAudioPlayer player;
        QCOMPARE(player.file(), QString());
        // Playing by path leaves file() alone, both before setFile() was called and after.
        player.play("Resources/banjo_440_A3.mp3");
        QCOMPARE(player.file(), QString());
        player.setFile("Resources/banjo_440_D4.mp3");
        QCOMPARE(player.file(), QString("Resources/banjo_440_D4.mp3"));
        QVERIFY(!player.isPlaying());
        player.play("Resources/banjo_440_G4.mp3");
        QCOMPARE(player.file(), QString("Resources/banjo_440_D4.mp3"));
        player.stop();
    }

    void relativePathPlaysToItsEnd()
    {
        NativeAudioPlayer player;
        QSignalSpy finished(&player, &NativeAudioPlayer::finished);
        QSignalSpy failed(&player, &NativeAudioPlayer::failed);
        player.play("Resources/banjo_440_D4.mp3");
        // The length is not known yet right after play(), and -1 says so; it is checked again once
        // the sound has finished.
        QCOMPARE(player.duration(), qint64(-1));
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(player.duration() > 1400 && player.duration() < 2500);
        QVERIFY(!player.isPlaying());

        // Played again from its start after the end.
        player.setFile("Resources/banjo_440_D4.mp3");
        player.play();
        // Each state is awaited before the next call, so that pause() meets a playing sound and
        // stop() a paused one.
        QTRY_VERIFY(player.isPlaying());
        player.pause();
        QTRY_VERIFY(player.isPaused());
        player.stop();
        QTRY_VERIFY(player.isStopped());
    }

    void namedPipeIsRefusedWithoutWaiting_data()
    {
        QTest::addColumn<bool>("asMedia"); // set with setFile, else played by path
        QTest::newRow("played by path") << false;
        QTest::newRow("set as media") << true;
    }

    void namedPipeIsRefusedWithoutWaiting()
    {
        // Nobody ever writes to the pipe: reading it would never end.
        QFETCH(bool, asMedia);
        // The flag prints as 0 or 1, so the rows use pipe-0.mp3 and pipe-1.mp3 and do not collide;
        // mkfifo fails on a name that exists.
        const QString pipe = QDir::current().absoluteFilePath(QString("pipe-%1.mp3").arg(asMedia));
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        NativeAudioPlayer player;
        QSignalSpy failed(&player, &NativeAudioPlayer::failed);
        if (asMedia) {
            player.setFile(pipe);
            player.play();
        } else {
            player.play(pipe);
        }
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(!player.isPlaying());
        QFile::remove(pipe);
    }

    void missingFileFailsOnceAndNeverFinishes()
    {
        NativeAudioPlayer player;
        QSignalSpy finished(&player, &NativeAudioPlayer::finished);
        QSignalSpy failed(&player, &NativeAudioPlayer::failed);
        // The test relies on Resources having no file of this name.
        player.play("Resources/banjo_440_C3.mp3");
        QTRY_COMPARE(failed.count(), 1);
        // The backend's error report that follows is not a second failure.
        QTest::qWait(50);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(finished.count(), 0);
        QVERIFY(!player.isPlaying());
    }
};

QTEST_GUILESS_MAIN(tst_NativeAudioPlayer)
#include "tst_NativeAudioPlayer.moc"
