// A running metronome while its sound server goes away: a PulseAudio server
// of the test's own (scripts/sound-server.sh) is stopped and started again
// at the same address, or its sink is unloaded and loaded again; the ticks
// are heard again at the sink within a few seconds of the server taking
// clients, and nobody is told that sound is unavailable for an absence that
// short. Skipped only where PulseAudio is not installed; test.sh's runs ask
// for it (STRUMVALE_SOUND_SERVER=required).

#include "AppTestMain.h"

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
        const qint64 absence = away.elapsed();
        QElapsedTimer back;
        back.start();
        Recorder after;
        QVERIFY(after.start());
        QTRY_VERIFY_WITH_TIMEOUT(after.heardSince(0), 6000);
        qInfo("ticks heard %lld ms after the server took clients", back.elapsed());
        QVERIFY2(back.elapsed() <= 4000, qPrintable(QString::number(back.elapsed())));
        // An absence shorter than the wait is no reason to tell the user
        // anything (a busy machine may take longer to start the server);
        // whatever was told is taken back.
        if (absence < QMMultiMedia::SampleOutput::kWaitForServerMs - 500)
            QCOMPARE(unavailable.count(), 0);
        QTRY_COMPARE(available.count(), unavailable.count());
        QVERIFY(SampleEngine::instance()->deviceOpen());
    }
};

STRUMVALE_APP_TEST_MAIN(tst_SoundServerRestart)
#include "tst_SoundServerRestart.moc"
