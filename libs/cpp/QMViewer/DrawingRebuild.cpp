// Reading a drawing and writing it anew from its allowed elements, attributes and styles.
#include "DrawingRebuild.h"

#include "PictureHeader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace QMViewer {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("QMViewer::DrawingRebuild", text);
}

const QString svgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString xlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");
const QString xmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// The elements of SVG Tiny 1.2 that Qt's renderer draws or uses. Any other
// element is left out with everything inside it.
const QSet<QString>& keptElements()
{
    static const QSet<QString> names = {
        "svg", "g", "defs", "use", "a", "switch", "title", "desc", "rect", "circle", "ellipse", "line",
        "polyline", "polygon", "path", "text", "tspan", "textArea", "tbreak", "image", "linearGradient",
        "radialGradient", "stop", "solidColor", "style", "animateTransform", "animateColor", "font", "font-face",
        "font-face-name", "glyph", "missing-glyph", "hkern",
    };
    return names;
}

// The elements whose text is part of the drawing (the style sheet's is
// rebuilt apart).
const QSet<QString>& textElements()
{
    static const QSet<QString> names = { "text", "tspan", "textArea", "title", "desc" };
    return names;
}

// Style properties, kept as attributes or inside style sheets.
const QSet<QString>& styleProperties()
{
    static const QSet<QString> names = {
        "fill", "fill-opacity", "fill-rule", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin",
        "stroke-miterlimit", "stroke-dasharray", "stroke-dashoffset", "stroke-opacity", "opacity", "color",
        "display", "visibility", "font-family", "font-size", "font-style", "font-weight", "font-variant", "font",
        "text-anchor", "text-align", "display-align", "line-increment", "stop-color", "stop-opacity",
        "solid-color", "solid-opacity", "vector-effect", "viewport-fill", "viewport-fill-opacity",
        "image-rendering",
    };
    return names;
}

// Attributes other than the style properties. References (href) are
// rebuilt apart.
const QSet<QString>& keptAttributes()
{
    static const QSet<QString> names = {
        "id", "class", "transform", "x", "y", "width", "height", "rx", "ry", "cx", "cy", "r", "x1", "y1", "x2",
        "y2", "points", "d", "viewBox", "preserveAspectRatio", "version", "baseProfile", "offset",
        "gradientUnits", "gradientTransform", "spreadMethod", "fx", "fy", "requiredFeatures",
        "requiredExtensions", "requiredFormats", "requiredFonts", "systemLanguage", "attributeName",
        "attributeType", "from", "to", "by", "values", "dur", "begin", "end", "repeatCount", "repeatDur",
        "calcMode", "keyTimes", "keySplines", "additive", "accumulate", "type", "horiz-adv-x", "unicode",
        "glyph-name", "units-per-em", "ascent", "descent", "u1", "u2", "g1", "g2", "k",
    };
    return names;
}

bool isIdCharacter(QChar c)
{
    return (c.unicode() < 128 && c.isLetterOrNumber()) || c == '_' || c == '-' || c == '.' || c == ':';
}

// "#name": a reference to an element of the drawing itself.
bool isLocalReference(const QString& text)
{
    if (text.size() < 2 || text.at(0) != '#')
        return false;
    for (int i = 1; i < text.size(); ++i)
        if (!isIdCharacter(text.at(i)))
            return false;
    return true;
}

// Whether every url(...) in `value` names an element of the drawing.
bool urlsAreLocal(const QString& value)
{
    int from = 0;
    for (;;) {
        const int at = value.indexOf(QLatin1String("url("), from, Qt::CaseInsensitive);
        if (at < 0)
            return true;
        const int close = value.indexOf(')', at);
        if (close < 0)
            return false;
        QString inside = value.mid(at + 4, close - at - 4).trimmed();
        if (inside.size() >= 2 && (inside.startsWith('\'') || inside.startsWith('"')) && inside.endsWith(inside.at(0)))
            inside = inside.mid(1, inside.size() - 2);
        if (!isLocalReference(inside))
            return false;
        from = close + 1;
    }
}

// A style value made only of what colours, lengths, names and local
// references need: no escape, comment, rule or function other than the
// colour functions and url(#id), so nothing in it can reach a file.
bool isSafeStyleValue(const QString& value)
{
    if (value.trimmed().isEmpty())
        return false;
    static const QSet<QString> functions = { "rgb", "rgba", "hsl", "hsla", "url" };
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.isLetterOrNumber() || c == ' ' || c == '\t' || c == '#' || c == '.' || c == ',' || c == '%'
            || c == '+' || c == '-' || c == '_' || c == '\'' || c == '"' || c == ')' || c == '/')
            continue;
        if (c != '(')
            return false;
        int start = i;
        while (start > 0 && (value.at(start - 1).isLetter() || value.at(start - 1) == '-'))
            --start;
        if (!functions.contains(value.mid(start, i - start).toLower()))
            return false;
    }
    // Quotes in pairs, so that no string runs on into the next declaration.
    return !value.contains(QLatin1String("/*")) && value.count('\'') % 2 == 0 && value.count('"') % 2 == 0
        && urlsAreLocal(value);
}

// "name: value; ..." keeping the declarations of known properties whose
// values are safe; empty when none is.
QString rebuiltDeclarations(const QString& css)
{
    QStringList kept;
    for (const QString& declaration : css.split(';')) {
        const int colon = declaration.indexOf(':');
        if (colon < 0)
            continue;
        const QString name = declaration.left(colon).trimmed().toLower();
        const QString value = declaration.mid(colon + 1).trimmed();
        if (styleProperties().contains(name) && isSafeStyleValue(value))
            kept << name + QLatin1String(": ") + value;
    }
    return kept.join(QLatin1String("; "));
}

bool isSafeSelector(const QString& selector)
{
    if (selector.isEmpty())
        return false;
    for (const QChar c : selector) {
        if (!(isIdCharacter(c) || c == '#' || c == '*' || c == ',' || c == '>' || c == ' ' || c == '\t'
              || c == '\n' || c == '\r'))
            return false;
    }
    return true;
}

// A style sheet of plain rules, each a safe selector and safe declarations.
// At-rules (@import, @font-face and the like) are left out whole.
QString rebuiltStyleSheet(QString css)
{
    // Comments first, so that none hides a rule's end; an open one ends the sheet.
    for (int open = css.indexOf(QLatin1String("/*")); open >= 0; open = css.indexOf(QLatin1String("/*"), open)) {
        const int close = css.indexOf(QLatin1String("*/"), open + 2);
        css.remove(open, close < 0 ? css.size() - open : close + 2 - open);
    }
    QString out;
    int at = 0;
    const int size = css.size();
    while (at < size) {
        while (at < size && css.at(at).isSpace())
            ++at;
        if (at >= size)
            break;
        if (css.at(at) == '@') {
            int depth = 0;
            for (; at < size; ++at) {
                const QChar c = css.at(at);
                if (c == ';' && depth == 0) {
                    ++at;
                    break;
                }
                if (c == '{')
                    ++depth;
                if (c == '}' && --depth <= 0) {
                    ++at;
                    break;
                }
            }
            continue;
        }
        const int open = css.indexOf('{', at);
        if (open < 0)
            break;
        const int close = css.indexOf('}', open);
        if (close < 0)
            break;
        const QString selector = css.mid(at, open - at).trimmed();
        const QString body = css.mid(open + 1, close - open - 1);
        at = close + 1;
        if (!isSafeSelector(selector) || body.contains('{'))
            continue;
        const QString declarations = rebuiltDeclarations(body);
        if (!declarations.isEmpty())
            out += selector + QLatin1String(" { ") + declarations + QLatin1String(" }\n");
    }
    return out;
}

// The bytes of a data: address carrying exactly one base64 picture, and
// nothing else: an address whose remainder holds anything but base64 (a
// second "base64,", say, after which Qt's reader would decode another
// document) gives nothing.
QByteArray base64Payload(const QString& address, QString* problem)
{
    const QString rest = address.mid(5);
    const int marker = rest.indexOf(QLatin1String(";base64,"), 0, Qt::CaseInsensitive);
    if (marker < 0) {
        *problem = tr("an image inside it is not a plain picture");
        return QByteArray();
    }
    QByteArray payload;
    payload.reserve(rest.size() - marker);
    for (int i = marker + 8; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        // Attribute values carry line breaks as spaces.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        const ushort u = c.unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+'
            || u == '/';
        if (!letter && u != '=') {
            *problem = tr("an image inside it is damaged");
            return QByteArray();
        }
        payload += char(u);
    }
    const int padding = payload.endsWith("==") ? 2 : payload.endsWith('=') ? 1 : 0;
    if (payload.isEmpty() || payload.size() % 4 != 0 || payload.left(payload.size() - padding).contains('=')) {
        *problem = tr("an image inside it is damaged");
        return QByteArray();
    }
    return QByteArray::fromBase64(payload);
}

// A picture carried inside, weighed and waiting to be decoded.
struct Carried
{
    QByteArray bytes;
    PictureHeader::Facts facts;
    // Where its base64 goes in the new document.
    qint64 offset = 0;
};

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 512 * 1024) / (1024 * 1024));
}

class Rebuilder
{
public:
    Rebuilder(const QByteArray& drawing, qint64 budget, const std::function<bool()>& abandoned)
        : m_reader(drawing)
        , m_budget(budget)
        , m_abandoned(abandoned)
    {
        m_reader.setEntityExpansionLimit(DrawingRebuild::entityExpansionLimit);
        m_out.open(QIODevice::WriteOnly);
        m_writer.setDevice(&m_out);
    }

    DrawingRebuild::Result run()
    {
        walk();
        if (m_result.problem.isEmpty() && !m_result.abandoned)
            decodeCarried();
        if (m_result.problem.isEmpty() && !m_result.abandoned)
            m_result.svg = m_out.data();
        return m_result;
    }

private:
    bool refuse(const QString& why)
    {
        m_result.problem = why;
        return false;
    }

    bool askedToStop()
    {
        if (m_abandoned && m_abandoned())
            m_result.abandoned = true;
        return m_result.abandoned;
    }

    void walk()
    {
        int depth = 0;
        // Depth below which everything is left out, or 0.
        int leftOutFrom = 0;
        QStringList open;
        QString styleText;
        bool rootSeen = false;
        quint64 tokens = 0;
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if ((++tokens & 1023) == 0 && askedToStop())
                return;
            switch (token) {
            case QXmlStreamReader::DTD:
                // Drawing programs declare entities for their namespaces and
                // repeated values; those written out in the document are
                // expanded by the reader (within its limit) and what they
                // expand to is rebuilt like the rest, while the document
                // type itself is never written. One that names another file
                // or a notation could only be filled from outside.
                if (!m_reader.notationDeclarations().isEmpty())
                    return void(refuse(tr("it declares entities of its own, which are not read")));
                for (const QXmlStreamEntityDeclaration& entity : m_reader.entityDeclarations()) {
                    if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()
                        || !entity.notationName().isEmpty())
                        return void(refuse(tr("it declares entities of its own, which are not read")));
                }
                break;
            case QXmlStreamReader::StartElement: {
                ++depth;
                if (depth > DrawingRebuild::maximumDepth)
                    return void(refuse(tr("its elements are nested too deep")));
                if (leftOutFrom)
                    break;
                const QString name = m_reader.name().toString();
                const QString space = m_reader.namespaceUri().toString();
                const bool svgElement = space.isEmpty() || space == svgNamespace;
                if (!rootSeen) {
                    rootSeen = true;
                    if (!svgElement || name != QLatin1String("svg"))
                        return void(refuse(tr("it is not a drawing")));
                    m_writer.writeStartElement(name);
                    m_writer.writeDefaultNamespace(svgNamespace);
                    m_writer.writeNamespace(xlinkNamespace, QStringLiteral("xlink"));
                } else if (!svgElement || !keptElements().contains(name) || open.last() == QLatin1String("style")) {
                    leftOutFrom = depth;
                    break;
                } else {
                    m_writer.writeStartElement(name);
                }
                open.push_back(name);
                if (!writeAttributes(name))
                    return;
                if (name == QLatin1String("style")) {
                    m_writer.writeAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
                    styleText.clear();
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (leftOutFrom) {
                    if (depth-- == leftOutFrom)
                        leftOutFrom = 0;
                    break;
                }
                --depth;
                if (!open.isEmpty() && open.last() == QLatin1String("style"))
                    m_writer.writeCharacters(rebuiltStyleSheet(styleText));
                if (!open.isEmpty())
                    open.pop_back();
                m_writer.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (leftOutFrom || open.isEmpty())
                    break;
                if (open.last() == QLatin1String("style"))
                    styleText += m_reader.text();
                else if (textElements().contains(open.last()))
                    m_writer.writeCharacters(m_reader.text().toString());
                break;
            default:
                // Instructions (a style sheet's among them), comments and
                // entity references are never copied.
                break;
            }
        }
        if (m_reader.hasError())
            return void(refuse(tr("it is damaged (%1)").arg(m_reader.errorString())));
        if (!rootSeen)
            return void(refuse(tr("it is not a drawing")));
        m_writer.writeEndDocument();
    }

    bool writeAttributes(const QString& element)
    {
        // An element may carry both "href" and "xlink:href"; the first is
        // taken, as both are written under one name.
        bool referenced = false;
        for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
            const QString name = attribute.name().toString();
            const QString space = attribute.namespaceUri().toString();
            const QString value = attribute.value().toString();
            if (name == QLatin1String("href") && (space.isEmpty() || space == xlinkNamespace)) {
                if (referenced)
                    continue;
                referenced = true;
                if (!writeReference(element, value.trimmed()))
                    return false;
                continue;
            }
            if (space == xmlNamespace) {
                if (name == QLatin1String("space") && (value == QLatin1String("preserve") || value == QLatin1String("default")))
                    m_writer.writeAttribute(QStringLiteral("xml:space"), value);
                continue;
            }
            if (!space.isEmpty())
                continue;
            if (name == QLatin1String("style")) {
                const QString declarations = rebuiltDeclarations(value);
                if (!declarations.isEmpty())
                    m_writer.writeAttribute(name, declarations);
                continue;
            }
            if (element == QLatin1String("style") && name == QLatin1String("type"))
                continue;
            if ((keptAttributes().contains(name) || styleProperties().contains(name)) && urlsAreLocal(value))
                m_writer.writeAttribute(name, value);
        }
        return true;
    }

    bool writeReference(const QString& element, const QString& address)
    {
        if (address.isEmpty())
            return true;
        const bool image = element == QLatin1String("image");
        const bool use = element == QLatin1String("use");
        if (!image && !use) {
            // A link (<a>) or the like: Qt follows none of them; it is left out.
            if (isLocalReference(address))
                m_writer.writeAttribute(QStringLiteral("xlink:href"), address);
            return true;
        }
        if (isLocalReference(address)) {
            // Qt's renderer opens an image's reference as a file name even
            // when it starts with "#"; only <use> takes it as an element.
            if (use)
                m_writer.writeAttribute(QStringLiteral("xlink:href"), address);
            return true;
        }
        if (!image || !address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return refuse(tr("it refers to another file (%1), which is not read").arg(address.left(80)));
        QString why;
        Carried carried;
        carried.bytes = base64Payload(address, &why);
        if (!why.isEmpty())
            return refuse(why);
        QBuffer buffer(&carried.bytes);
        buffer.open(QIODevice::ReadOnly);
        // Told by its bytes: only a picture whose header was checked here,
        // never another drawing.
        carried.facts = PictureHeader::facts(buffer);
        const QByteArray format = carried.facts.format;
        if (format.isEmpty() || format == "tiff" || !carried.facts.size.isValid() || carried.facts.size.isEmpty())
            return refuse(tr("an image inside it is not a plain picture"));
        if (PictureHeader::decodedBytes(carried.facts, QSize()) > DrawingRebuild::embeddedPictureBudget
            || carried.facts.scanBlocks > PictureHeader::maximumScanBlocks / 16) {
            m_result.tooLarge = true;
            return refuse(tr("an image inside it is too large"));
        }
        // The base64 of the picture made from it goes between the quotes: a
        // photograph as a JPEG again (as a PNG it would be ten times the
        // text), anything else as a PNG.
        m_writer.writeAttribute(QStringLiteral("xlink:href"), format == "jpeg" ? QStringLiteral("data:image/jpeg;base64,")
                                                                               : QStringLiteral("data:image/png;base64,"));
        carried.offset = m_out.pos() - 1;
        m_result.embeddedBytes += qint64(carried.facts.size.width()) * carried.facts.size.height() * 4;
        m_carried.push_back(std::move(carried));
        return true;
    }

    // Every picture kept is decoded here and written anew from its pixels,
    // once all of them together were found within the budget.
    void decodeCarried()
    {
        if (m_result.embeddedBytes > m_budget) {
            m_result.tooLarge = true;
            refuse(tr("the %1 images inside it would take about %2 MB of memory together, more than %3 MB")
                       .arg(m_carried.size())
                       .arg(megabytes(m_result.embeddedBytes))
                       .arg(megabytes(m_budget)));
            return;
        }
        const QByteArray document = m_out.data();
        QByteArray rebuilt;
        rebuilt.reserve(document.size());
        qint64 copied = 0;
        for (Carried& carried : m_carried) {
            if (askedToStop())
                return;
            QBuffer source(&carried.bytes);
            source.open(QIODevice::ReadOnly);
            QImageReader reader(&source, carried.facts.format);
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            carried.bytes.clear();
            if (image.isNull())
                return void(refuse(tr("an image inside it is damaged")));
            const bool photograph = carried.facts.format == "jpeg";
            QByteArray encoded;
            QBuffer target(&encoded);
            target.open(QIODevice::WriteOnly);
            QImageWriter writer(&target, photograph ? "jpeg" : "png");
            // A PNG fast rather than small: the document lives only until
            // it is drawn.
            writer.setQuality(photograph ? 92 : 70);
            if (!writer.write(image))
                return void(refuse(tr("an image inside it is damaged")));
            const QByteArray text = encoded.toBase64();
            encoded.clear();
            // Qt's reader holds the document's text twice more (as bytes and
            // as UTF-16) while it decodes the pictures from it.
            m_result.embeddedBytes += qint64(text.size()) * 3;
            if (m_result.embeddedBytes > m_budget) {
                m_result.tooLarge = true;
                return void(refuse(tr("the %1 images inside it would take more than %2 MB of memory together")
                                       .arg(m_carried.size())
                                       .arg(megabytes(m_budget))));
            }
            if (carried.offset < 7 || document.at(int(carried.offset)) != '"'
                || document.mid(int(carried.offset) - 7, 7) != "base64,")
                return void(refuse(tr("it is damaged")));
            rebuilt += document.mid(int(copied), int(carried.offset - copied));
            rebuilt += text;
            copied = carried.offset;
        }
        rebuilt += document.mid(int(copied));
        m_out.close();
        m_out.setData(rebuilt);
    }

    QXmlStreamReader m_reader;
    QBuffer m_out;
    QXmlStreamWriter m_writer;
    const qint64 m_budget;
    const std::function<bool()>& m_abandoned;
    QVector<Carried> m_carried;
    DrawingRebuild::Result m_result;
};

} // namespace

DrawingRebuild::Result DrawingRebuild::rebuild(const QByteArray& drawing, qint64 budget,
                                               const std::function<bool()>& abandoned)
{
    return Rebuilder(drawing, budget, abandoned).run();
}

} // namespace QMViewer
