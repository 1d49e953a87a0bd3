/*
 * Drives the one shared list player through its calls and signals, and reads the shared
 * AudioPlayer to see which file it was really given. Both live for the whole program, so the order
 * of the slots matters: the checks of a fresh volume and of an empty list come before the first
 * list is filled, and cleanup stops the sound after each test. Stepping, jumping and appending use
 * files that are not there; the last test plays short real ones and waits for the list to run out
 * by itself.
 */
#include "AppTestMain.h"
#include "TestWav.h"

#include <QMMultiMedia/AudioListPlayer.h>
#include <QMMultiMedia/AudioPlayer.h>

using QMMultiMedia::AudioListPlayer;
using QMMultiMedia::AudioPlayer;

class tst_AudioListPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void freshStorePlaysAtHalfVolume();
    void emptyListHasNoCurrentTrack();
    void nextAndPrevious();
    void playFromList();
    void appendList();
    void playFolderAndCover();
    void playsToTheEndOfTheList();

private:
    // Points into a subfolder that no test creates, so playback cannot start, yet the url still
    // carries a file name to compare.
    QUrl missing(const QString& name) const { return QUrl::fromLocalFile(m_dir.filePath("missing/" + name)); }
    QTemporaryDir m_dir;
};

void tst_AudioListPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_AudioListPlayer::cleanup()
{
    AudioListPlayer::instance()->stop();
}

void tst_AudioListPlayer::freshStorePlaysAtHalfVolume()
{
    // Asserted first, since a volume already in the settings would leave the 50 below proving
    // nothing about the default.
    QVERIFY(!QMWidgets::App::instance()->settings()->contains("Strumvale/SoundVolume"));
    QCOMPARE(AudioListPlayer::instance()->volume(), 50.0);
    QVERIFY(!AudioListPlayer::instance()->isMuted());
}

void tst_AudioListPlayer::emptyListHasNoCurrentTrack()
{
    AudioListPlayer* list = AudioListPlayer::instance();
    QVERIFY(list->tracks().isEmpty());
    QCOMPARE(list->currentPosition(), 0);
    // The position reads 0 for an empty list as well as for the first track; the index of -1 is
    // what tells the two apart.
    QCOMPARE(list->currentTrackIndex(), -1);
    QCOMPARE(list->orderAt(0), -1);
    QVERIFY(!list->currentUrl().isValid());
    QVERIFY(list->currentFileName().isEmpty());
    QVERIFY(list->currentCover().isNull());

    QSignalSpy next(list, SIGNAL(nextTriggered()));
    QSignalSpy previous(list, SIGNAL(previousTriggered()));
    list->slotPlayNext();
    list->slotPlayPrevious();
    list->slotPlayFromList(missing("a.wav"));
    // Playing an empty list counts as no start: neither signal is emitted and the position stays
    // at 0.
    list->playList({});
    QCOMPARE(next.count() + previous.count(), 0);
    QCOMPARE(list->currentPosition(), 0);
}

// The tracks of these tests do not exist, so none ends by itself and the
// position moves only through the calls under test.
void tst_AudioListPlayer::nextAndPrevious()
{
    AudioListPlayer* list = AudioListPlayer::instance();
    QSignalSpy next(list, SIGNAL(nextTriggered()));
    QSignalSpy previous(list, SIGNAL(previousTriggered()));
    list->playList({ missing("a.wav"), missing("b.wav"), missing("track three.wav") });
    // Starting a list announces its first track through nextTriggered too, so the two steps that
    // follow bring the count to 3, not 2.
    QCOMPARE(next.count(), 1);
    QCOMPARE(list->currentPosition(), 0);
    QCOMPARE(list->currentUrl(), missing("a.wav"));
    QCOMPARE(AudioPlayer::instance()->file(), missing("a.wav").toLocalFile());

    list->slotPlayNext();
    list->slotPlayNext();
    QCOMPARE(next.count(), 3);
    QCOMPARE(list->currentPosition(), 2);
    QCOMPARE(list->currentTrackIndex(), 2);
    QCOMPARE(list->currentFileName(), QString("track three.wav"));
    QCOMPARE(AudioPlayer::instance()->file(), missing("track three.wav").toLocalFile());

    list->slotPlayNext(); // at the end: nothing
    QCOMPARE(next.count(), 3);
    QCOMPARE(list->currentPosition(), 2);

    list->slotPlayPrevious();
    list->slotPlayPrevious();
    QCOMPARE(previous.count(), 2);
    QCOMPARE(list->currentUrl(), missing("a.wav"));
    list->slotPlayPrevious(); // at the start: nothing
    QCOMPARE(previous.count(), 2);
    QCOMPARE(list->currentPosition(), 0);
}

void tst_AudioListPlayer::playFromList()
{
    AudioListPlayer* list = AudioListPlayer::instance();
    list->playList({ missing("a.wav"), missing("b.wav"), missing("a.wav"), missing("c.wav") });
    // Created after playList, so the announcement of the first track is not counted and each jump
    // below shows up as exactly one signal.
    QSignalSpy next(list, SIGNAL(nextTriggered()));
    QSignalSpy previous(list, SIGNAL(previousTriggered()));

    // The current track itself is not searched: the later copy is found.
    list->slotPlayFromList(missing("a.wav"));
    QCOMPARE(list->currentPosition(), 2);
    QCOMPARE(next.count(), 1);

    list->slotPlayFromList(missing("b.wav"));
    // The search also looks backwards: from position 2 the only b.wav lies at 1, and the jump is
    // reported as previous, where the one from 0 to 2 was reported as next.
    QCOMPARE(list->currentPosition(), 1);
    QCOMPARE(previous.count(), 1);
    QCOMPARE(AudioPlayer::instance()->file(), missing("b.wav").toLocalFile());

    // Only once in the list and current: not found.
    list->slotPlayFromList(missing("b.wav"));
    list->slotPlayFromList(missing("not listed.wav"));
    QCOMPARE(list->currentPosition(), 1);
    QCOMPARE(next.count(), 1);
    QCOMPARE(previous.count(), 1);
}

void tst_AudioListPlayer::appendList()
{
    AudioListPlayer* list = AudioListPlayer::instance();
    list->playList({ missing("a.wav") });
    QSignalSpy changed(list, SIGNAL(listChanged()));
    QSignalSpy next(list, SIGNAL(nextTriggered()));
    list->appendList({});
    QCOMPARE(changed.count(), 0);
    list->appendList({ missing("b.wav"), missing("c.wav") });
    QCOMPARE(changed.count(), 1);
    // Appending leaves playback alone: a.wav stays current at position 0, and the new tracks are
    // reached only by stepping on.
    QCOMPARE(next.count(), 0);
    QCOMPARE(list->tracks().size(), 3);
    // With three tracks the last position maps to track 2, so appended tracks take their places in
    // the order as well.
    QCOMPARE(list->orderAt(2), 2);
    QCOMPARE(list->currentPosition(), 0);
    QCOMPARE(AudioPlayer::instance()->file(), missing("a.wav").toLocalFile());
    list->slotPlayNext();
    QCOMPARE(list->currentUrl(), missing("b.wav"));
}

void tst_AudioListPlayer::playFolderAndCover()
{
    QTemporaryDir folder;
    // Written before a.wav so that the order expected below cannot come from the order of
    // creation. The files are empty, as only their names matter here.
    QFile(folder.filePath("b.wav")).open(QIODevice::WriteOnly);
    QFile(folder.filePath("a.wav")).open(QIODevice::WriteOnly);
    QFile(folder.filePath("notes.txt")).open(QIODevice::WriteOnly);
    // A folder whose name fits the filter; it must not turn up among the tracks, and neither must
    // notes.txt.
    QDir(folder.path()).mkdir("sub.wav");
    QImage cover(8, 8, QImage::Format_RGB32);
    cover.fill(Qt::blue);
    QVERIFY(cover.save(folder.filePath("cover.png")));

    AudioListPlayer* list = AudioListPlayer::instance();
    list->playFolder(QDir(folder.path()), { "*.wav" });
    QCOMPARE(list->tracks(), (QList<QUrl>{ QUrl::fromLocalFile(folder.filePath("a.wav")),
                                           QUrl::fromLocalFile(folder.filePath("b.wav")) }));
    QCOMPARE(list->currentFileName(), QString("a.wav"));
    // The 8 by 8 size shows that the picture saved in the folder was picked up as the cover.
    QCOMPARE(list->currentCover().size(), QSize(8, 8));
    // Stopped here and not left to cleanup, because the temporary folder is deleted on leaving
    // this function, before cleanup runs.
    list->stop();
}

void tst_AudioListPlayer::playsToTheEndOfTheList()
{
    QList<QUrl> urls;
    for (const char* name : { "one.wav", "two.wav", "three.wav" }) {
        QVERIFY(writeTestWav(m_dir.filePath(name), 120));
        urls << QUrl::fromLocalFile(m_dir.filePath(name));
    }
    AudioListPlayer* list = AudioListPlayer::instance();
    QSignalSpy next(list, SIGNAL(nextTriggered()));
    QSignalSpy finished(list, SIGNAL(finished()));
    QStringList played;
    // Notes the player's file at the moment of each signal, so the test also requires the new file
    // to be set before nextTriggered is emitted.
    connect(list, &AudioListPlayer::nextTriggered, this,
            [&] { played << AudioPlayer::instance()->file().section('/', -1); });
    list->playList(urls);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    // One signal from playList and two from tracks that ended by themselves; the end of the third
    // gives finished instead.
    QCOMPARE(next.count(), 3);
    QCOMPARE(played, (QStringList{ "one.wav", "two.wav", "three.wav" }));
    // Running out takes the position back to the first track without playing it.
    QCOMPARE(list->currentPosition(), 0);
    // The list does not start again.
    QTest::qWait(300);
    QCOMPARE(next.count(), 3);
    QVERIFY(!list->isPlaying());
}

STRUMVALE_APP_TEST_MAIN(tst_AudioListPlayer)
#include "tst_AudioListPlayer.moc"
