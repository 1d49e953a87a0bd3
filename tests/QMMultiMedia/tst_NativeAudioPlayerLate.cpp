#include "WavFixture.h"

#include <QMMultiMedia/NativeAudioPlayer.h>
#include <QMMultiMedia/SoundPlatform.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace QMMultiMedia;

// A program that loads its sound code as a module after its first frame, as
// the application does: players made while the module is still on its way
// neither wait for it nor lose what they were asked to do.
class tst_NativeAudioPlayerLate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_tone;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tone = m_dir.filePath(QStringLiteral("tone.wav"));
        QVERIFY(wav::writeSquare(m_tone, 8820));
        QVERIFY(!SoundPlatform::isLinked());
    }

    void callsMadeWhileLoadingAreKeptInOrder()
    {
        bool ready = false;
        QObject context;
        SoundPlatform::whenReady(&context, [&](SoundPlatform* platform) { ready = platform != nullptr; });
        // The module takes a while to load (Qt Multimedia and the sound
        // libraries behind it), so players made now are made during it.
        QVERIFY(SoundPlatform::isLoading());

        NativeAudioPlayer played;
        NativeAudioPlayer missing;
        QVERIFY(SoundPlatform::isLoading());
        QSignalSpy finished(&played, &NativeAudioPlayer::finished);
        QSignalSpy failed(&played, &NativeAudioPlayer::failed);
        QSignalSpy missingFailed(&missing, &NativeAudioPlayer::failed);
        played.setVolume(30);
        played.play(m_tone);
        missing.play(m_dir.filePath(QStringLiteral("absent.wav")));
        QCOMPARE(played.volume(), 30.0);

        // Without a sound device the module renders into nothing at
        // real-time pace, so the tone's end still comes.
        QVERIFY(finished.wait(20000));
        QVERIFY(ready);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(failed.count(), 0);
        QTRY_COMPARE(missingFailed.count(), 1);
        QCOMPARE(played.volume(), 30.0);
    }

    void aPlayerMadeAfterLoadingPlaysAtOnce()
    {
        QVERIFY(!SoundPlatform::isLoading());
        NativeAudioPlayer player;
        QSignalSpy finished(&player, &NativeAudioPlayer::finished);
        player.play(m_tone);
        QVERIFY(player.isPlaying());
        QVERIFY(finished.wait(20000));
    }
};

QTEST_MAIN(tst_NativeAudioPlayerLate)
#include "tst_NativeAudioPlayerLate.moc"
