#include "ImageFuzzInput.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>

// Writes the image harness's seeds: small pictures in every format Qt can
// write, in every pixel layout it keeps (palette, 1-bit, grey, 16, 24 and
// 32 bits, with and without alpha) and at odd sizes, each behind a few
// parameter bytes. Nothing here is committed; run.sh calls it.
namespace {

QImage drawing(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2 + 1, height, QColor(20, 40, 220));
    painter.setPen(QColor(240, 200, 40, 180));
    painter.drawLine(0, height - 1, width - 1, 0);
    painter.fillRect(width / 2, height / 2, width, height, QColor(10, 160, 60, 90));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;

    const QList<QPair<const char*, QImage::Format>> layouts = {
        {"palette", QImage::Format_Indexed8}, {"mono", QImage::Format_Mono},
        {"grey", QImage::Format_Grayscale8},  {"rgb16", QImage::Format_RGB16},
        {"rgb24", QImage::Format_RGB888},     {"rgb32", QImage::Format_RGB32},
        {"argb32", QImage::Format_ARGB32},
    };
    const QList<QSize> sizes = {{1, 1}, {3, 2}, {7, 5}, {17, 3}, {33, 31}};
    // Parameters: a region inside, one reaching past the edges, one
    // backwards; radii none, small, table's end; alpha alone or not.
    const QList<QByteArray> parameters = {
        QByteArray("\x00\x00\x08\x08\x0c\x05\x10\x41", 8),
        QByteArray("\xfc\xfe\x20\x20\x28\xf0\xe0\x80", 8),
        QByteArray("\x10\x08\xf8\xfa\x44\x3c\x7f\x0b", 8),
    };
    int written = 0;
    int variant = 0;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (format == "jpg")
            continue;
        for (const auto& layout : layouts) {
            for (const QSize& size : sizes) {
                QByteArray bytes;
                QBuffer device(&bytes);
                device.open(QIODevice::WriteOnly);
                const QImage image = drawing(size.width(), size.height()).convertToFormat(layout.second);
                if (!QImageWriter(&device, format).write(image))
                    continue;
                const QString name = QString("%1-%2-%3x%4").arg(QString(format), layout.first)
                                         .arg(size.width()).arg(size.height());
                QFile file(folder.filePath(name));
                if (!file.open(QIODevice::WriteOnly))
                    return 1;
                file.write(parameters[variant++ % parameters.size()] + bytes);
                ++written;
            }
        }
    }
    std::printf("%d seeds in %s\n", written, qPrintable(folder.path()));
    return written > 0 ? 0 : 1;
}
