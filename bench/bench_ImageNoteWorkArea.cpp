// The annotation drawing area on a 3840 x 2160 screenshot:
//  - a preview paint of a 500-segment pen stroke, against painting the same
//    picture, overlay and 500 lines with one QPainter;
//  - a preview paint of a 500-segment highlighter stroke drawn as a hand
//    draws one (points a few pixels apart along a wave), against the pen's;
//  - a blur preview paint over a 1920 x 1080 region, against converting the
//    whole screenshot to ARGB32_Premultiplied;
//  - full-size buffers first touched by a preview paint and by a finished
//    gesture's paint (page faults / one overlay's pages), so a copy of the
//    overlay shows as 1.0;
//  - the resident memory after 100 finished gestures.
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_ImageNoteWorkArea [rounds]

#include "ProcessFigures.h"

#include <QMWidgets/_ImageNoteEditor/ImageNoteWorkArea.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using QMWidgets::ImageNoteWorkArea;

namespace {

const QSize kScreen(3840, 2160);

QPixmap screenshot()
{
    QImage image(kScreen, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    return QPixmap::fromImage(image);
}

void send(ImageNoteWorkArea& area, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, pos, button, held, Qt::NoModifier);
    QApplication::sendEvent(&area, &event);
}

void press(ImageNoteWorkArea& area, QPoint pos) { send(area, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
void moveTo(ImageNoteWorkArea& area, QPoint pos) { send(area, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
void release(ImageNoteWorkArea& area, QPoint pos) { send(area, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton); }

void paint(ImageNoteWorkArea& area, QPixmap& target)
{
    area.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
}

QPoint strokePoint(int i)
{
    return QPoint(100 + (i * 37) % 3600, 100 + (i * 53) % 1900);
}

// Points a few pixels apart along a wave that crosses itself as it wraps.
const int kWaveSegments = 500;
QPoint wavePoint(int i)
{
    return QPoint(100 + (i * 6) % 3600, 1000 + int(300 * std::sin(i / 15.0)));
}

double medianMs(int rounds, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

long residentKb() { return bench::procStatus("VmRSS:"); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const QPixmap picture = screenshot();
    QPixmap target(kScreen);
    const double overlayPages = double(kScreen.width()) * kScreen.height() * 4 / 4096;

    ImageNoteWorkArea area(nullptr);
    area.slotSetPixmap(picture);
    area.slotSetColor(Qt::red);
    area.slotSetThikness(3);
    paint(area, target);

    // A 500-segment stroke in progress; each measured paint adds one more.
    area.slotSetMode(ImageNoteWorkArea::Pen);
    press(area, strokePoint(0));
    paint(area, target);
    for (int i = 1; i < 500; ++i) {
        moveTo(area, strokePoint(i));
        paint(area, target);
    }
    int step = 500;
    const double strokePreview = medianMs(rounds, [&] {
        moveTo(area, strokePoint(step++));
        paint(area, target);
    });
    const long faultsBefore = minorFaults();
    for (int i = 0; i < 10; ++i) {
        moveTo(area, strokePoint(step++));
        paint(area, target);
    }
    const double previewCopies = (minorFaults() - faultsBefore) / 10.0 / overlayPages;

    QPixmap overlay(kScreen);
    overlay.fill(Qt::transparent);
    const QPen pen(QBrush(Qt::red), 3, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    const double strokeDirect = medianMs(rounds, [&] {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPixmap(0, 0, picture);
        painter.drawPixmap(0, 0, overlay);
        painter.setPen(pen);
        for (int i = 1; i < 500; ++i)
            painter.drawLine(strokePoint(i - 1), strokePoint(i));
    });

    long faults = minorFaults();
    release(area, strokePoint(step));
    paint(area, target);
    const double commitCopies = (minorFaults() - faults) / overlayPages;

    // Blur preview over a 1920 x 1080 region.
    area.slotSetMode(ImageNoteWorkArea::BlurRectangle);
    press(area, QPoint(960, 540));
    paint(area, target);
    int wobble = 0;
    const double blurPreview = medianMs(rounds, [&] {
        moveTo(area, QPoint(2879 + (++wobble % 2), 1619));
        paint(area, target);
    });
    release(area, QPoint(2879, 1619));
    paint(area, target);
    const QImage shot = picture.toImage();
    const double convert = medianMs(rounds, [&] {
        const QImage converted = shot.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        Q_UNUSED(converted)
    });

    // 100 finished gestures, each keeping the overlay it replaced.
    area.slotSetPixmap(picture);
    area.slotSetMode(ImageNoteWorkArea::Line);
    paint(area, target);
    const long before = residentKb();
    faults = minorFaults();
    for (int i = 0; i < 100; ++i) {
        press(area, strokePoint(i));
        paint(area, target);
        moveTo(area, strokePoint(i + 1));
        paint(area, target);
        release(area, strokePoint(i + 1));
        paint(area, target);
    }
    const double gestureCopies = (minorFaults() - faults) / 100.0 / overlayPages;
    const long after = residentKb();

    // Highlighter and pen strokes of 500 segments along a wave, each paint
    // adding one more.
    double wavePreview[2] = {0, 0};
    const ImageNoteWorkArea::Mode waveModes[2] = {ImageNoteWorkArea::Highlighter, ImageNoteWorkArea::Pen};
    for (int m = 0; m < 2; ++m) {
        area.slotSetPixmap(picture);
        area.slotSetMode(waveModes[m]);
        press(area, wavePoint(0));
        paint(area, target);
        for (int i = 1; i < kWaveSegments; ++i) {
            moveTo(area, wavePoint(i));
            paint(area, target);
        }
        int next = kWaveSegments;
        wavePreview[m] = medianMs(rounds, [&] {
            moveTo(area, wavePoint(next++));
            paint(area, target);
        });
        release(area, wavePoint(next));
        paint(area, target);
    }

    std::printf("pen stroke preview paint, 500 segments: %.2f ms; one QPainter, same drawing: %.2f ms; ratio %.2f\n",
                strokePreview, strokeDirect, strokePreview / strokeDirect);
    std::printf("highlighter stroke preview paint, %d segments along a wave: %.2f ms; pen, same stroke: %.2f ms; "
                "ratio %.2f\n",
                kWaveSegments, wavePreview[0], wavePreview[1], wavePreview[0] / wavePreview[1]);
    std::printf("blur preview paint, 1920 x 1080 region: %.2f ms; convertToFormat of the screenshot: %.2f ms; ratio %.2f\n",
                blurPreview, convert, blurPreview / convert);
    std::printf("overlay-sized buffers first touched: per preview paint %.2f, per finished stroke %.2f, per line gesture %.2f\n",
                previewCopies, commitCopies, gestureCopies);
    std::printf("resident memory: %.0f MB before, %.0f MB after 100 gestures (%.1f MB per gesture; one overlay is %.1f MB)\n",
                before / 1024.0, after / 1024.0, (after - before) / 1024.0 / 100, overlayPages * 4096 / 1048576.0);
    return 0;
}
