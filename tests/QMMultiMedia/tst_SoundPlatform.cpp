#include "WavFixture.h"

#include <QMMultiMedia/AudioPlayerPlatform.h>
#include <QMMultiMedia/SoundPlatform.h>

#include <QLibrary>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace QMMultiMedia;

// The sound platform as a test program links it, and as the application
// loads it after its first frame: the module on its own.
class tst_SoundPlatform : public QObject
{
    Q_OBJECT

private:
    using Entry = SoundPlatform* (*)();

    // The module as the application loads it, or null.
    static SoundPlatform* modulePlatform()
    {
        static QLibrary library(QStringLiteral(STRUMVALE_SOUND_MODULE));
        if (!library.isLoaded() && !library.load())
            return nullptr;
        const auto entry = reinterpret_cast<Entry>(library.resolve("strumvaleSoundModule"));
        return entry ? entry() : nullptr;
    }

    QTemporaryDir m_dir;
    QString m_tone;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A quarter second of a quiet square wave.
        m_tone = m_dir.filePath(QStringLiteral("tone.wav"));
        QVERIFY(wav::writeSquare(m_tone, 11025));
    }

    void linkedPlatformIsHandedOutInALaterTurn()
    {
        QVERIFY(SoundPlatform::isLinked());
        QVERIFY(SoundPlatform::instance());
        QObject context;
        int calls = 0;
        SoundPlatform* seen = nullptr;
        SoundPlatform::whenReady(&context, [&](SoundPlatform* platform) {
            ++calls;
            seen = platform;
        });
        // Never inside the caller's own turn (a paint event, for one).
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(seen, SoundPlatform::instance());
    }

    void jobOfAContextGoneMeanwhileIsDropped()
    {
        auto context = std::make_unique<QObject>();
        bool called = false;
        SoundPlatform::whenReady(context.get(), [&](SoundPlatform*) { called = true; });
        context.reset();
        QTest::qWait(50);
        QVERIFY(!called);
    }

    void moduleLoadsAndPlaysOnItsOwn()
    {
        SoundPlatform* platform = modulePlatform();
        QVERIFY2(platform, "the sound module does not load");
        // The module's own engine, not the one linked into this test.
        QVERIFY(platform != SoundPlatform::instance());

        QObject owner;
        AudioPlayerPlatform* player = platform->createPlayer(&owner);
        QVERIFY(player);
        QCOMPARE(player->signalSource()->parent(), &owner);
        QSignalSpy finished(player->signalSource(), SIGNAL(finished()));
        QSignalSpy failed(player->signalSource(), SIGNAL(failed()));
        player->applyVolume(50);
        player->playFile(m_tone);
        QVERIFY(player->playing());
        // Without a sound device the module renders into nothing at real-time
        // pace, so the end still comes.
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(!player->playing());
        QVERIFY(player->mediaDuration() >= 240);

        player->playFile(m_dir.filePath(QStringLiteral("missing.wav")));
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(finished.count(), 1);
    }

    void moduleExportsOnlyItsEntry()
    {
        QLibrary library(QStringLiteral(STRUMVALE_SOUND_MODULE));
        QVERIFY(library.load());
        QVERIFY(library.resolve("strumvaleSoundModule"));
        // Were the engine's symbols exported, a program holding a copy of its
        // own would have the module's calls land in that copy.
        QVERIFY(!library.resolve("strumvaleLinkedSoundPlatform"));
        QVERIFY(!library.resolve("_ZN12QMMultiMedia12SampleEngine8instanceEv"));
    }
};

QTEST_MAIN(tst_SoundPlatform)
#include "tst_SoundPlatform.moc"
