// A running metronome while its sound server goes away: a PulseAudio server
// of the test's own (scripts/sound-server.sh) is stopped and started again
// at the same address, or its sink is unloaded and loaded again; the ticks
// are heard again at the sink within a beat of the server taking clients
// (or of its sink coming back), and nobody is told that sound is unavailable
// for an absence that short. A server that hangs (stopped by a signal) or a loop of libpulse's
// held up in its work never holds up the thread that has a sound to place:
// presses return at once. Skipped only where PulseAudio is not installed;
// test.sh's runs ask for it (STRUMVALE_SOUND_SERVER=required).

#include "AppTestMain.h"

#include "../../bench/DeviceChanges.h"

#include <QMMultiMedia/PulseAudioOutput.h>
#include <QMMultiMedia/SampleEngine.h>
#include <QMMultiMedia/SampleOutput.h>
#include <QMMultiMedia/SoundNotice.h>
#include <QMMusic/Metronome.h>
#include <QMMusic/MetronomeControls.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <signal.h>

using QMMultiMedia::SampleEngine;

namespace {

const QString kScript = QStringLiteral(STRUMVALE_SOURCE_DIR "/scripts/sound-server.sh");

bool runScript(const QString& action, const QString& dir, QString* output = nullptr)
{
    QProcess script;
    script.start(QStringLiteral("bash"), {kScript, action, dir});
    const bool ok = script.waitForFinished(20000) && script.exitStatus() == QProcess::NormalExit
        && script.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(script.readAllStandardOutput());
    return ok;
}

QString pactl(const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    const bool done = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The default sink's monitor, recorded by parec; it ends with its server.
class Recorder
{
public:
    Recorder()
    {
        m_parec.setProgram(QStringLiteral("parec"));
        m_parec.setArguments({QStringLiteral("--device=strumvale_null.monitor"), QStringLiteral("--format=s16le"),
                              QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                              QStringLiteral("--raw"), QStringLiteral("--latency-msec=50")});
        QObject::connect(&m_parec, &QProcess::readyReadStandardOutput,
                         [this] { m_bytes += m_parec.readAllStandardOutput(); });
    }
    ~Recorder()
    {
        m_parec.kill();
        m_parec.waitForFinished(3000);
    }
    bool start()
    {
        m_parec.start();
        return m_parec.waitForStarted(5000);
    }
    // Sound louder than a whisper in what arrived from `from` bytes on.
    bool heardSince(int from) const
    {
        const auto* s = reinterpret_cast<const qint16*>(m_bytes.constData());
        for (int i = from / 2; i < m_bytes.size() / 2; ++i) {
            if (std::abs(s[i]) > 100)
                return true;
        }
        return false;
    }
    int size() const { return m_bytes.size(); }

private:
    QProcess m_parec;
    QByteArray m_bytes;
};

// The server's process, stopped as a hung server stands still, and let go
// again however the test ends.
class Hang
{
public:
    explicit Hang(const QString& serverDir)
    {
        QFile f(serverDir + QStringLiteral("/pid"));
        if (f.open(QIODevice::ReadOnly))
            m_pid = f.readAll().trimmed().toInt();
        if (m_pid > 0 && ::kill(m_pid, SIGSTOP) != 0)
            m_pid = 0;
    }
    ~Hang()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }
    bool holds() const { return m_pid > 0; }

private:
    pid_t m_pid = 0;
};

// Silence for the output, with a sound always waiting to cut in; its render
// can be held, as the machine holds a loop thread it has set aside (with
// libpulse's lock taken, since libpulse renders under it).
class HeldSource : public QMMultiMedia::SampleBackend::Source
{
public:
    void render(qint16* out, int frames) override
    {
        std::fill(out, out + frames * 2, qint16(0));
        m_frames += frames;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_hold)
            return;
        m_holding = true;
        m_changed.notify_all();
        // One render is held, for three seconds at most: a caller that
        // waits for the loop fails the test rather than hanging it.
        m_changed.wait_for(lock, std::chrono::seconds(3), [this] { return !m_hold; });
        m_hold = false;
        m_holding = false;
    }
    qint64 writeFrame() const override { return m_frames; }
    bool cutInWaiting() const override { return true; }
    qint64 rewindFor(qint64) override
    {
        ++m_asked;
        return m_frames;
    }
    void playingAt(qint64, qint64, bool) override {}

    void hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = true;
    }
    // True once a render has been held (waits up to timeoutMs).
    bool waitHolding(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_holding; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = false;
        m_changed.notify_all();
    }
    int asked() const { return m_asked; }

private:
    std::atomic<qint64> m_frames{0};
    std::atomic<int> m_asked{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold = false;
    bool m_holding = false;
};

} // namespace

class tst_SoundServerRestart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_server;

    bool startServer()
    {
        QString exports;
        if (!runScript(QStringLiteral("start"), m_server, &exports))
            return false;
        // "export PULSE_SERVER=... PULSE_CLIENTCONFIG=...": the same address
        // every time.
        for (const QString& pair : exports.trimmed().section(' ', 1).split(' ', Qt::SkipEmptyParts))
            qputenv(qPrintable(pair.section('=', 0, 0)), pair.section('=', 1).toLocal8Bit());
        return true;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty()) {
            if (qgetenv("STRUMVALE_SOUND_SERVER") == "required")
                QFAIL("pulseaudio or parec is missing, though the run asks for a sound server");
            QSKIP("pulseaudio is not installed");
        }
        QVERIFY(m_dir.isValid());
        m_server = m_dir.filePath(QStringLiteral("server"));
        QVERIFY(startServer());
        // Sanitizer builds on a machine shared by parallel tests fall behind
        // a small buffer now and then; what is checked here does not depend
        // on it.
        SampleEngine::setLatencyMs(60);
        QFile::remove(QStringLiteral("Resources"));
        QVERIFY(QFile::link(QStringLiteral(STRUMVALE_RESOURCES_DIR), QStringLiteral("Resources")));
        QSignalSpy opened(SampleEngine::instance(), &SampleEngine::outputOpened);
        SampleEngine::instance()->warmUp();
        QVERIFY(opened.wait(10000));
        QVERIFY2(opened.at(0).at(0).toBool(), "the engine did not open the sound server");
    }

    void cleanupTestCase()
    {
        QFile::remove(QStringLiteral("Resources"));
        if (!m_server.isEmpty())
            runScript(QStringLiteral("stop"), m_server);
    }

    void ticksComeBack_data()
    {
        QTest::addColumn<bool>("wholeServer"); // else only its sink
        QTest::newRow("server stopped and started again") << true;
        QTest::newRow("sink unloaded and loaded again") << false;
    }

    void ticksComeBack()
    {
        QFETCH(bool, wholeServer);
        QSignalSpy unavailable(QMMultiMedia::SoundNotice::instance(), &QMMultiMedia::SoundNotice::soundUnavailable);
        QSignalSpy available(QMMultiMedia::SoundNotice::instance(), &QMMultiMedia::SoundNotice::soundAvailable);
        QElapsedTimer away;
        QMMusic::Metronome metronome(nullptr);
        metronome.findChild<QMMusic::MetronomeControls*>()->setTempo(208);
        {
            Recorder before;
            QVERIFY(before.start());
            QTRY_VERIFY_WITH_TIMEOUT(before.heardSince(0), 5000);
        }
        bool ok = false;
        away.start();
        if (wholeServer) {
            QVERIFY(runScript(QStringLiteral("stop"), m_server));
            QTest::qWait(1000);
            QVERIFY(startServer());
        } else {
            const QString sinks = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")});
            QString module;
            for (const QString& line : sinks.split('\n')) {
                if (line.contains(QStringLiteral("module-null-sink")))
                    module = line.section('\t', 0, 0);
            }
            QVERIFY(!module.isEmpty());
            pactl({QStringLiteral("unload-module"), module}, &ok);
            QVERIFY(ok);
            QTest::qWait(1000);
            pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                   QStringLiteral("sink_name=strumvale_null"), QStringLiteral("rate=44100")},
                  &ok);
            QVERIFY(ok);
            pactl({QStringLiteral("set-default-sink"), QStringLiteral("strumvale_null")}, &ok);
        }
        // The server takes clients from here on.
        const double up = devicechange::steadyNs();
        const qint64 absence = away.elapsed();
        devicechange::MonitorRecorder after(QStringLiteral("strumvale_null"));
        after.start();
        QElapsedTimer back;
        back.start();
        qint64 first = -1;
        while (first < 0 && back.elapsed() < 6000) {
            QTest::qWait(10);
            const std::vector<qint16> heard = after.samples();
            for (size_t i = 0; i < heard.size() && first < 0; ++i)
                if (std::abs(heard[i]) > 100)
                    first = qint64(i);
        }
        QVERIFY2(first >= 0, "no tick heard after the server came back");
        // A tick every beat: the first is heard within a beat of the server
        // taking clients, or of the recording's own stream beginning to
        // record, where that took longer (the floor), give or take the
        // stream's buffer; the time the sink itself stood still meanwhile
        // (a machine too busy for the server: its frames are missing from
        // the recording) is not the program's.
        const double from = std::max(up, after.timeOfFrame(0));
        const double stood = after.lostNs(from, after.timeOfFrame(first));
        const double heardMs = (after.timeOfFrame(first) - from - stood) / 1e6;
        qInfo("ticks heard %.0f ms after the server took clients (recording from %.0f ms, the sink standing still "
              "for %.0f ms)",
              (after.timeOfFrame(first) - up) / 1e6, (after.timeOfFrame(0) - up) / 1e6, stood / 1e6);
        QVERIFY2(heardMs <= 60000.0 / 208 + 100, qPrintable(QString::number(heardMs)));
        // An absence shorter than the wait is no reason to tell the user
        // anything (a busy machine may take longer to start the server);
        // whatever was told is taken back.
        if (absence < QMMultiMedia::SampleOutput::kWaitForServerMs - 500)
            QCOMPARE(unavailable.count(), 0);
        QTRY_COMPARE(available.count(), unavailable.count());
        QVERIFY(SampleEngine::instance()->deviceOpen());
    }

    // The caller of soundWaiting() (the GUI thread, for a press) only rings
    // the loop: neither a loop held in its work nor a server that stopped
    // answering keeps it. The question is asked all the same, once the
    // loop runs again.
    void soundWaitingNeverWaits_data()
    {
        QTest::addColumn<bool>("serverHangs"); // else the loop is held
        QTest::newRow("libpulse's loop held up in a render") << false;
        QTest::newRow("server stopped by a signal") << true;
    }

    void soundWaitingNeverWaits()
    {
        QFETCH(bool, serverHangs);
        HeldSource source;
        QMMultiMedia::PulseAudioOutput output(60);
        QString why;
        QVERIFY2(output.start(&source, &why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(output.state() == QMMultiMedia::SampleBackend::State::Ready, 10000);
        output.setActive(true);
        QTRY_VERIFY_WITH_TIMEOUT(source.writeFrame() > 0, 5000);
        const int askedBefore = source.asked();
        {
            std::unique_ptr<Hang> hang;
            if (serverHangs) {
                hang = std::make_unique<Hang>(m_server);
                QVERIFY(hang->holds());
            } else {
                source.hold();
                QVERIFY2(source.waitHolding(5000), "the server asked for no sound");
            }
            // The loop stays held for seconds; a caller that waited for it
            // would take that long.
            QElapsedTimer call;
            call.start();
            for (int i = 0; i < 20; ++i)
                output.soundWaiting();
            const qint64 took = call.elapsed();
            QVERIFY2(took < 500, qPrintable(QStringLiteral("20 calls took %1 ms").arg(took)));
            QTest::qWait(300);
            source.release();
        }
        QTRY_VERIFY_WITH_TIMEOUT(source.asked() > askedBefore, 5000);
        output.stop();
    }

    // A press on a hung server returns at once, and the sound is heard once
    // the server runs again.
    void pressesReturnWhileTheServerHangs()
    {
        SampleEngine* engine = SampleEngine::instance();
        QTRY_VERIFY_WITH_TIMEOUT(engine->deviceOpen(), 10000);
        QTest::qWait(300);
        qint64 longest = 0;
        {
            Hang hang(m_server);
            QVERIFY(hang.holds());
            for (int i = 0; i < 5; ++i) {
                QElapsedTimer press;
                press.start();
                engine->play(QStringLiteral("Resources/tick.wav"), 100, nullptr);
                // The pass ends: the sounds go to the mixer and the
                // output is told.
                QCoreApplication::processEvents();
                longest = std::max(longest, press.elapsed());
                QTest::qWait(100);
            }
        }
        QVERIFY2(longest < 500, qPrintable(QStringLiteral("a press took %1 ms").arg(longest)));
        // Recording before the press: the press is heard at once.
        devicechange::MonitorRecorder after(QStringLiteral("strumvale_null"));
        after.start();
        QTRY_VERIFY_WITH_TIMEOUT(after.frames() > 0, 6000);
        engine->play(QStringLiteral("Resources/tick.wav"), 100, nullptr);
        const auto heard = [&after] {
            const std::vector<qint16> samples = after.samples();
            return std::any_of(samples.begin(), samples.end(), [](qint16 v) { return std::abs(v) > 100; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(heard(), 6000);
    }
};

STRUMVALE_APP_TEST_MAIN(tst_SoundServerRestart)
#include "tst_SoundServerRestart.moc"
