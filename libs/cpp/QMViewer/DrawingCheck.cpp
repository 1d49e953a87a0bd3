// The check of an SVG drawing's references before Qt's renderer sees it.
#include "DrawingCheck.h"

#include "PictureHeader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QXmlStreamReader>

namespace QMViewer {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("QMViewer::DrawingCheck", text);
}

// An image carried inside the drawing gets its own budget, a part of the
// whole: the renderer decodes every one of them at their own size.
constexpr qint64 embeddedBudget = 64LL * 1024 * 1024;

// Why an embedded image may not be decoded; empty when it may.
QString embeddedProblem(const QString& address)
{
    const int comma = address.indexOf(QLatin1Char(','));
    if (comma < 0)
        return tr("an image inside it is damaged");
    const QString kind = address.mid(5, comma - 5);
    const QByteArray payload = address.mid(comma + 1).toLatin1();
    QByteArray bytes = kind.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
        ? QByteArray::fromBase64(payload)
        : QByteArray::fromPercentEncoding(payload);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Read by Qt with the format guessed from its bytes: only a picture
    // whose header was checked here, never another drawing.
    const PictureHeader::Facts facts = PictureHeader::facts(buffer);
    if (facts.format.isEmpty() || facts.format == "tiff" || !facts.size.isValid())
        return tr("an image inside it is not a plain picture");
    if (PictureHeader::decodedBytes(facts, QSize()) > embeddedBudget
        || facts.scanBlocks > PictureHeader::maximumScanBlocks / 16)
        return tr("an image inside it is too large");
    return QString();
}

} // namespace

QString DrawingCheck::problem(const QByteArray& svg)
{
    // The same reader Qt's renderer parses with, so that both see the same
    // elements (entities declared in the drawing included).
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.name() != QLatin1String("href"))
                continue;
            const QString address = attribute.value().toString().trimmed();
            if (address.isEmpty() || address.startsWith(QLatin1Char('#')))
                continue;
            if (address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
                const QString why = embeddedProblem(address);
                if (!why.isEmpty())
                    return why;
                continue;
            }
            return tr("it refers to another file (%1), which is not read").arg(address.left(80));
        }
    }
    if (xml.hasError())
        return tr("it is damaged (%1)").arg(xml.errorString());
    return QString();
}

} // namespace QMViewer
