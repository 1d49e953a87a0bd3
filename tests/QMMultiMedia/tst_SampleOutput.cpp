// The silent output (no sound device, as on CI): idle it stops rendering
// until a sound comes, but held running it keeps the stream's frames going
// so that a sound can be placed at a frame ahead; and the mixer tells which
// frame it rendered when, which is how a time becomes a frame. Devices that
// cannot be opened, that fail or that take nothing are left for the next
// one, down to the silent clock, and the user hears why once.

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

// A device as the output sees one. How it behaves is set per row: it may
// refuse to open, take nothing at all after opening (a stream the server
// never reads, as Qt's own output did with a small buffer), stop taking
// sound after a while, or fail later.
struct FakeDevice
{
    enum Kind { Refuses, TakesNothing, StopsTaking, Works, FailsLater };
    Kind kind = Works;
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
    bool start(const Render& render, QString* why) override
    {
        ++m_device->starts;
        if (m_device->kind == FakeDevice::Refuses) {
            *why = QStringLiteral("refused");
            return false;
        }
        m_render = render;
        m_stop = false;
        m_thread = std::thread([this] {
            QVector<qint16> out(441 * 2);
            const auto begun = std::chrono::steady_clock::now();
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const auto since = std::chrono::steady_clock::now() - begun;
                if (m_device->kind == FakeDevice::TakesNothing
                    || (m_device->kind == FakeDevice::StopsTaking && since > std::chrono::milliseconds(800)))
                    continue;
                if (m_device->kind == FakeDevice::FailsLater
                    && std::chrono::steady_clock::now() - begun > std::chrono::milliseconds(200)) {
                    m_failed = true;
                    continue;
                }
                m_render(out.data(), 441);
                m_device->taken += 441;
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
    void setResting(bool) override {}
    QString failure() const override { return m_failed ? QStringLiteral("gone") : QString(); }

private:
    FakeDevice* m_device;
    QString m_name;
    Render m_render;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
};

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
        QTest::newRow("first takes nothing") << int(FakeDevice::TakesNothing) << int(FakeDevice::Works) << "card"
                                             << "";
        QTest::newRow("first stops taking") << int(FakeDevice::StopsTaking) << int(FakeDevice::Works) << "card"
                                            << "";
        QTest::newRow("first fails later") << int(FakeDevice::FailsLater) << int(FakeDevice::Works) << "card" << "";
        QTest::newRow("both refuse") << int(FakeDevice::Refuses) << int(FakeDevice::Refuses) << ""
                                     << "server: refused; card: refused";
        QTest::newRow("one refuses, one stops taking")
            << int(FakeDevice::Refuses) << int(FakeDevice::StopsTaking) << ""
            << "server: refused; card: it took no sound for a second";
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
        // A sound is playing: a device that takes nothing now has failed.
        const int frames = SoundSample::kRate * 5;
        mixer.start({{1, std::make_shared<const SoundSample>(QVector<qint16>(frames, 1000), 1)}});
        output.open();
        output.wake();
        QTRY_VERIFY_WITH_TIMEOUT(output.deviceName() == playsOn
                                     && (playsOn.isEmpty() ? unavailable.count() > 0 : mixer.framesRendered() > 0),
                                 8000);
        // The sound goes on being rendered wherever it plays now.
        const qint64 rendered = mixer.framesRendered();
        QTRY_VERIFY(mixer.framesRendered() > rendered + SoundSample::kRate / 5);
        QCOMPARE(output.deviceName(), playsOn);
        if (playsOn == "card")
            QVERIFY(card.taken > 0);
        QCOMPARE(server.starts.load(), 1);
        QCOMPARE(card.starts.load(), first == FakeDevice::Works ? 0 : 1);
        // Told once, however long the silence lasts.
        QTest::qWait(300);
        QCOMPARE(unavailable.count(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QCOMPARE(unavailable.at(0).at(0).toString(), told);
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
