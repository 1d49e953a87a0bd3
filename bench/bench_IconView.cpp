// The icon view and the gallery's picture browser on a folder of 200 JPEG
// pictures of 1920 x 1080:
//   - listing: until every thumbnail is in, against loading the same files
//     into QImages in a loop;
//   - answering: the longest a 10 ms timer waits while the folder lists, and
//     while a folder with one 8000 x 6000 JPEG lists (goal: under 50 ms),
//     with the GUI thread's own processor time in that wait;
//   - first frame: the picture browser opened on the folder in a fresh
//     process, processor time to its first complete frame against the
//     gallery's list window, in turn (goal: at most 150 ms more);
//   - memory: the process after the browser was opened, listed and closed,
//     against before it was opened, twice (goal: within 5 MiB).
//
//   bench_IconView [folder] [-rounds N]   (a folder is made when none is given,
//                                          and an empty one is filled)

#include <GalleryEntry.h>
#include <GalleryHost.h>
#include <QMWidgets/App.h>
#include <QMWidgets/IconView.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/StartupProbe.h>

#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int pictureCount = 200;

// Detailed enough that the JPEG decoder has real work: gradients, lines and
// noise-like stripes, different in every picture.
QImage detailedPicture(int i, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((i * 37 + 150) % 360, 160, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 120; ++k) {
        painter.setPen(QPen(QColor::fromHsv((i * 13 + k * 29) % 360, 180, 200), 1 + k % 5));
        painter.drawLine((k * 97 + i * 31) % size.width(), 0, (k * 53 + i * 17) % size.width(), size.height());
    }
    painter.end();
    return image;
}

void writePictures(const QString& folder)
{
    for (int i = 0; i < pictureCount; ++i)
        detailedPicture(i, QSize(1920, 1080))
            .save(QDir(folder).filePath(QStringLiteral("picture%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), "JPG", 85);
}

// Views that list off the GUI thread say when they are done; one that lists
// within addItems is done when it returns.
template <typename View>
auto stillListing(const View& view, int) -> decltype(view.isListing())
{
    return view.isListing();
}
template <typename View>
bool stillListing(const View&, long)
{
    return false;
}

void waitListed(const QMWidgets::IconView& view)
{
    while (stillListing(view, 0))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

qint64 loadLoop(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    const QFileInfoList files = QDir(folder).entryInfoList(QStringList() << "*.*", QDir::Files, QDir::NoSort);
    int loaded = 0;
    for (const QFileInfo& file : files)
        loaded += QImage(file.absoluteFilePath()).isNull() ? 0 : 1;
    return timer.elapsed();
}

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

struct Listing
{
    qint64 totalMs = 0;
    double longestWaitMs = 0;
    double longestWorkMs = 0;
    int items = 0;
};

// Lists the folder while a 10 ms timer runs: the longest wait between its
// ticks, and the GUI thread's own processor time in the longest one.
Listing list(QMWidgets::IconView& view, const QString& folder)
{
    Listing result;
    QElapsedTimer clock;
    double lastTick = 0;
    double lastCpu = threadCpuMs();
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        const double cpu = threadCpuMs();
        if (now - lastTick > result.longestWaitMs) {
            result.longestWaitMs = now - lastTick;
            result.longestWorkMs = cpu - lastCpu;
        }
        lastTick = now;
        lastCpu = cpu;
    });
    clock.start();
    ticker.start();
    view.addItems(folder);
    waitListed(view);
    result.totalMs = clock.elapsed();
    // The last stretch of the listing counts as a wait too.
    QCoreApplication::processEvents();
    ticker.stop();
    result.items = view.count();
    return result;
}

qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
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

// A fresh process that shows one window and ends at its first frame,
// printing the processor time it took.
int firstFrame(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    setUpAsTheGallery(app);
    const QString what = app.arguments().value(2);
    QWidget* window = nullptr;
    if (what == "list") {
        window = Gallery::createChooser();
    } else if (const Gallery::Entry* entry = Gallery::findEntry(what)) {
        window = entry->create();
    }
    if (!window)
        return 2;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMWidgets::StartupProbe probe(window);
    window->show();
    return app.exec();
}

double firstFrameCpu(const QString& what, const QString& folder)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--first-frame", what, folder});
    if (!child.waitForFinished(60000))
        return -1;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("cpu "))
            return line.mid(4).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// A fresh process with the gallery's list window open: the browser opened
// on the folder as the gallery opens it, listed to the end and closed,
// twice; the process's memory after each against before it.
int memoryKept(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    setUpAsTheGallery(app);
    QWidget* chooser = Gallery::createChooser();
    chooser->show();
    settle(500);
    QTextStream out(stdout);
    for (int round = 0; round < 2; ++round) {
        const qint64 before = residentBytes();
        QWidget* window = Gallery::findEntry("picture-browser")->create();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QElapsedTimer waited;
        waited.start();
        auto* view = window->findChild<QMWidgets::IconView*>();
        while (view && (view->count() < pictureCount || stillListing(*view, 0)) && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        settle(500);
        window->close();
        QThreadPool::globalInstance()->waitForDone();
        settle(1000);
        out << "kept " << (residentBytes() - before) << "\n";
        out.flush();
    }
    delete chooser;
    return 0;
}

QList<qint64> memoryKeptByBrowser(const QString& folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--memory", "picture-browser", folder});
    QList<qint64> kept;
    if (!child.waitForFinished(180000))
        return kept;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("kept "))
            kept << line.mid(5).trimmed().toLongLong();
    return kept;
}

} // namespace

int main(int argc, char** argv)
{
    // Children and this process alike run on a home of their own.
    char sandbox[] = "/tmp/bench_IconView-XXXXXX";
    if (std::getenv("BENCH_ICONVIEW_SANDBOX") == nullptr && mkdtemp(sandbox)) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv(name, sandbox, 1);
        setenv("BENCH_ICONVIEW_SANDBOX", sandbox, 1);
    }
    if (argc > 1 && QByteArray(argv[1]) == "--first-frame")
        return firstFrame(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--memory")
        return memoryKept(argc, argv);

    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    setUpAsTheGallery(app);
    QStringList args = app.arguments().mid(1);
    int rounds = 15;
    const int roundsAt = args.indexOf("-rounds");
    if (roundsAt >= 0) {
        rounds = args.value(roundsAt + 1).toInt();
        args.erase(args.begin() + roundsAt, args.begin() + std::min<int>(roundsAt + 2, args.size()));
    }
    QTextStream out(stdout);
    QTemporaryDir made;
    QString folder = args.value(0);
    if (folder.isEmpty())
        folder = made.path();
    if (QDir(folder).isEmpty())
        writePictures(folder);
    QTemporaryDir large;
    detailedPicture(7, QSize(8000, 6000)).save(large.filePath("large.jpg"), "JPG", 90);
    for (int i = 0; i < 3; ++i)
        detailedPicture(i, QSize(640, 480)).save(large.filePath(QString("small%1.jpg").arg(i)), "JPG", 85);

    {
        QMWidgets::IconView view;
        view.resize(900, 700);
        view.show();
        // Warm the file cache and the decoder first; then the best of three.
        loadLoop(folder);
        qint64 bestLoop = -1;
        Listing best;
        Listing worstWait;
        for (int run = 0; run < 3; ++run) {
            const qint64 loop = loadLoop(folder);
            const Listing listing = list(view, folder);
            bestLoop = bestLoop < 0 ? loop : std::min(bestLoop, loop);
            if (best.totalMs == 0 || listing.totalMs < best.totalMs)
                best = listing;
            if (listing.longestWaitMs > worstWait.longestWaitMs)
                worstWait = listing;
        }
        Listing largeWorst;
        for (int run = 0; run < 3; ++run) {
            const Listing listing = list(view, large.path());
            if (listing.longestWaitMs > largeWorst.longestWaitMs)
                largeWorst = listing;
        }
        out << "QImage loop: " << bestLoop << " ms\n"
            << "listing " << best.items << " pictures: " << best.totalMs << " ms (best of 3), ratio "
            << QString::number(double(best.totalMs) / std::max<qint64>(1, bestLoop), 'f', 3) << "\n"
            << "longest timer wait while listing 200 pictures: " << QString::number(worstWait.longestWaitMs, 'f', 1)
            << " ms (GUI thread busy " << QString::number(worstWait.longestWorkMs, 'f', 1) << " ms of it)\n"
            << "longest timer wait while listing an 8000 x 6000 JPEG: "
            << QString::number(largeWorst.longestWaitMs, 'f', 1) << " ms (GUI thread busy "
            << QString::number(largeWorst.longestWorkMs, 'f', 1) << " ms of it; goal under 50)\n";
        out.flush();
    }

    // Fresh processes in turn, so a machine busy with other work slows both.
    QList<double> listWindow;
    QList<double> browser;
    QList<double> over;
    firstFrameCpu("list", folder);
    firstFrameCpu("picture-browser", folder);
    for (int round = 0; round < rounds; ++round) {
        const double l = firstFrameCpu("list", folder);
        const double b = firstFrameCpu("picture-browser", folder);
        if (l < 0 || b < 0)
            continue;
        listWindow << l;
        browser << b;
        over << b - l;
    }
    out << "first frame, processor time (median of " << over.size() << " rounds): list window "
        << QString::number(median(listWindow), 'f', 1) << " ms, picture browser " << QString::number(median(browser), 'f', 1)
        << " ms, over the list window " << QString::number(median(over), 'f', 1) << " ms (goal at most 150)\n";
    out.flush();

    const QList<qint64> kept = memoryKeptByBrowser(folder);
    out << "memory kept after the browser closed:";
    for (qint64 bytes : kept)
        out << " " << QString::number(bytes / 1048576.0, 'f', 1) << " MiB";
    out << " (goal within 5)\n";
    if (const QByteArray home = qgetenv("BENCH_ICONVIEW_SANDBOX"); !home.isEmpty() && home.startsWith("/tmp/bench_IconView-"))
        QDir(QString::fromLocal8Bit(home)).removeRecursively();
    return 0;
}
