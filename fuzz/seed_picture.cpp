// Writes the picture harness's seeds: camera photographs of every
// orientation, PNGs of 8 and 16 bits a channel, a progressive JPEG, and a
// GIF, BMP and TIFF, all small. Nothing here is committed; run.sh calls it.

#include "HostilePictures.h"
#include "OrientedPictures.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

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
    QList<QPair<QString, QByteArray>> seeds;
    for (int orientation = 1; orientation <= 8; ++orientation)
        seeds.append({ QString("camera-%1.jpg").arg(orientation), OrientedPictures::cameraJpeg(orientation, QSize(24, 16)) });
    seeds.append({ "deep.png", HostilePictures::png16(20, 12) });
    seeds.append({ "progressive.jpg", HostilePictures::progressiveJpeg(40, 24, 4) });
    const QImage picture = OrientedPictures::upright(QSize(20, 14));
    for (const char* format : { "png", "gif", "bmp", "tiff" }) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (picture.save(&buffer, format))
            seeds.append({ QString("small.%1").arg(format), bytes });
    }
    for (const auto& seed : seeds) {
        QFile file(folder.filePath(seed.first));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(seed.second);
    }
    std::printf("%d seeds in %s\n", int(seeds.size()), qPrintable(folder.path()));
    return 0;
}
