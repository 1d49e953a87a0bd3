// Any bytes as a picture file read for showing: the header checks, the
// memory weighing and the scaled, upright decode must take whatever a file
// holds, and a picture read must fit the box it was read for.

#include "PictureHarness.h"

#include <QMViewer/PictureHeader.h>
#include <QMViewer/ScaledPicture.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QSize box(64, 64);
QString g_path;

using harness::require;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    harness::startQuietGuiApplication((*argv)[0]);
    // Read by path, as the program reads; the name says "picture", so that
    // the damaged and the non-picture answers are both reached by content.
    g_path = QDir(qEnvironmentVariable("TMPDIR", "/tmp")).filePath(QString("fuzz-picture-%1.jpg").arg(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QMViewer::PictureHeader::Facts facts = QMViewer::PictureHeader::facts(buffer);
    require(buffer.pos() == 0);
    if (facts.storedSize.isValid()) {
        require(facts.size == (facts.turned() ? facts.storedSize.transposed() : facts.storedSize));
        require(QMViewer::PictureHeader::decodedBytes(facts, QSize()) >= 0);
        require(QMViewer::PictureHeader::decodedBytes(facts, box) >= 0);
    }
    require(facts.scans >= 0 && facts.scanBlocks >= 0 && facts.coefficientBytes >= 0);

    QFile file(g_path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    const QMViewer::ScaledPicture picture = QMViewer::ScaledPicture::read(g_path, box);
    if (picture.status() == QMViewer::ScaledPicture::Read) {
        const QImage image = picture.image();
        require(!image.isNull() && picture.fullSize().isValid() && picture.message().isEmpty());
        // Fitted into the box, or at its own size when that fits already.
        require((image.width() <= box.width() && image.height() <= box.height())
                || image.size() == picture.fullSize());
    } else {
        require(picture.image().isNull() && !picture.message().isEmpty());
    }
    return 0;
}
