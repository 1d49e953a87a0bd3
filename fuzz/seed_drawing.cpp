// Writes the drawing harness's seeds: the rest of an <svg> element after its
// namespaces, with shapes, inner references, gradients, text, an entity and
// pictures carried inside. Nothing here is committed; run.sh calls it.

#include "OrientedPictures.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

// Exits with 2 when no folder is named, with 1 when the folder or a seed file cannot be opened for
// writing, and with 0 once the loop has run through. Files written before a failure stay where
// they are.
int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin while it is built;
    // this way no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists, so the program can run again over an
    // old one.
    if (!QDir().mkpath(folder.path()))
        return 1;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    OrientedPictures::upright(QSize(6, 4)).save(&buffer, "PNG");
    const QByteArray jpeg = OrientedPictures::cameraJpeg(6, QSize(8, 6));
    // The seeds begin inside the opening tag and use the xlink prefix without declaring it, so
    // they only parse behind a start that supplies both.
    const QList<QByteArray> seeds = {
        "width=\"60\" height=\"40\"><rect width=\"60\" height=\"40\" fill=\"red\"/></svg>",
        "viewBox=\"0 0 10 10\"><defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"blue\"/>"
        "<stop offset=\"1\" stop-color=\"white\"/></linearGradient><circle id=\"c\" r=\"3\"/></defs>"
        "<use xlink:href=\"#c\" x=\"5\" y=\"5\" fill=\"url(#g)\"/></svg>",
        "width=\"80\" height=\"20\"><text x=\"2\" y=\"15\" font-size=\"12\">Strum</text>"
        "<path d=\"M0 0 L80 20 Z\" stroke=\"black\"/></svg>",
        "width=\"6\" height=\"4\"><image width=\"6\" height=\"4\" xlink:href=\"data:image/png;base64," + png.toBase64()
            + "\"/></svg>",
        "width=\"8\" height=\"6\"><image width=\"8\" height=\"6\" href=\"data:image/jpeg;base64," + jpeg.toBase64()
            + "\"/></svg>",
        "width=\"10\" height=\"10\"><image width=\"10\" height=\"10\" xlink:href=\"other.png\"/></svg>",
        "width=\"10\" height=\"10\"><g transform=\"rotate(30)\"><polygon points=\"0,0 10,0 5,8\"/></g>"
        "<ellipse cx=\"5\" cy=\"5\" rx=\"4\" ry=\"2\" opacity=\"0.5\"/></svg>",
    };
    int written = 0;
    for (const QByteArray& seed : seeds) {
        // The name takes the count before it goes up: the seven seeds become drawing-0 to
        // drawing-6 and leave written at 7. A file of that name from an earlier run is
        // overwritten.
        QFile file(folder.filePath(QString("drawing-%1").arg(written++)));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(seed);
    }
    std::printf("%d seeds in %s\n", written, qPrintable(folder.path()));
    return 0;
}
