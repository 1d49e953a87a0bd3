// Any text as an SVG drawing read for showing: the check of its references
// and Qt's renderer behind it must take whatever a file holds, and no
// drawing that names another file or address is ever rendered.

#include "PictureHarness.h"

#include <QMViewer/DrawingCheck.h>
#include <QMViewer/ScaledPicture.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_path;

using harness::require;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    harness::startQuietGuiApplication((*argv)[0]);
    g_path = QDir(qEnvironmentVariable("TMPDIR", "/tmp")).filePath(QString("fuzz-drawing-%1.svg").arg(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every input is a drawing: the start the format check looks for comes
    // first, the fuzzed text after it.
    const QByteArray svg = QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ")
        + QByteArray(reinterpret_cast<const char*>(data), int(size));
    QFile file(g_path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(svg);
    file.close();
    const QMViewer::ScaledPicture picture = QMViewer::ScaledPicture::read(g_path, QSize(48, 48));
    if (picture.status() == QMViewer::ScaledPicture::Read) {
        require(QMViewer::DrawingCheck::problem(svg).isEmpty());
        // Fitted into the box, or at its own size when it cannot shrink
        // both ways (a drawing one pixel high).
        const QImage image = picture.image();
        require((image.width() <= 48 && image.height() <= 48) || image.size() == picture.fullSize());
    }
    return 0;
}
