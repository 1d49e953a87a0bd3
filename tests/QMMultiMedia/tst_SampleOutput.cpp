// The silent output (no sound device, as on CI): idle it stops rendering
// until a sound comes, but held running it keeps the stream's frames going
// so that a sound can be placed at a frame ahead; and the mixer tells which
// frame it rendered when, which is how a time becomes a frame. Devices that
// cannot be opened or that fail are left for the next one, down to the
// silent clock, and the user hears why once; a device that only takes
// nothing for a while is resting, not gone; a sound server that goes away
// is waited for and taken back.

#include <QMMultiMedia/SampleBackend.h>
#include <QMMultiMedia/SampleMixer.h>
#include <QMMultiMedia/SampleOutput.h>

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using QMMultiMedia::SampleBackend;
using QMMultiMedia::SampleMixer;
using QMMultiMedia::SampleOutput;
using QMMultiMedia::SoundSample;

namespace {

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Each line printed while it lives, with the category it came under.
struct PrintedLines
{
    static QStringList& lines()
    {
        static QStringList collected;
        return collected;
    }
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        lines() << QString("%1: %2").arg(context.category ? context.category : "", text);
    }
    QtMessageHandler previous = qInstallMessageHandler(&PrintedLines::handler);
    PrintedLines() { lines().clear(); }
    ~PrintedLines() { qInstallMessageHandler(previous); }
};

// A device as the output sees one. How it behaves is set per row: it may
// refuse to open, take nothing at all after opening (a sink that rests or
// is slow to wake), stop taking sound after a while, or fail later; a
// server may go away and come back (it reconnects by itself).
struct FakeDevice
{
    enum Kind { Refuses, TakesNothing, StopsTaking, Works, FailsLater };
    Kind kind = Works;
    bool reconnects = false;
    // Where it plays, reported as a server does: the frame heard now lies
    // this far behind what it was given (0: no reports).
    qint64 heardBehind = 0;
    std::atomic<bool> away{false};
    std::atomic<qint64> taken{0};
    std::atomic<int> starts{0};
};

class FakeBackend : public SampleBackend
{
public:
    FakeBackend(FakeDevice* device, QString name)
        : m_device(device)
        , m_name(std::move(name))
    {
    }
    ~FakeBackend() override { stop(); }

    QString name() const override { return m_name; }
    bool start(Source* source, QString* why) override
    {
        ++m_device->starts;
        if (m_device->kind == FakeDevice::Refuses) {
            *why = QStringLiteral("refused");
            return false;
        }
        m_source = source;
        m_stop = false;
        m_state = State::Ready;
        m_thread = std::thread([this] {
            QVector<qint16> out(441 * 2);
            const auto begun = std::chrono::steady_clock::now();
            bool wasAway = false;
            // A device's clock runs on however late its thread wakes: it
            // takes what is due by the time passed, in pieces.
            qint64 took = 0;
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // A server coming and going tells of it, as libpulse does.
                if (m_device->away != wasAway) {
                    wasAway = m_device->away;
                    m_state = wasAway ? State::Away : (m_active ? State::Playing : State::Ready);
                    notifyState();
                }
                const auto since = std::chrono::steady_clock::now() - begun;
                if (m_device->kind == FakeDevice::FailsLater && since > std::chrono::milliseconds(200)
                    && m_state != State::Away) {
                    m_state = State::Away;
                    notifyState();
                }
                const qint64 due = std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 441 / 10000;
                if (!m_active || m_state == State::Away || m_device->kind == FakeDevice::TakesNothing
                    || (m_device->kind == FakeDevice::StopsTaking && since > std::chrono::milliseconds(800))) {
                    took = due;
                    continue;
                }
                for (; took + 441 <= due && !m_stop; took += 441) {
                    m_source->render(out.data(), 441);
                    m_device->taken += 441;
                }
                if (m_device->heardBehind > 0) {
                    m_source->playingAt(m_source->writeFrame() - m_device->heardBehind, steadyNs(), m_fresh);
                    m_fresh = false;
                }
            }
        });
        return true;
    }
    void stop() override
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    void setActive(bool active) override
    {
        m_active = active;
        if (m_state != State::Away)
            m_state = active ? State::Playing : State::Ready;
    }
    void setResting(bool) override {}
    bool reconnects() const override { return m_device->reconnects; }
    State state() const override { return m_state; }
    QString failure() const override { return m_state == State::Away ? QStringLiteral("gone") : QString(); }

private:
    FakeDevice* m_device;
    QString m_name;
    Source* m_source = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_active{false};
    std::atomic<State> m_state{State::Opening};
    bool m_fresh = true;
};

} // namespace

class tst_SampleOutput : public QObject
{
    Q_OBJECT
private slots:
    void idleOutputRestsUnlessHeld()
    {
        SampleMixer mixer;
        SampleOutput output(&mixer, false);
        output.open();
        QTest::qWait(50);
        // Nothing to play: it rendered at most its first step and rests.
        const qint64 resting = mixer.framesRendered();
        QTest::qWait(100);
        QCOMPARE(mixer.framesRendered(), resting);

        output.setKeepRunning(true);
        const qint64 held = mixer.framesRendered();
        QTRY_VERIFY(mixer.framesRendered() > held + 2 * SampleMixer::kBlockFrames);

        output.setKeepRunning(false);
        QTest::qWait(50);
        const qint64 released = mixer.framesRendered();
        QTest::qWait(100);
        QCOMPARE(mixer.framesRendered(), released);
    }

    void deviceThatFailsIsLeftForTheNext_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("playsOn"); // empty: the silent clock
        QTest::addColumn<QString>("told");    // what the user hears, empty: nothing
        QTest::newRow("first works") << int(FakeDevice::Works) << int(FakeDevice::Works) << "server" << "";
        QTest::newRow("first refuses") << int(FakeDevice::Refuses) << int(FakeDevice::Works) << "card" << "";
        // Resting, or slow to wake: not gone until it says so.
        QTest::newRow("first takes nothing") << int(FakeDevice::TakesNothing) << int(FakeDevice::Works) << "server"
                                             << "";
        QTest::newRow("first stops taking") << int(FakeDevice::StopsTaking) << int(FakeDevice::Works) << "server"
                                            << "";
        QTest::newRow("first fails later") << int(FakeDevice::FailsLater) << int(FakeDevice::Works) << "card" << "";
        QTest::newRow("both refuse") << int(FakeDevice::Refuses) << int(FakeDevice::Refuses) << ""
                                     << "server: refused; card: refused";
        QTest::newRow("one refuses, one fails later")
            << int(FakeDevice::Refuses) << int(FakeDevice::FailsLater) << "" << "server: refused; card: gone";
    }

    void deviceThatFailsIsLeftForTheNext()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, playsOn);
        QFETCH(QString, told);
        FakeDevice server, card;
        server.kind = FakeDevice::Kind(first);
        card.kind = FakeDevice::Kind(second);
        SampleMixer mixer;
        SampleOutput output(&mixer, true);
        output.setBackends({[&] { return std::unique_ptr<SampleBackend>(new FakeBackend(&server, "server")); },
                            [&] { return std::unique_ptr<SampleBackend>(new FakeBackend(&card, "card")); }});
        QSignalSpy unavailable(&output, &SampleOutput::unavailable);
        const int frames = SoundSample::kRate * 5;
        mixer.start({{1, std::make_shared<const SoundSample>(QVector<qint16>(frames, 1000), 1)}});
        output.open();
        output.wake();
        QTRY_VERIFY_WITH_TIMEOUT(output.deviceName() == playsOn && (playsOn.isEmpty() ? unavailable.count() > 0 : true),
                                 8000);
        QTest::qWait(1200);
        QCOMPARE(output.deviceName(), playsOn);
        // The sound goes on being rendered wherever it plays now, but for
        // a device that takes nothing.
        if (server.kind != FakeDevice::TakesNothing && server.kind != FakeDevice::StopsTaking) {
            const qint64 rendered = mixer.framesRendered();
            QTRY_VERIFY(mixer.framesRendered() > rendered + SoundSample::kRate / 5);
        }
        if (playsOn == "card")
            QVERIFY(card.taken > 0);
        QCOMPARE(server.starts.load(), 1);
        QCOMPARE(card.starts.load(), playsOn == "server" ? 0 : 1);
        // Told once, however long the silence lasts.
        QTest::qWait(300);
        QCOMPARE(unavailable.count(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QCOMPARE(unavailable.at(0).at(0).toString(), told);
    }

    // A sound server that goes away is waited for: the sounds keep their
    // time on the silent clock meanwhile, and the server plays again the
    // moment it is back. Only a server away for longer than the wait
    // lets the card play, or the user hear that nothing can be heard,
    // which is taken back when the server returns.
    void serverAwayIsWaitedForAndTakenBack_data()
    {
        QTest::addColumn<int>("awayMs");
        QTest::addColumn<bool>("cardWorks");
        QTest::addColumn<QString>("meanwhile"); // what plays at the end of the absence
        QTest::addColumn<int>("told");
        QTest::newRow("back within the wait") << 300 << true << "" << 0;
        QTest::newRow("card takes over, server taken back") << 1500 << true << "card" << 0;
        QTest::newRow("nothing else plays: told, then told it is back") << 1500 << false << "" << 1;
    }

    void serverAwayIsWaitedForAndTakenBack()
    {
        QFETCH(int, awayMs);
        QFETCH(bool, cardWorks);
        QFETCH(QString, meanwhile);
        QFETCH(int, told);
        FakeDevice server, card;
        server.reconnects = true;
        card.kind = cardWorks ? FakeDevice::Works : FakeDevice::Refuses;
        SampleMixer mixer;
        SampleOutput output(&mixer, true);
        output.setWaitForServerMs(800);
        output.setBackends({[&] { return std::unique_ptr<SampleBackend>(new FakeBackend(&server, "server")); },
                            [&] { return std::unique_ptr<SampleBackend>(new FakeBackend(&card, "card")); }});
        QSignalSpy unavailable(&output, &SampleOutput::unavailable);
        QSignalSpy available(&output, &SampleOutput::available);
        const PrintedLines printed;
        output.setKeepRunning(true);
        output.open();
        QTRY_COMPARE(output.deviceName(), QStringLiteral("server"));
        server.away = true;
        QTRY_VERIFY(output.deviceName() != QStringLiteral("server"));
        // Time goes on at the device's pace without it.
        const qint64 before = mixer.framesRendered();
        QTest::qWait(awayMs);
        const qint64 during = mixer.framesRendered() - before;
        QVERIFY2(std::abs(during - qint64(awayMs) * SoundSample::kRate / 1000) < SoundSample::kRate / 5,
                 qPrintable(QString("%1 frames in %2 ms").arg(during).arg(awayMs)));
        QCOMPARE(output.deviceName(), meanwhile);
        QCOMPARE(unavailable.count(), told);
        server.away = false;
        QTRY_COMPARE(output.deviceName(), QStringLiteral("server"));
        QCOMPARE(available.count(), told);
        QCOMPARE(server.starts.load(), 1);
        const qint64 back = server.taken;
        QTRY_VERIFY(server.taken > back + SoundSample::kRate / 10);
        // What the server did is said under its own category, which tests of
        // pages pass over: a busy or restarting server is not a page's fault.
        QVERIFY(!printed.lines().isEmpty());
        for (const QString& line : printed.lines())
            QVERIFY2(line.startsWith("strumvale.sound.device: "), qPrintable(line));
    }

    // A server heard some way behind what it was given goes away: the
    // silent clock goes on from the frame the server was hearing, so the
    // sounds (a metronome's grid) keep the time they were heard on, not
    // jump ahead by what the server held.
    void silentClockGoesOnFromWhatWasHeard()
    {
        FakeDevice server;
        server.reconnects = true;
        server.heardBehind = SoundSample::kRate / 5; // 200 ms
        SampleMixer mixer;
        SampleOutput output(&mixer, true);
        output.setWaitForServerMs(5000);
        output.setBackends({[&] { return std::unique_ptr<SampleBackend>(new FakeBackend(&server, "server")); }});
        output.setKeepRunning(true);
        output.open();
        QTRY_VERIFY(server.taken > SoundSample::kRate / 5);
        const SampleOutput::Playing heard = output.playing();
        QVERIFY(heard.clockNs > 0);
        server.away = true;
        QTRY_VERIFY(output.deviceName().isEmpty());
        QTest::qWait(200);
        const SampleOutput::Playing silent = output.playing();
        // Carried on at the mixer's rate from the server's last report.
        const qint64 expected = heard.frame + (silent.clockNs - heard.clockNs) * SoundSample::kRate / 1000000000;
        QVERIFY2(std::abs(silent.frame - expected) < SoundSample::kRate / 20,
                 qPrintable(QString("the silent clock hears frame %1, %2 ms off the server's timing")
                                .arg(silent.frame)
                                .arg(double(silent.frame - expected) * 1000 / SoundSample::kRate)));
        server.away = false;
        QTRY_COMPARE(output.deviceName(), QStringLiteral("server"));
    }

    void lastBlockTellsWhenWhichFrameWasRendered()
    {
        SampleMixer mixer;
        QCOMPARE(mixer.lastBlock().frame, qint64(-1));
        QVector<qint16> out(SampleMixer::kBlockFrames * SampleMixer::kChannels);
        for (int block = 0; block < 3; ++block) {
            const qint64 before = steadyNs();
            mixer.renderBlock(out.data());
            const qint64 after = steadyNs();
            const SampleMixer::Event last = mixer.lastBlock();
            QCOMPARE(last.frame, qint64(block) * SampleMixer::kBlockFrames);
            QVERIFY(last.clockNs >= before && last.clockNs <= after);
        }
    }
};

QTEST_GUILESS_MAIN(tst_SampleOutput)
#include "tst_SampleOutput.moc"
