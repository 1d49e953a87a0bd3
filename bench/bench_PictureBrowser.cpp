// The picture browser on a folder of 300 camera photographs of 4000 x 3000
// pixels carrying EXIF orientations 1 to 8, as a user meets it: the gallery's
// browser opened on the folder, then moved through with the keys. For each
// stretch, the longest a 10 ms timer waits (the window's longest stall, with
// the GUI thread's own processor time in it) and how long the user waits
// for what was asked:
//   - listing: from the window's show until every thumbnail is in, the first
//     thumbnail, the last, and the first preview;
//   - stepping while listing: the arrow key pressed every 100 ms while the
//     thumbnails arrive;
//   - holding the arrow key: 120 steps at 30 a second, as key repeat sends
//     them, and the preview of the item reached once the key is let go;
//   - looking: one step every 400 ms, key to the preview painted with the
//     picture;
//   - the viewer: Enter, then Page Up every 400 ms, key to the viewer
//     painted with the picture; Escape back.
//
//   bench_PictureBrowser [folder]   (the photographs are written to a
//                                    temporary folder, or to the folder given
//                                    when it holds none, and kept there)
// Run it on a Release build, under a window system (Xvfb with a window
// manager will do), and with QT_SCALE_FACTOR=2 for a dense screen.

#include "OrientedPictures.h"

#include <GalleryEntry.h>
#include <GalleryHost.h>
#include <QMViewer/PreviewArea.h>
#include <QMViewer/Viewer.h>
#include <QMWidgets/App.h>
#include <QMWidgets/IconView.h>
#include <QMWidgets/MakerAddresses.h>

#include <QDir>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

constexpr int photoCount = 300;
const QSize sensor(4000, 3000);

// A landscape with detail everywhere and the sensor noise of a camera, so
// that the JPEG is as large as a camera's (3 to 5 MB) and its decoder has
// as much to do.
QImage photograph(int index)
{
    QImage image(sensor, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int hue = (index * 37) % 360;
    QLinearGradient sky(0, 0, 0, sensor.height());
    sky.setColorAt(0, QColor::fromHsv(hue, 110, 250));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 190, 110));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(sensor.width() * (0.15 + 0.1 * (index % 8)), sensor.height() * 0.28, sensor.height() * 0.2);
    sun.setColorAt(0, QColor(255, 250, 225));
    sun.setColorAt(1, QColor(255, 200, 90, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawRect(image.rect());
    QRandomGenerator random(quint32(index) * 7919u + 1);
    QPainterPath hills;
    hills.moveTo(0, sensor.height());
    for (int x = 0; x <= sensor.width(); x += 125)
        hills.lineTo(x, sensor.height() * (0.55 + 0.15 * random.generateDouble()));
    hills.lineTo(sensor.width(), sensor.height());
    painter.setBrush(QColor::fromHsv((hue + 150) % 360, 140, 90));
    painter.drawPath(hills);
    // Leaves and stones: small shapes of many colours below the skyline.
    for (int k = 0; k < 4000; ++k) {
        painter.setBrush(QColor::fromHsv((hue + 90 + random.bounded(120)) % 360, 80 + random.bounded(150),
                                         40 + random.bounded(200)));
        const double x = random.bounded(sensor.width());
        const double y = sensor.height() * (0.6 + 0.4 * random.generateDouble());
        painter.drawEllipse(QPointF(x, y), 4 + random.bounded(30), 3 + random.bounded(20));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(17u)) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    return image;
}

// Photographs as cameras store them: the sensor's pixels, the way up in the
// EXIF orientation, 1 to 8 in turn.
void writePhotographs(const QString& folder)
{
    std::atomic<int> next {0};
    std::vector<std::thread> writers;
    const int threads = std::max(1, std::min(QThread::idealThreadCount(), 4));
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&] {
            for (int i = next++; i < photoCount; i = next++) {
                const int orientation = 1 + i % 8;
                QImage stored = photograph(i);
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                stored.save(&buffer, "JPG", 92);
                bytes = bytes.left(2) + OrientedPictures::exifSegment(orientation) + bytes.mid(2);
                QFile file(QDir(folder).filePath(QString("IMG_%1.JPG").arg(1000 + i)));
                if (file.open(QIODevice::WriteOnly))
                    file.write(bytes);
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
}

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// A 10 ms timer on the GUI thread: the longest it waits between its ticks in
// a stretch, and the thread's own processor time in that wait (the rest is
// time the thread waited for a processor).
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_ticker.setInterval(10);
        m_ticker.setTimerType(Qt::PreciseTimer);
        connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
        m_clock.start();
        m_ticker.start();
    }

    void begin()
    {
        m_longest = 0;
        m_longestWork = 0;
        m_over50 = 0;
        m_lastTick = now();
        m_lastCpu = threadCpuMs();
    }
    QString report() const
    {
        return QString("longest timer wait %1 ms (GUI thread busy %2 ms of it), waits over 50 ms: %3")
            .arg(m_longest, 0, 'f', 1)
            .arg(m_longestWork, 0, 'f', 1)
            .arg(m_over50);
    }
    double now() const { return m_clock.nsecsElapsed() / 1e6; }

private:
    void tick()
    {
        const double t = now();
        const double cpu = threadCpuMs();
        if (t - m_lastTick > m_longest) {
            m_longest = t - m_lastTick;
            m_longestWork = cpu - m_lastCpu;
        }
        m_over50 += t - m_lastTick > 50;
        m_lastTick = t;
        m_lastCpu = cpu;
    }

    QTimer m_ticker;
    QElapsedTimer m_clock;
    double m_lastTick = 0;
    double m_lastCpu = 0;
    double m_longest = 0;
    double m_longestWork = 0;
    int m_over50 = 0;
};

// When a picture area last painted what it was asked to show: the first
// paint after its read was handed over.
class ShownWatch : public QObject
{
public:
    ShownWatch(QMViewer::PreviewArea* area, const StallMeter& meter)
        : m_area(area)
        , m_meter(meter)
    {
        area->installEventFilter(this);
    }
    // Forgets what was shown; call right after asking for a picture.
    void asked() { m_shownAt = -1; }
    bool shown() const { return m_shownAt >= 0; }
    double shownAt() const { return m_shownAt; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_shownAt < 0 && !m_area->isLoading()
            && m_area->placeholderText().isEmpty())
            m_shownAt = m_meter.now();
        return false;
    }

private:
    QMViewer::PreviewArea* m_area;
    const StallMeter& m_meter;
    double m_shownAt = -1;
};

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

void runFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
}

QString stats(QList<double> values)
{
    if (values.isEmpty())
        return "none";
    std::sort(values.begin(), values.end());
    return QString("median %1 ms, max %2 ms (%3 steps)")
        .arg(values.at(values.size() / 2), 0, 'f', 1)
        .arg(values.last(), 0, 'f', 1)
        .arg(values.size());
}

// Presses `key` on `target` every `periodMs`, `count` times, and for each
// press how long until `watch` saw the picture painted (when the next press
// comes first, that step counts as not waited for).
QList<double> stepThrough(QWidget* target, int key, int count, int periodMs, ShownWatch& watch,
                          const StallMeter& meter)
{
    QList<double> waits;
    for (int i = 0; i < count; ++i) {
        const double pressed = meter.now();
        QTest::keyClick(target, Qt::Key(key));
        watch.asked();
        waitFor([&] { return meter.now() - pressed >= periodMs; }, periodMs + 1000);
        if (watch.shown())
            waits << watch.shownAt() - pressed;
    }
    return waits;
}

// As the gallery's own main sets itself up, before it shows a window.
void setUpAsTheGallery(QMWidgets::App& app)
{
    QCoreApplication::setApplicationVersion("1.3");
    QCoreApplication::setOrganizationDomain(QMWidgets::MakerAddresses::domain);
    QApplication::setWindowIcon(QIcon(":/appicon.png"));
    app.setLibraryPath("libs/cpp/QMMusic/");
    app.initShareLinks();
    app.language();
    Gallery::applyStyleSheets();
}

} // namespace

int main(int argc, char** argv)
{
    char sandbox[] = "/tmp/bench_PictureBrowser-XXXXXX";
    if (mkdtemp(sandbox)) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv(name, sandbox, 1);
    }
    // The browser opens on the folder named after its id, as
    // `gallery picture-browser FOLDER` does.
    QTemporaryDir made;
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : made.path();
    QByteArray folderArgument = QFile::encodeName(folder);
    char id[] = "picture-browser";
    char* arguments[] = {argv[0], id, folderArgument.data(), nullptr};
    int count = 3;
    QMWidgets::App app(count, arguments, "Halvory", "StrumvaleGallery");
    setUpAsTheGallery(app);
    QTextStream out(stdout);

    QDir(folder).mkpath(".");
    if (QDir(folder).entryList({"*.JPG"}, QDir::Files).size() < photoCount) {
        QElapsedTimer writing;
        writing.start();
        writePhotographs(folder);
        out << "wrote " << photoCount << " photographs of " << sensor.width() << " x " << sensor.height() << " in "
            << writing.elapsed() / 1000 << " s\n";
    }
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.JPG"}, QDir::Files))
        bytes += file.size();
    out << "folder: " << folder << ", " << photoCount << " photographs, " << bytes / photoCount / 1024
        << " KiB each on average; device pixel ratio " << app.devicePixelRatio() << "\n";
    out.flush();

    StallMeter meter;
    const Gallery::Entry* entry = Gallery::findEntry("picture-browser");
    for (int round = 0; round < 2; ++round) {
        QWidget* window = entry->create();
        auto* view = window->findChild<QMWidgets::IconView*>();
        QMViewer::PreviewArea* preview = nullptr;
        QMViewer::Viewer* viewer = window->findChild<QMViewer::Viewer*>();
        for (auto* area : window->findChildren<QMViewer::PreviewArea*>())
            if (!qobject_cast<QMViewer::Viewer*>(area))
                preview = area;
        ShownWatch previewShown(preview, meter);
        ShownWatch viewerShown(viewer, meter);

        // Listing, with the window opening; in the second round the user
        // steps through the items as they arrive.
        meter.begin();
        const double opened = meter.now();
        double firstItem = -1;
        QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, view, [&] {
            if (firstItem < 0)
                firstItem = meter.now() - opened;
        });
        previewShown.asked();
        window->show();
        const bool listingDone = [&] {
            if (round == 0)
                return waitFor([&] { return view->count() >= photoCount && !view->isListing(); }, 600000);
            waitFor([&] { return view->count() > 0; }, 60000);
            view->setFocus();
            while (view->isListing() || view->count() < photoCount) {
                QTest::keyClick(view, Qt::Key_Right);
                runFor(100);
            }
            return true;
        }();
        const double allItems = meter.now() - opened;
        waitFor([&] { return previewShown.shown(); }, 60000);
        if (round == 0) {
            out << "listing" << (listingDone ? "" : " (did not end)") << ": first thumbnail after "
                << QString::number(firstItem, 'f', 0) << " ms, all " << view->count() << " after "
                << QString::number(allItems, 'f', 0) << " ms, first preview after "
                << QString::number(previewShown.shownAt() - opened, 'f', 0) << " ms; " << meter.report() << "\n";
        } else {
            out << "stepping every 100 ms while listing: all " << view->count() << " after "
                << QString::number(allItems, 'f', 0) << " ms; " << meter.report() << "\n";
        }
        out.flush();
        runFor(500);

        if (round == 0) {
            view->setFocus();
            view->setCurrentRow(0);
            waitFor([&] { return !preview->isLoading(); }, 10000);
            runFor(300);

            // Key repeat: 120 steps at 30 a second, then the key let go.
            meter.begin();
            double released = 0;
            for (int i = 0; i < 120; ++i) {
                const double pressed = meter.now();
                QTest::keyClick(view, Qt::Key_Right);
                previewShown.asked();
                released = meter.now();
                waitFor([&] { return meter.now() - pressed >= 33; }, 1000);
            }
            waitFor([&] { return previewShown.shown(); }, 10000);
            out << "holding the arrow key (120 steps, 30 a second): the last item's preview "
                << QString::number(previewShown.shownAt() - released, 'f', 1) << " ms after the last step; "
                << meter.report() << "\n";
            out.flush();
            runFor(300);

            meter.begin();
            const QList<double> looking = stepThrough(view, Qt::Key_Right, 30, 400, previewShown, meter);
            out << "looking (a step every 400 ms): key to preview " << stats(looking) << "; " << meter.report()
                << "\n";
            out.flush();

            meter.begin();
            viewerShown.asked();
            const double entered = meter.now();
            QTest::keyClick(view, Qt::Key_Return);
            waitFor([&] { return viewerShown.shown(); }, 10000);
            const double opening = viewerShown.shownAt() - entered;
            runFor(300);
            const QList<double> paging = stepThrough(viewer, Qt::Key_PageUp, 30, 400, viewerShown, meter);
            out << "viewer: Enter to picture " << QString::number(opening, 'f', 1) << " ms; Page Up to picture "
                << stats(paging) << "; " << meter.report() << "\n";
            out.flush();
            QTest::keyClick(viewer, Qt::Key_Escape);
            runFor(300);
        }
        window->close();
        delete window;
        runFor(500);
    }
    QDir(sandbox).removeRecursively();
    return 0;
}
