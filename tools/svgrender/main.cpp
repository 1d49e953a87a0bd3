// Renders an SVG drawing to a PNG file at the drawing's own size, or at the
// size given on the command line. Used by the build to produce every picture
// the program compiles in. An output ending in ".jpg" is written as an
// opaque JPEG on black.
//
//   svgrender <in.svg> <out.png|out.jpg> [width height]

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 5) {
        std::fprintf(stderr, "usage: svgrender <in.svg> <out.png> [width height]\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svgrender: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QSize size = renderer.defaultSize();
    if (args.size() == 5)
        size = QSize(args.at(3).toInt(), args.at(4).toInt());
    if (size.isEmpty()) {
        std::fprintf(stderr, "svgrender: %s has no size\n", qPrintable(args.at(1)));
        return 1;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter);
    }
    const QString out = args.at(2);
    QDir().mkpath(QFileInfo(out).absolutePath());
    const bool jpeg = out.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
    if (jpeg) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::black);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    if (!image.save(out, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1)) {
        std::fprintf(stderr, "svgrender: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
