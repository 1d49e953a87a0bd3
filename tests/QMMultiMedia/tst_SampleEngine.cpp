// The sample engine under the note pool, rendered offline: nothing runs by
// itself, the test renders the mixer block by block and reads what left it.

#include "WavFixture.h"

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/NativeAudioPlayer.h>
#include <QMMultiMedia/SampleEngine.h>

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

using QMMultiMedia::AudioPlayersPool;
using QMMultiMedia::AudioPoolPlayer;
using QMMultiMedia::NativeAudioPlayer;
using QMMultiMedia::SampleEngine;
using QMMultiMedia::SampleMixer;

namespace {

constexpr int kBlock = SampleMixer::kBlockFrames;

SampleEngine* engine() { return SampleEngine::instance(); }

// Waits (the decoder runs on its own thread) until every sound asked for has
// reached the mixer or failed.
bool settle()
{
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();
    while (engine()->waitingCount() > 0 && clock.elapsed() < 20000)
        QTest::qWait(5);
    QCoreApplication::processEvents();
    return engine()->waitingCount() == 0;
}

QVector<int> left(const QVector<qint16>& stereo)
{
    QVector<int> out;
    for (int i = 0; i < stereo.size(); i += 2)
        out.append(stereo[i]);
    return out;
}

// Keeps the stream running, as a sound device would, while the sounds asked
// for are decoded; returns what was rendered meanwhile.
QVector<int> renderWhileWaiting()
{
    QVector<int> out;
    QElapsedTimer clock;
    clock.start();
    while (engine()->waitingCount() > 0 && clock.elapsed() < 20000) {
        out += left(engine()->renderManually(1));
        QTest::qWait(1);
    }
    return out;
}

// Renders until the mixer holds no sound, then lets the ends be told.
QVector<int> renderAll(int maxBlocks = 2000)
{
    QVector<int> out;
    for (int b = 0; b < maxBlocks && engine()->soundCount() > 0; ++b) {
        out += left(engine()->renderManually(1));
        QCoreApplication::processEvents();
    }
    return out;
}

struct Note
{
    QString name;
    int bit;
    int frames;
};

} // namespace

class tst_SampleEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QList<Note> notes;

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        SampleEngine::setOutput(SampleEngine::Output::Manual);
        QVERIFY(dir.isValid());
        // Five "strings" of distinct lengths, each a level of its own bit:
        // the mixed value at a frame says exactly which strings sound there.
        const int frames[] = {kBlock * 3 + 17, kBlock * 5, 100, kBlock * 2 - 1, kBlock * 7 + 300};
        for (int i = 0; i < 5; ++i) {
            Note n{QString("string%1.wav").arg(i), 64 << i, frames[i]};
            QVERIFY(wav::writeLevel(path(n.name), qint16(n.bit), n.frames));
            notes.append(n);
        }
        QVERIFY(wav::write(path("corrupt.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunkjunk", 20).repeated(50)));
        QVERIFY(wav::write(path("text.mp3"), QByteArray("this is no sound at all\n").repeated(200)));
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe.mp3")).constData(), 0600) == 0);
        QVERIFY(QDir().mkpath(path("folder.mp3")));
    }

    void chordStartsInOneBlockAndEachStringEndsOnTime()
    {
        // The stream has been running a while: the chord must begin where a
        // block begins, not where the stream began.
        QVector<int> out = left(engine()->renderManually(2));
        AudioPlayersPool pool(-1);
        pool.setVolume(100);
        for (const Note& n : notes)
            pool.play(path(n.name));
        QList<QPointer<NativeAudioPlayer>> players;
        QList<std::shared_ptr<QSignalSpy>> finished, failed;
        QVector<qint64> durations;
        for (NativeAudioPlayer* p : pool.players()) {
            const int i = durations.size();
            durations.append(-2);
            // The length as the player knows it when telling of the end.
            connect(p, &NativeAudioPlayer::finished, this, [&durations, i, p] { durations[i] = p->duration(); });
            players.append(p);
            finished.append(std::make_shared<QSignalSpy>(p, &NativeAudioPlayer::finished));
            failed.append(std::make_shared<QSignalSpy>(p, &NativeAudioPlayer::failed));
        }
        QCOMPARE(players.size(), 5);
        out += renderWhileWaiting();
        QCOMPARE(engine()->waitingCount(), 0);
        out += renderAll();
        int startFrame = -1;

        for (int i = 0; i < notes.size(); ++i) {
            int first = -1, count = 0;
            for (int f = 0; f < out.size(); ++f) {
                if (out[f] & notes[i].bit) {
                    first = first < 0 ? f : first;
                    ++count;
                }
            }
            // All in one block, from its first frame, after the silence.
            startFrame = startFrame < 0 ? first : startFrame;
            QCOMPARE(first, startFrame);
            QVERIFY(first >= 2 * kBlock && first % kBlock == 0);
            QCOMPARE(count, notes[i].frames);
            QCOMPARE(finished[i]->count(), 1);
            QCOMPARE(failed[i]->count(), 0);
            QCOMPARE(durations[i], (notes[i].frames * 1000LL + 44099) / 44100);
        }
        QVERIFY(pool.players().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& p : players)
            QVERIFY(!p);
        QCOMPARE(engine()->soundCount(), 0);
    }

    void banjoChordIsStruckAtOnce()
    {
        // The banjo page's G chord through the process-wide pool, recorded
        // offline: every string's first frame leaves the mixer in one block.
        QMMultiMedia::AudioPoolPlayer* pool = AudioPoolPlayer::instance();
        pool->setVolume(50);
        QVector<qint64> starts;
        auto conn = connect(engine(), &SampleEngine::soundStarted, this,
                            [&](quint64, qint64 frame, qint64) { starts.append(frame); });
        for (const char* note : {"G4", "D3", "G3", "B3", "D4"})
            pool->play(QStringLiteral(STRUMVALE_RESOURCES_DIR "/banjo_440_%1.mp3").arg(note));
        renderWhileWaiting();
        QCOMPARE(engine()->waitingCount(), 0);
        const qint64 before = engine()->framesRendered();
        const QVector<int> out = left(engine()->renderManually(20));
        QCoreApplication::processEvents();
        disconnect(conn);
        QCOMPARE(starts.size(), 5);
        for (qint64 frame : starts)
            QCOMPARE(frame, before);
        // The samples begin within 3 ms of their files' starts.
        int onset = -1;
        for (int f = 0; f < out.size() && onset < 0; ++f) {
            if (std::abs(out[f]) > 300)
                onset = f;
        }
        QVERIFY2(onset >= 0 && onset < 3 * 441 / 10, qPrintable(QString::number(onset)));
        renderAll();
        QVERIFY(pool->pool()->players().isEmpty());
    }

    void finishedComesOnlyAfterTheLastFrame()
    {
        NativeAudioPlayer player;
        QSignalSpy finished(&player, &NativeAudioPlayer::finished);
        player.play(path(notes[1].name)); // exactly 5 blocks
        QVERIFY(settle());
        engine()->renderManually(4);
        QCoreApplication::processEvents();
        QVERIFY(player.isPlaying());
        QCOMPARE(finished.count(), 0);
        engine()->renderManually(1);
        QCOMPARE(finished.count(), 0); // told on the next turn, not inside rendering
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        QVERIFY(player.isStopped());
    }

    void unplayableFilesFailAndLeaveTheChordAlone_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::newRow("missing") << "missing.wav";
        QTest::newRow("corrupt wave") << "corrupt.wav";
        QTest::newRow("text") << "text.mp3";
        QTest::newRow("named pipe") << "pipe.mp3";
        QTest::newRow("folder") << "folder.mp3";
        QTest::newRow("empty path") << "";
    }

    void unplayableFilesFailAndLeaveTheChordAlone()
    {
        QFETCH(QString, bad);
        const QString badPath = bad.isEmpty() ? QString() : path(bad);
        AudioPlayersPool pool(-1);
        pool.setVolume(100);
        pool.play(path(notes[0].name));
        pool.play(badPath);
        pool.play(path(notes[2].name));
        const QList<NativeAudioPlayer*> players = pool.players();
        QCOMPARE(players.size(), 3);
        QSignalSpy badFailed(players[1], &NativeAudioPlayer::failed);
        QSignalSpy badFinished(players[1], &NativeAudioPlayer::finished);
        QSignalSpy goodFailed(players[0], &NativeAudioPlayer::failed);
        QSignalSpy goodFinished(players[2], &NativeAudioPlayer::finished);
        // A timer keeps time meanwhile: nothing waits on the GUI thread.
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(1);
        QVERIFY(settle());
        QTRY_VERIFY(ticks > 0);
        QCOMPARE(badFailed.count(), 1);
        QCOMPARE(pool.players().size(), 2);

        const QVector<int> out = renderAll();
        QCOMPARE(int(std::count_if(out.begin(), out.end(),
                                   [&](int v) { return v == notes[0].bit + notes[2].bit; })),
                 notes[2].frames);
        for (int v : out)
            QVERIFY(v == 0 || v == notes[0].bit || v == notes[0].bit + notes[2].bit);
        QCOMPARE(goodFinished.count(), 1);
        QCOMPARE(goodFailed.count(), 0);
        QCOMPARE(badFinished.count(), 0);
        QCOMPARE(badFailed.count(), 1);
        QVERIFY(pool.players().isEmpty());
    }

    void damagedFileIsRememberedUntilItChanges()
    {
        // A damaged sound fails at once from its second press on, and is
        // named each time to whoever tells the user (who hears of it once);
        // repaired on disk, it is decoded afresh.
        QVERIFY(wav::write(path("damaged.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunkjunk", 20).repeated(40)));
        QSignalSpy missing(engine(), &SampleEngine::soundMissing);
        NativeAudioPlayer player;
        player.setVolume(100);
        QSignalSpy failed(&player, &NativeAudioPlayer::failed);
        player.play(path("damaged.wav"));
        QVERIFY(failed.wait(10000));
        player.play(path("damaged.wav"));
        QCoreApplication::processEvents();
        QCOMPARE(failed.count(), 2);
        QCOMPARE(engine()->waitingCount(), 0);
        QCOMPARE(missing.count(), 2);
        QCOMPARE(missing.at(0).at(0).toString(), path("damaged.wav"));

        QTest::qWait(20);
        QVERIFY(wav::writeLevel(path("damaged.wav"), 333, kBlock));
        player.play(path("damaged.wav"));
        QVERIFY(settle());
        QCOMPARE(renderAll().value(0), 333);
        QCOMPARE(failed.count(), 2);
    }

    void volumeAndMuteReachTheMixer_data()
    {
        // Level 1000 at full volume; the mixer scales linearly.
        QTest::addColumn<int>("poolVolume");     // -1: never set
        QTest::addColumn<double>("playerVolume"); // set on the player; NaN: left alone
        QTest::addColumn<int>("mute");           // 0 none, 1 muted, 2 muted then unmuted
        QTest::addColumn<int>("expected");
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("pool default 1") << -1 << none << 0 << 10;
        QTest::newRow("pool 50") << 50 << none << 0 << 500;
        QTest::newRow("pool 150 capped") << 150 << none << 0 << 1000;
        QTest::newRow("player 30.9 truncated") << 50 << 30.9 << 0 << 300;
        QTest::newRow("player 0.99 silent") << 50 << 0.99 << 0 << 0;
        QTest::newRow("player negative silent") << 50 << -5.0 << 0 << 0;
        QTest::newRow("muted") << 80 << none << 1 << 0;
        QTest::newRow("muted and back") << 80 << none << 2 << 800;
        QTest::newRow("set to 70 then muted and back") << 80 << 70.0 << 2 << 700;
    }

    void volumeAndMuteReachTheMixer()
    {
        QFETCH(int, poolVolume);
        QFETCH(double, playerVolume);
        QFETCH(int, mute);
        QFETCH(int, expected);
        QVERIFY(wav::writeLevel(path("level.wav"), 1000, kBlock * 2));
        AudioPlayersPool pool(-1);
        if (poolVolume >= 0)
            pool.setVolume(poolVolume);
        pool.play(path("level.wav"));
        NativeAudioPlayer* player = pool.players().at(0);
        if (!std::isnan(playerVolume))
            player->setVolume(playerVolume);
        if (mute > 0)
            player->setMuted(true);
        if (mute > 1)
            player->setMuted(false);
        // The pool's volume changing later leaves a sound that was asked for.
        pool.setVolume(5);
        QVERIFY(settle());
        const QVector<int> out = renderAll();
        QCOMPARE(out.size(), kBlock * 2);
        QCOMPARE(out.first(), expected);
        QCOMPARE(out.last(), expected);
    }

    void soundChangedOnDiskIsDecodedAgain()
    {
        QVERIFY(wav::writeLevel(path("changing.wav"), 111, kBlock));
        NativeAudioPlayer player;
        player.setVolume(100);
        player.play(path("changing.wav"));
        QVERIFY(settle());
        QCOMPARE(renderAll().value(0), 111);
        const int cached = engine()->cachedCount();
        // Decoded once: playing it again takes it from memory.
        player.play(path("changing.wav"));
        QCOMPARE(engine()->waitingCount(), 1);
        QVERIFY(settle());
        QCOMPARE(engine()->cachedCount(), cached);
        QCOMPARE(renderAll().value(0), 111);

        QVERIFY(wav::writeLevel(path("changing.wav"), 222, kBlock + 3));
        player.play(path("changing.wav"));
        QVERIFY(settle());
        const QVector<int> out = renderAll();
        QCOMPARE(out.value(0), 222);
        QCOMPARE(int(std::count(out.begin(), out.end(), 222)), kBlock + 3);
    }

    void pausedSoundHoldsItsPlaceAndStoppedOneIsSilent()
    {
        NativeAudioPlayer player;
        player.setVolume(100);
        QSignalSpy finished(&player, &NativeAudioPlayer::finished);
        player.play(path(notes[4].name)); // 7 blocks and 300 frames
        QVERIFY(settle());
        engine()->renderManually(2);
        player.pause();
        QVERIFY(player.isPaused());
        QCOMPARE(player.position(), 2LL * kBlock * 1000 / 44100);
        const QVector<int> paused = left(engine()->renderManually(3));
        QVERIFY(std::all_of(paused.begin(), paused.end(), [](int v) { return v == 0; }));
        player.play();
        QVERIFY(player.isPlaying());
        const QVector<int> rest = renderAll();
        QCOMPARE(int(std::count(rest.begin(), rest.end(), notes[4].bit)), notes[4].frames - 2 * kBlock);
        QCOMPARE(finished.count(), 1);

        player.play(path(notes[4].name));
        QVERIFY(settle());
        engine()->renderManually(1);
        player.stop();
        QVERIFY(player.isStopped());
        QCOMPARE(engine()->soundCount(), 0);
        const QVector<int> after = left(engine()->renderManually(2));
        QVERIFY(std::all_of(after.begin(), after.end(), [](int v) { return v == 0; }));
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
    }

    void quickPressesCostNoMoreThanOne()
    {
        // The note pool's players are released once their sounds end; the
        // PCM is shared, so twenty presses keep one copy per string.
        AudioPoolPlayer* pool = AudioPoolPlayer::instance();
        pool->setVolume(50);
        const auto press = [&] {
            for (const Note& n : notes)
                pool->play(path(n.name));
            QCoreApplication::processEvents();
        };
        press();
        QVERIFY(settle());
        const qint64 afterOne = engine()->cachedBytes();
        const int cachedAfterOne = engine()->cachedCount();
        for (int i = 1; i < 20; ++i)
            press();
        QCOMPARE(pool->pool()->players().size(), 100);
        QVERIFY(settle());
        QCOMPARE(engine()->cachedBytes(), afterOne);
        QCOMPARE(engine()->cachedCount(), cachedAfterOne);
        QCOMPARE(engine()->soundCount(), 100);
        renderAll();
        QVERIFY(pool->pool()->players().isEmpty());
        QCOMPARE(engine()->soundCount(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_SampleEngine)
#include "tst_SampleEngine.moc"
