// Any text as an SVG drawing read for showing: the rebuild and Qt's
// renderer behind it must take whatever a file holds, and what reaches the
// renderer is only ever the rebuilt text: well-formed, with no instruction,
// no document type, no comment, no entity and no reference outside itself.

#include "PictureHarness.h"

#include <QMViewer/DrawingRebuild.h>
#include <QMViewer/PictureHeader.h>
#include <QMViewer/ScaledPicture.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_path;

using harness::require;

// A reference the rebuilt text may hold: an element of its own, or a PNG
// carried inside as nothing but base64.
bool isLocalOrCarried(const QString& address)
{
    static const QRegularExpression local(QStringLiteral("^#[A-Za-z0-9_.:-]+$"));
    static const QRegularExpression carried(QStringLiteral("^data:image/(png|jpeg);base64,[A-Za-z0-9+/]*={0,2}$"));
    return local.match(address).hasMatch() || carried.match(address).hasMatch();
}

// Every url(...) in `text` names an element of the drawing.
bool urlsAreLocal(const QString& text)
{
    static const QRegularExpression url(QStringLiteral("url\\(\\s*(['\"]?)([^)]*)\\1\\s*\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (text.count(QStringLiteral("url("), Qt::CaseInsensitive) != text.count(url))
        return false;
    for (auto it = url.globalMatch(text); it.hasNext();) {
        const QString inside = it.next().captured(2).trimmed();
        if (!inside.startsWith('#') || inside.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.:#-]"))))
            return false;
    }
    return true;
}

void requireRebuiltIsSafe(const QByteArray& rebuilt)
{
    QXmlStreamReader xml(rebuilt);
    bool root = true;
    QStringList open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::EntityReference:
            require(false);
            break;
        case QXmlStreamReader::StartElement:
            require(!root || xml.name() == QLatin1String("svg"));
            root = false;
            open << xml.name().toString();
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const QString value = attribute.value().toString();
                if (attribute.name() == QLatin1String("href"))
                    require(isLocalOrCarried(value));
                require(urlsAreLocal(value));
            }
            break;
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // A style sheet's text: rules of local references only.
            if (!open.isEmpty() && open.last() == QLatin1String("style")) {
                require(urlsAreLocal(xml.text().toString()));
                require(!xml.text().contains(QLatin1Char('@')));
            }
            break;
        default:
            break;
        }
    }
    require(!xml.hasError());
    require(!root);
}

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

    const QMViewer::DrawingRebuild::Result rebuilt
        = QMViewer::DrawingRebuild::rebuild(svg, QMViewer::PictureHeader::memoryBudget);
    require(!rebuilt.abandoned);
    require(rebuilt.svg.isEmpty() != rebuilt.problem.isEmpty());
    if (!rebuilt.svg.isEmpty()) {
        requireRebuiltIsSafe(rebuilt.svg);
        require(rebuilt.embeddedBytes >= 0 && rebuilt.embeddedBytes <= QMViewer::PictureHeader::memoryBudget);
        // Rebuilding what was rebuilt changes nothing: nothing in it needed
        // leaving out.
        const QMViewer::DrawingRebuild::Result again
            = QMViewer::DrawingRebuild::rebuild(rebuilt.svg, QMViewer::PictureHeader::memoryBudget);
        require(again.problem.isEmpty());
        requireRebuiltIsSafe(again.svg);
    }

    QFile file(g_path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(svg);
    file.close();
    const QMViewer::ScaledPicture picture = QMViewer::ScaledPicture::read(g_path, QSize(48, 48));
    if (picture.status() == QMViewer::ScaledPicture::Read) {
        // Only a drawing that could be rebuilt is ever drawn.
        require(rebuilt.problem.isEmpty());
        // Fitted into the box, or at its own size when it cannot shrink
        // both ways (a drawing one pixel high).
        const QImage image = picture.image();
        require((image.width() <= 48 && image.height() <= 48) || image.size() == picture.fullSize());
    }
    return 0;
}
