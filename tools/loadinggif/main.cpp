// Draws the wait animation, a ring of dots whose dark head runs round, and
// writes it as an animated GIF. The file is read back with Qt's own GIF
// reader and compared frame by frame, so a writer fault fails the build.
//
//   loadinggif <out.gif>

#include "GifWriter.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QtMath>

#include <cstdio>

namespace {

const int side = 48;
const int frames = 12;
const int dots = 12;
const int delayCs = 8;
// Index 0 is see-through; 1..255 run from the faint tail to the dark head.
const QColor faint(0xc8, 0xd3, 0xe0);
const QColor dark(0x1f, 0x4e, 0x8c);

QVector<QRgb> palette()
{
    QVector<QRgb> p(256, qRgb(0, 0, 0));
    p[0] = qRgb(255, 255, 255);
    for (int i = 1; i < 256; ++i) {
        const double t = double(i - 1) / 254.0;
        p[i] = qRgb(int(faint.red() + (dark.red() - faint.red()) * t + 0.5),
                    int(faint.green() + (dark.green() - faint.green()) * t + 0.5),
                    int(faint.blue() + (dark.blue() - faint.blue()) * t + 0.5));
    }
    return p;
}

// Each frame as palette indices: the dots drawn smooth, then every pixel
// that is more than half covered takes the ramp entry of its dot's shade.
QByteArray frameIndices(int frame)
{
    QImage shade(side, side, QImage::Format_ARGB32);
    shade.fill(Qt::transparent);
    QPainter painter(&shade);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int d = 0; d < dots; ++d) {
        // The head is the dot at the frame's position; the others fade behind it.
        const int age = (frame - d + dots) % dots;
        const int level = 255 - age * 254 / (dots - 1);
        const double angle = 2.0 * M_PI * d / dots - M_PI / 2.0;
        const QPointF centre(side / 2.0 + 17.0 * qCos(angle), side / 2.0 + 17.0 * qSin(angle));
        const double radius = 3.0 + 1.5 * double(dots - 1 - age) / (dots - 1);
        painter.setBrush(QColor(level, level, level));
        painter.drawEllipse(centre, radius, radius);
    }
    painter.end();
    QByteArray indices(side * side, '\0');
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb px = shade.pixel(x, y);
            if (qAlpha(px) < 128)
                continue;
            // Premultiplied grey back to the dot's own level.
            const int level = qBound(1, qRed(px) * 255 / qAlpha(px), 255);
            indices[y * side + x] = char(level);
        }
    }
    return indices;
}

bool readsBack(const QByteArray& gif, int frameSide, const QVector<QByteArray>& source, const QVector<QRgb>& colours)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    for (int f = 0; f < source.size(); ++f) {
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (image.size() != QSize(frameSide, frameSide)) {
            std::fprintf(stderr, "loadinggif: frame %d does not read back\n", f);
            return false;
        }
        for (int i = 0; i < frameSide * frameSide; ++i) {
            const int index = quint8(source[f][i]);
            const QRgb got = image.pixel(i % frameSide, i / frameSide);
            const bool ok = index == 0 ? qAlpha(got) == 0 : (qAlpha(got) == 255 && (got & 0xffffff) == (colours[index] & 0xffffff));
            if (!ok) {
                std::fprintf(stderr, "loadinggif: frame %d pixel %d reads back wrong\n", f, i);
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: loadinggif <out.gif>\n");
        return 2;
    }
    const QVector<QRgb> colours = palette();
    GifWriter writer(side, side, colours, 0);
    QVector<QByteArray> source;
    for (int f = 0; f < frames; ++f) {
        source << frameIndices(f);
        writer.addFrame(source.last(), delayCs);
    }
    const QByteArray gif = writer.finish();
    if (!readsBack(gif, side, source, colours))
        return 1;
    // The small animation never fills the code table; a noisy picture does,
    // so the table's restart is checked as well.
    {
        const int noiseSide = 160;
        QByteArray noise(noiseSide * noiseSide, '\0');
        quint32 state = 12345;
        for (char& c : noise) {
            state = state * 1103515245u + 12345u;
            c = char(1 + (state >> 16) % 200);
        }
        GifWriter noisy(noiseSide, noiseSide, colours, 0);
        noisy.addFrame(noise, 10);
        if (!readsBack(noisy.finish(), noiseSide, { noise }, colours))
            return 1;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size()) {
        std::fprintf(stderr, "loadinggif: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
