// How long a note-finding page takes to be built and first shown (board
// picture, staff, side pictures and all), and how long a press on its board
// takes until the staff has repainted with the note: a direct call chain
// from the board through the decorated staff into the staff's repaint.

#include <QMMusic/BanjoBoard.h>
#include <QMMusic/BanjoMarendelMainPage.h>
#include <QMMusic/GuitarMarendelMainPage.h>
#include <QMMusic/NotesWidget.h>
#include <QMMusic/PianoMarendelMainPage.h>
#include <QMWidgets/App.h>

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<QMMusic::BaseMainPage> makePage(const QString& kind)
{
    if (kind == "guitar")
        return std::make_unique<QMMusic::GuitarMarendelMainPage>(nullptr);
    if (kind == "piano")
        return std::make_unique<QMMusic::PianoMarendelMainPage>(nullptr);
    return std::make_unique<QMMusic::BanjoMarendelMainPage>(nullptr);
}

// Counts a widget's paint events and notes when the last one began on a
// clock the benchmark runs.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    const QElapsedTimer* clock = nullptr;
    qint64 paintStarted = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (clock)
                paintStarted = clock->nsecsElapsed();
        }
        return false;
    }
};

double medianMs(QVector<qint64> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2) / 1e6;
}

} // namespace

class bench_NoteFindingPages : public QObject
{
    Q_OBJECT
private slots:
    void buildAndFirstShow_data();
    void buildAndFirstShow();
    void boardPressToStaffRepaint();
};

void bench_NoteFindingPages::buildAndFirstShow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("banjo") << "banjo";
    QTest::newRow("guitar") << "guitar";
    QTest::newRow("piano") << "piano";
}

// Construction, the shop entries, showing and the first full paint.
void bench_NoteFindingPages::buildAndFirstShow()
{
    QFETCH(QString, kind);
    QVector<qint64> times;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer clock;
        clock.start();
        auto page = makePage(kind);
        page->createShop();
        page->resize(1100, 760);
        page->show();
        page->repaint();
        times << clock.nsecsElapsed();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    QTest::setBenchmarkResult(medianMs(times), QTest::WalltimeMilliseconds);
    qInfo("%s: median %.1f ms from construction to the first painted page", qPrintable(kind), medianMs(times));
}

void bench_NoteFindingPages::boardPressToStaffRepaint()
{
    auto page = makePage("banjo");
    page->resize(1100, 760);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto* board = page->findChild<QMMusic::BanjoBoard*>();
    auto* staff = page->findChild<QMMusic::NotesWidget*>();
    QVERIFY(board && staff);
    QVector<QPoint> places;
    QString last;
    for (int y = 0; y < board->height(); y += 4)
        for (int x = 0; x < board->width(); x += 4) {
            const QString note = board->noteAt(x, y);
            if (!note.isEmpty() && note != last) {
                places << QPoint(x, y);
                last = note;
            }
        }
    QVERIFY(places.size() > 10);
    // From the press to the staff's paint event, the staff's repaint on its
    // own, and the whole press (the board also marks the note, hands it to
    // the trainer and asks the sound pool for its sample).
    PaintCounter counter(staff);
    QVector<qint64> toPaint, whole;
    for (int i = 0; i < 300; ++i) {
        const QPoint at = places.at(i % places.size());
        QMouseEvent press(QEvent::MouseButtonPress, at, board->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        const int before = counter.paints;
        QElapsedTimer clock;
        counter.clock = &clock;
        clock.start();
        QCoreApplication::sendEvent(board, &press);
        whole << clock.nsecsElapsed();
        QVERIFY(counter.paints > before);
        toPaint << counter.paintStarted;
        if (i % 30 == 29)
            QTest::qWait(30);  // the board's own repaint and the sound pool's clean-up
    }
    counter.clock = nullptr;
    QVector<qint64> repaint;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer clock;
        clock.start();
        staff->repaint();
        repaint << clock.nsecsElapsed();
    }
    const double median = medianMs(toPaint) + medianMs(repaint);
    QTest::setBenchmarkResult(median, QTest::WalltimeMilliseconds);
    qInfo("press to the staff's paint event: median %.3f ms; the staff's repaint: median %.3f ms; "
          "press to repainted staff: about %.2f ms; the whole press: median %.2f ms",
          medianMs(toPaint), medianMs(repaint), median, medianMs(whole));
}

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "Strumvale");
    bench_NoteFindingPages bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_NoteFindingPages.moc"
