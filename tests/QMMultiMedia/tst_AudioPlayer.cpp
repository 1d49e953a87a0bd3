/*
 * Exercises the shared looping player against real short sounds, counting its finished signal as
 * the end of one round. The mute and volume settings are stored before the player is first asked
 * for, and the volume tests then build on each other: unmuting in the first one leaves the state
 * that the second starts from. The rest start, stop, pause and replace loops, then wait to see
 * whether further rounds arrive. Cleanup stops the player so that no loop runs on into the next
 * test.
 */
#include "AppTestMain.h"
#include "TestWav.h"

#include <QMMultiMedia/AudioPlayer.h>

#include <QSettings>

using QMMultiMedia::AudioPlayer;
using QMWidgets::App;

class tst_AudioPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void storedMuteAndVolumeAreRead();
    void settingsAreWrittenOnQuit();
    void loopPlaysUntilStopped();
    void stopBeforeTheFirstRoundEnds();
    void pauseHoldsTheLoop();
    void playOnceEndsALoop();
    void unplayableFileIsQuiet();

private:
    QTemporaryDir m_dir;
    QString m_short;
};

void tst_AudioPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_short = m_dir.filePath("blip.wav");
    QVERIFY(writeTestWav(m_short, 150));
    // Read once, when the player is first asked for.
    App::instance()->setValue("/SoundMute", true);
    App::instance()->setValue("/SoundVolume", 0.0);
}

void tst_AudioPlayer::cleanup()
{
    AudioPlayer::instance()->stop();
}

void tst_AudioPlayer::storedMuteAndVolumeAreRead()
{
    AudioPlayer* player = AudioPlayer::instance();
    QVERIFY(player->isMuted());
    QCOMPARE(player->volume(), 0.0);
    // Unmuting gives back the volume the player had before it was muted.
    player->setMuted(false);
    // No call here has set 50: with 0.0 stored beside the mute, unmuting still arrives at an
    // audible volume.
    QCOMPARE(player->volume(), 50.0);
}

void tst_AudioPlayer::settingsAreWrittenOnQuit()
{
    AudioPlayer* player = AudioPlayer::instance();
    player->setVolume(72.9);
    // Calls the slot by name, which runs the saving without quitting; invokeMethod gives false if
    // no such slot is found.
    QVERIFY(QMetaObject::invokeMethod(player, "slotSetAboutToQuit"));
    // The fraction is dropped, so 72.9 is stored as 72.
    QCOMPARE(App::instance()->value("/SoundVolume").toDouble(), 72.0);
    QCOMPARE(App::instance()->value("/SoundMute").toBool(), false);

    player->setMuted(true);
    QVERIFY(QMetaObject::invokeMethod(player, "slotSetAboutToQuit"));
    // A muted player stores 0 as its volume but keeps the earlier one in memory, which is why
    // unmuting below gives 72 again.
    QCOMPARE(App::instance()->value("/SoundVolume").toDouble(), 0.0);
    QCOMPARE(App::instance()->value("/SoundMute").toBool(), true);
    player->setMuted(false);
    QCOMPARE(player->volume(), 72.0);
}

void tst_AudioPlayer::loopPlaysUntilStopped()
{
    AudioPlayer* player = AudioPlayer::instance();
    QSignalSpy rounds(player, SIGNAL(finished()));
    player->play(m_short, true);
    QCOMPARE(player->file(), m_short);
    QTRY_VERIFY_WITH_TIMEOUT(rounds.count() >= 3, 20000);
    // Waited for and not asserted at once, since a round may just have ended and the next not yet
    // begun.
    QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying(), 5000);
    QVERIFY(player->duration() > 100 && player->duration() < 200);

    player->stop();
    const int heard = rounds.count();
    QTest::qWait(400);
    // One round end may still come in around the stop; a loop of 150 ms rounds left running would
    // have time for two in the 400 ms.
    QVERIFY(rounds.count() <= heard + 1);
    QVERIFY(player->isStopped());
}

void tst_AudioPlayer::stopBeforeTheFirstRoundEnds()
{
    AudioPlayer* player = AudioPlayer::instance();
    QSignalSpy rounds(player, SIGNAL(finished()));
    player->play(m_short, true);
    player->slotStop();
    // Longer than two rounds, so a stop that came too early to take effect would show as a
    // finished round.
    QTest::qWait(400);
    QCOMPARE(rounds.count(), 0);
    QVERIFY(player->isStopped());
}

void tst_AudioPlayer::pauseHoldsTheLoop()
{
    // Long enough that the pause surely lands inside a round.
    const QString longer = m_dir.filePath("longer.wav");
    QVERIFY(writeTestWav(longer, 500));
    AudioPlayer* player = AudioPlayer::instance();
    QSignalSpy rounds(player, SIGNAL(finished()));
    player->play(longer, true);
    QTRY_VERIFY_WITH_TIMEOUT(rounds.count() >= 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying(), 5000);
    player->pause();
    QVERIFY(player->isPaused());
    const int heard = rounds.count();
    QTest::qWait(300);
    QCOMPARE(rounds.count(), heard);
    player->play();
    // Two more ends are needed: the first may be just the paused round playing out, the second
    // shows that the loop itself survived the pause.
    QTRY_VERIFY_WITH_TIMEOUT(rounds.count() >= heard + 2, 20000);
}

void tst_AudioPlayer::playOnceEndsALoop()
{
    AudioPlayer* player = AudioPlayer::instance();
    const QString other = m_dir.filePath("other.wav");
    QVERIFY(writeTestWav(other, 120));
    QSignalSpy rounds(player, SIGNAL(finished()));
    player->play(m_short, true);
    QTRY_VERIFY_WITH_TIMEOUT(rounds.count() >= 1, 20000);
    const int before = rounds.count();
    player->play(other, false);
    QCOMPARE(player->file(), other);
    // A higher count alone could come from a round of the old loop, so the player must have come
    // to rest as well.
    QTRY_VERIFY_WITH_TIMEOUT(rounds.count() > before && player->isStopped(), 20000);
    const int heard = rounds.count();
    QTest::qWait(400);
    QCOMPARE(rounds.count(), heard);
    QVERIFY(player->isStopped());
}

void tst_AudioPlayer::unplayableFileIsQuiet()
{
    AudioPlayer* player = AudioPlayer::instance();
    QFile broken(m_dir.filePath("broken.wav"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("RIFF but nothing else");
    broken.close();
    QSignalSpy rounds(player, SIGNAL(finished()));
    // Both files are asked to loop, and a failed start must not pass for a finished round: the
    // count has to stay at 0.
    player->play(broken.fileName(), true);
    player->play(m_dir.filePath("missing.wav"), true);
    QTest::qWait(300);
    QCOMPARE(rounds.count(), 0);
}

STRUMVALE_APP_TEST_MAIN(tst_AudioPlayer)
#include "tst_AudioPlayer.moc"
