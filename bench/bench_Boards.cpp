// How long the GUI thread works for a press on a board until the sample is
// asked of the sound pool, how long until that sample sounds once the media
// back end is loaded, and how long a paint with an overlay (and in training
// with the hint crop) takes at 1600 x 388.

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/NativeAudioPlayer.h>
#include <QMMusic/BanjoBoard.h>
#include <QMMusic/GuitarBoard.h>
#include <QMMusic/PianoBoard.h>
#include <QMMusic/ViolinBoard.h>
#include <QMWidgets/App.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<QWidget> makeBoard(const QString& kind)
{
    if (kind == "violin")
        return std::make_unique<QMMusic::ViolinBoard>(nullptr);
    if (kind == "guitar")
        return std::make_unique<QMMusic::GuitarBoard>(nullptr);
    if (kind == "banjo")
        return std::make_unique<QMMusic::BanjoBoard>(nullptr);
    return std::make_unique<QMMusic::PianoBoard>(nullptr);
}

void press(QWidget* board, const QPoint& at)
{
    QMouseEvent event(QEvent::MouseButtonPress, at, board->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &event);
}

void setTraining(QWidget* board, bool on)
{
    if (auto* b = qobject_cast<QMMusic::BoardBase*>(board))
        b->slotSetInTraining(on);
    else if (auto* g = qobject_cast<QMMusic::GuitarBoard*>(board))
        g->slotSetInTraining(on);
}

} // namespace

class bench_Boards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pressToPlayRequest_data();
    void pressToPlayRequest();
    void pressToSound();
    void paint_data();
    void paint();

private:
    QTemporaryDir m_work;
    QString m_standIn;
};

void bench_Boards::initTestCase()
{
    // The boards read their samples from Resources/ below the working
    // folder. Until the board samples exist, a banjo sample stands in.
    const QString resources = QDir::currentPath() + "/Resources/";
    QVERIFY(m_work.isValid());
    QDir(m_work.path()).mkpath("Resources");
    const QString target = m_work.filePath("Resources/violin_440_Gd3.mp3");
    if (QFile::exists(resources + "violin_440_Gd3.mp3")) {
        QFile::copy(resources + "violin_440_Gd3.mp3", target);
    } else if (QFile::exists(resources + "banjo_440_G3.mp3")) {
        QFile::copy(resources + "banjo_440_G3.mp3", target);
        m_standIn = "banjo_440_G3.mp3";
    }
    QDir::setCurrent(m_work.path());
}

void bench_Boards::pressToPlayRequest_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("violin G3#") << "violin" << QPoint(246, 121);
    // Every press tests every box, the nearest hit winning; these two
    // boards have the most (144 and 115) and places whose boxes overlap.
    QTest::newRow("guitar C6#") << "guitar" << QPoint(749, 74);
    QTest::newRow("banjo C6") << "banjo" << QPoint(760, 62);
    QTest::newRow("piano C8") << "piano" << QPoint(785, 120);
}

// From the press event to the pool's play call: hit test, overlay key, emit.
void bench_Boards::pressToPlayRequest()
{
    QFETCH(QString, kind);
    QFETCH(QPoint, at);
    auto board = makeBoard(kind);
    board->setFixedSize(800, 194);
    QElapsedTimer clock;
    qint64 requested = -1;
    auto connection = connect(QMMultiMedia::AudioPoolPlayer::instance(),
                              &QMMultiMedia::AudioPoolPlayer::playRequested, this,
                              [&] { requested = clock.nsecsElapsed(); });
    QVector<qint64> times;
    for (int i = 0; i < 200; ++i) {
        requested = -1;
        clock.start();
        press(board.get(), at);
        QVERIFY(requested >= 0);
        times << requested;
        if (i % 20 == 19)
            QTest::qWait(50);  // let the pool release the players of missing files
    }
    disconnect(connection);
    std::sort(times.begin(), times.end());
    QTest::setBenchmarkResult(times.at(times.size() / 2) / 1e6, QTest::WalltimeMilliseconds);
    qInfo("%s: median %.1f us, worst %.1f us to the play call", qPrintable(kind),
          times.at(times.size() / 2) / 1000.0, times.last() / 1000.0);
}

// Once the media back end is loaded: from the press until the new player plays.
void bench_Boards::pressToSound()
{
    if (!QFile::exists("Resources/violin_440_Gd3.mp3"))
        QSKIP("no sample to play (build the note samples first)");
    if (!m_standIn.isEmpty())
        qInfo("the violin sample is not there yet; %s stands in", qPrintable(m_standIn));
    QMMusic::ViolinBoard board;
    board.setFixedSize(800, 194);
    press(&board, QPoint(246, 121));
    QTest::qWait(2500);
    QMMultiMedia::AudioPlayersPool* pool = QMMultiMedia::AudioPoolPlayer::instance()->pool();
    QVector<qint64> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        press(&board, QPoint(246, 121));
        QMMultiMedia::NativeAudioPlayer* player = pool->players().last();
        QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying(), 2000);
        times << clock.elapsed();
        QTest::qWait(300);
    }
    std::sort(times.begin(), times.end());
    QTest::setBenchmarkResult(times.at(times.size() / 2), QTest::WalltimeMilliseconds);
    qInfo("press to playing: median %lld ms, worst %lld ms", times.at(times.size() / 2), times.last());
}

void bench_Boards::paint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("training");
    QTest::addColumn<int>("width");
    for (int width : {1600, 800}) {
        for (const char* kind : {"violin", "guitar", "piano"}) {
            QTest::addRow("%s at %d, overlay", kind, width) << kind << false << width;
            if (QString(kind) != "piano")
                QTest::addRow("%s at %d, training crop", kind, width) << kind << true << width;
        }
    }
}

void bench_Boards::paint()
{
    QFETCH(QString, kind);
    QFETCH(bool, training);
    QFETCH(int, width);
    auto board = makeBoard(kind);
    board->setFixedSize(width, width * 194 / 800);
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
    // A note with marks at both ends of the neck.
    QMetaObject::invokeMethod(board.get(), "slotSetNote", Q_ARG(QString, "A4"), Q_ARG(int, 0));
    setTraining(board.get(), training);
    QBENCHMARK {
        board->repaint();
    }
}

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    bench_Boards bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_Boards.moc"
