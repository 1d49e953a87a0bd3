// Listing a folder of 200 JPEG pictures of 1920 x 1080 in the icon view,
// against loading the same files into QImages in a loop. Goal: the listing
// takes at most 1.3 times the loop. Prints both times and their ratio.
//
//   bench_IconView [folder]   (a folder is made and filled when none is given)

#include <QMWidgets/IconView.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int pictureCount = 200;

// Detailed enough that the JPEG decoder has real work: gradients, lines and
// noise-like stripes, different in every picture.
void writePictures(const QString& folder)
{
    for (int i = 0; i < pictureCount; ++i) {
        QImage image(1920, 1080, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 1920, 1080);
        gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 230));
        gradient.setColorAt(1, QColor::fromHsv((i * 37 + 150) % 360, 160, 60));
        painter.fillRect(image.rect(), gradient);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int k = 0; k < 120; ++k) {
            painter.setPen(QPen(QColor::fromHsv((i * 13 + k * 29) % 360, 180, 200), 1 + k % 5));
            painter.drawLine((k * 97 + i * 31) % 1920, 0, (k * 53 + i * 17) % 1920, 1080);
        }
        painter.end();
        image.save(QDir(folder).filePath(QStringLiteral("picture%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), "JPG", 85);
    }
}

qint64 loadLoop(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    const QFileInfoList files = QDir(folder).entryInfoList(QStringList() << "*.*", QDir::Files, QDir::NoSort);
    int loaded = 0;
    for (const QFileInfo& file : files)
        loaded += QImage(file.absoluteFilePath()).isNull() ? 0 : 1;
    const qint64 elapsed = timer.elapsed();
    if (loaded != pictureCount)
        QTextStream(stderr) << "loaded " << loaded << " pictures\n";
    return elapsed;
}

qint64 listing(QMWidgets::IconView& view, const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    view.addItems(folder);
    const qint64 elapsed = timer.elapsed();
    if (view.count() != pictureCount)
        QTextStream(stderr) << "listed " << view.count() << " pictures\n";
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir made;
    QString folder = app.arguments().value(1);
    if (folder.isEmpty()) {
        folder = made.path();
        writePictures(folder);
    }

    QMWidgets::IconView view;
    view.resize(900, 700);
    view.show();
    // Warm the file cache and the decoder first; then the best of three each.
    loadLoop(folder);
    qint64 bestLoop = -1;
    qint64 bestListing = -1;
    for (int run = 0; run < 3; ++run) {
        const qint64 loop = loadLoop(folder);
        const qint64 list = listing(view, folder);
        bestLoop = bestLoop < 0 ? loop : std::min(bestLoop, loop);
        bestListing = bestListing < 0 ? list : std::min(bestListing, list);
    }
    QTextStream(stdout) << "QImage loop: " << bestLoop << " ms\n"
                        << "IconView::addItems: " << bestListing << " ms\n"
                        << "ratio: " << QString::number(double(bestListing) / std::max<qint64>(1, bestLoop), 'f', 3)
                        << " (goal at most 1.3)\n";
    return 0;
}
