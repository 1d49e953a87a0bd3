// The looping player's watch over a round that stops advancing, against a
// media-player stand-in: Qt's media player now and then starts a round that
// stands at one position while it says it plays, never reaching its end,
// and stopping and playing again leaves it there; only the file given anew
// gets it going. The program links this stand-in as its sound platform.

#include "AppTestMain.h"

#include <QMMultiMedia/AudioPlayer.h>
#include <QMMultiMedia/AudioPlayerPlatform.h>
#include <QMMultiMedia/SoundPlatform.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

using QMMultiMedia::AudioPlayer;

namespace {

// How the stand-in's second round goes.
enum class Round2 { Sticks, Crawls };

// A media player whose rounds last 300 ms, reported in 50 ms steps. Its
// second round either sticks at 100 ms, still playing, until it is given its
// file again, or crawls on a millisecond a step.
class StandInMedia : public QObject, public QMMultiMedia::AudioPlayerPlatform
{
    Q_OBJECT
public:
    explicit StandInMedia(QObject* owner)
        : QObject(owner)
    {
        m_clock.setInterval(50);
        connect(&m_clock, &QTimer::timeout, this, &StandInMedia::step);
    }

    Round2 round2 = Round2::Sticks;
    int filesGiven = 0;
    int roundsStarted = 0;
    bool stuck = false;

    QObject* signalSource() override { return this; }
    void playFile(const QString& path) override
    {
        setMediaFile(path);
        resume();
    }
    void resume() override
    {
        if (!m_playing && !m_paused)
            ++roundsStarted;
        m_playing = true;
        m_paused = false;
        m_clock.start();
    }
    void setMediaFile(const QString&) override
    {
        ++filesGiven;
        // A new playback: nothing of the stuck one is left.
        stuck = false;
        m_playing = m_paused = false;
        m_position = 0;
        m_clock.stop();
    }
    void stopPlaying() override
    {
        // Stopping leaves a stuck playback stuck.
        m_playing = m_paused = false;
        m_position = stuck ? m_position : 0;
        m_clock.stop();
    }
    void pausePlaying() override
    {
        if (!m_playing)
            return;
        m_playing = false;
        m_paused = true;
        m_clock.stop();
    }
    void applyVolume(int) override {}
    void seekTo(qint64 milliseconds) override { m_position = milliseconds; }
    qint64 currentPosition() const override { return m_position; }
    qint64 mediaDuration() const override { return 300; }
    bool playing() const override { return m_playing; }
    bool paused() const override { return m_paused; }

signals:
    void finished();
    void positionChanged(qint64 position);
    void failed();

private:
    void step()
    {
        if (roundsStarted == 2 && round2 == Round2::Sticks && m_position >= 100)
            stuck = true;
        if (stuck)
            return;
        m_position += roundsStarted == 2 && round2 == Round2::Crawls ? 1 : 50;
        emit positionChanged(m_position);
        if (m_position >= mediaDuration()) {
            m_playing = false;
            m_position = 0;
            m_clock.stop();
            emit finished();
        }
    }

    QTimer m_clock;
    bool m_playing = false;
    bool m_paused = false;
    qint64 m_position = 0;
};

StandInMedia* g_media = nullptr;

class StandInPlatform : public QMMultiMedia::SoundPlatform
{
public:
    QMMultiMedia::AudioPlayerPlatform* createPlayer(QObject* owner) override
    {
        g_media = new StandInMedia(owner);
        return g_media;
    }
    void warmUp(const QStringList&) override {}
    void forwardNotices(std::function<void(Notice, const QString&)>) override {}
};

// Longer than the player waits before it restarts a round standing still
// (six checks a second apart), with room for a busy machine.
constexpr int kLongerThanTheWatchMs = 9000;

} // namespace

// This program's sound platform: the stand-in (the library's own platform
// stays out of the link, see the test's CMake settings).
extern "C" QMMultiMedia::SoundPlatform* strumvaleLinkedSoundPlatform()
{
    static StandInPlatform platform;
    return &platform;
}

class tst_AudioPlayerStuckRound : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(QMMultiMedia::SoundPlatform::isLinked());
        AudioPlayer::instance();
        QVERIFY(g_media);
    }

    void cleanup() { AudioPlayer::instance()->stop(); }

    // A round standing still while it plays is given its file anew and
    // started again, and the loop goes on past it.
    void stuckRoundStartsAgainFromItsFile()
    {
        AudioPlayer* player = AudioPlayer::instance();
        g_media->round2 = Round2::Sticks;
        g_media->roundsStarted = 0;
        QSignalSpy ends(player, &AudioPlayer::finished);
        player->play("loop.wav", true);
        const int filesBefore = g_media->filesGiven;
        QTRY_VERIFY_WITH_TIMEOUT(g_media->stuck, 5000);
        QCOMPARE(ends.count(), 1);
        QVERIFY(player->isPlaying());

        QElapsedTimer stuckFor;
        stuckFor.start();
        QTRY_VERIFY_WITH_TIMEOUT(g_media->filesGiven == filesBefore + 1, 3 * kLongerThanTheWatchMs);
        // Not before the watch has seen it stand for several checks.
        QVERIFY2(stuckFor.elapsed() >= 4000, qPrintable(QString::number(stuckFor.elapsed())));
        QCOMPARE(player->file(), QString("loop.wav"));
        QVERIFY(!g_media->stuck);
        QVERIFY(player->isPlaying());
        // The rounds after it play to their ends again.
        QTRY_VERIFY_WITH_TIMEOUT(ends.count() >= 3, 5000);
        QCOMPARE(g_media->filesGiven, filesBefore + 1);
    }

    // Rounds the watch must leave alone: one that moves, however slowly; one
    // paused where it stood; and one whose loop was stopped.
    void roundsNotStuckAreLeftAlone_data()
    {
        QTest::addColumn<int>("round2");
        QTest::addColumn<QString>("then");
        QTest::newRow("crawling") << int(Round2::Crawls) << "";
        QTest::newRow("paused") << int(Round2::Sticks) << "pause";
        QTest::newRow("stopped") << int(Round2::Sticks) << "stop";
    }

    void roundsNotStuckAreLeftAlone()
    {
        QFETCH(int, round2);
        QFETCH(QString, then);
        AudioPlayer* player = AudioPlayer::instance();
        g_media->round2 = Round2(round2);
        g_media->roundsStarted = 0;
        QSignalSpy ends(player, &AudioPlayer::finished);
        player->play("loop.wav", true);
        const int filesBefore = g_media->filesGiven;
        QTRY_VERIFY_WITH_TIMEOUT(g_media->roundsStarted == 2, 5000);
        if (!then.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(g_media->stuck, 5000);
            if (then == "pause")
                player->pause();
            else
                player->stop();
        }
        QTest::qWait(kLongerThanTheWatchMs);
        QCOMPARE(g_media->filesGiven, filesBefore);
        QCOMPARE(g_media->roundsStarted, 2);
        QCOMPARE(ends.count(), 1);
        QCOMPARE(player->isPaused(), then == "pause");
    }
};

STRUMVALE_APP_TEST_MAIN(tst_AudioPlayerStuckRound)
#include "tst_AudioPlayerStuckRound.moc"
