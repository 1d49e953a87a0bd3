// Composes the introduction's slides: for every slide and language a picture
// with the step number, a title and a short text in that language above the
// slide's drawing, written as JPEG.
//
//   slidegen <source-dir> <output-dir>
//
// <source-dir> holds slides.json (names, languages, texts) and the drawings
// it names.

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <cstdio>

namespace {

const QColor accent(0x00, 0xa0, 0xe0);

int fail(const QString& message)
{
    std::fprintf(stderr, "slidegen: %s\n", qPrintable(message));
    return 1;
}

QFont makeFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Largest size from `pixelSize` down whose wrapped text fits the box.
QFont fittingFont(const QString& family, int pixelSize, bool bold, const QString& text, const QRect& box)
{
    for (int size = pixelSize; size > 10; --size) {
        const QFont font = makeFont(family, size, bold);
        const QRect needed = QFontMetrics(font).boundingRect(box, Qt::TextWordWrap, text);
        if (needed.height() <= box.height() && needed.width() <= box.width())
            return font;
    }
    return makeFont(family, 10, bold);
}

void paintBackground(QPainter& p, const QSize& size)
{
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(58, 58, 60));
    ground.setColorAt(0.3, QColor(40, 40, 42));
    ground.setColorAt(1, QColor(22, 22, 24));
    p.fillRect(QRect(QPoint(0, 0), size), ground);

    QRadialGradient light(size.width() * 0.2, 0, size.width() * 0.7);
    light.setColorAt(0, QColor(0, 160, 224, 60));
    light.setColorAt(1, QColor(0, 160, 224, 0));
    p.fillRect(QRect(QPoint(0, 0), size), light);
}

void paintHeader(QPainter& p, const QString& family, int number, const QString& title, const QString& text,
                 int width)
{
    // Step badge.
    const QRectF badge(36, 30, 56, 56);
    p.setPen(Qt::NoPen);
    QRadialGradient disc(badge.center() - QPointF(8, 10), 40);
    disc.setColorAt(0, QColor(90, 200, 255));
    disc.setColorAt(1, accent.darker(130));
    p.setBrush(disc);
    p.drawEllipse(badge);
    p.setPen(Qt::white);
    p.setFont(makeFont(family, 30, true));
    p.drawText(badge, Qt::AlignCenter, QString::number(number));

    const int left = 112;
    // Sized to stay readable when the slide show draws the slide at 400 x 300.
    const QRect titleBox(left, 24, width - left - 36, 64);
    p.setFont(fittingFont(family, 44, true, title, titleBox));
    p.setPen(Qt::white);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, title);

    const QRect textBox(left, 92, width - left - 30, 146);
    p.setFont(fittingFont(family, 31, false, text, textBox));
    p.setPen(QColor(222, 226, 232));
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);

    p.setPen(QPen(QColor(0, 160, 224, 140), 2));
    p.drawLine(36, 246, width - 36, 246);
}

void paintArt(QPainter& p, QSvgRenderer& art, const QRect& box)
{
    QSizeF size = art.defaultSize();
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
                        size.width(), size.height());
    art.render(&p, target);
}

void paintProgress(QPainter& p, int number, int count, const QSize& size)
{
    const int spacing = 22;
    const int x0 = size.width() / 2 - (count - 1) * spacing / 2;
    const int y = size.height() - 16;
    p.setPen(Qt::NoPen);
    for (int i = 1; i <= count; ++i) {
        p.setBrush(i == number ? accent : QColor(110, 110, 115));
        const int r = i == number ? 6 : 4;
        p.drawEllipse(QPoint(x0 + (i - 1) * spacing, y), r, r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: slidegen <source-dir> <output-dir>\n");
        return 2;
    }
    const QDir source(args.at(1));
    const QDir output(args.at(2));
    QDir().mkpath(output.absolutePath());

    QFile file(source.filePath("slides.json"));
    if (!file.open(QIODevice::ReadOnly))
        return fail("cannot read " + file.fileName());
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        return fail(file.fileName() + ": " + error.errorString());

    const QString family = root.value("font").toString("DejaVu Sans");
    if (!QFontDatabase().families().contains(family))
        return fail("the font " + family + " is not installed");
    const QJsonArray sizeValue = root.value("size").toArray();
    const QSize size(sizeValue.at(0).toInt(1024), sizeValue.at(1).toInt(768));
    const QString pattern = root.value("output").toString();
    const QJsonArray languages = root.value("languages").toArray();
    const QJsonArray slides = root.value("slides").toArray();
    if (pattern.isEmpty() || languages.isEmpty() || slides.isEmpty())
        return fail("slides.json names no output, languages or slides");

    for (int i = 0; i < slides.size(); ++i) {
        const QJsonObject slide = slides.at(i).toObject();
        QSvgRenderer art(source.filePath(slide.value("art").toString()));
        if (!art.isValid())
            return fail("cannot read the drawing of slide " + QString::number(i + 1));
        for (const QJsonValue& languageValue : languages) {
            const QString language = languageValue.toString();
            const QString title = slide.value("title").toObject().value(language).toString();
            const QString text = slide.value("text").toObject().value(language).toString();
            // Every slide must speak every language: a gap fails the build.
            if (title.isEmpty() || text.isEmpty())
                return fail(QString("slide %1 has no text in \"%2\"").arg(i + 1).arg(language));

            QImage image(size, QImage::Format_RGB32);
            {
                QPainter p(&image);
                p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                 | QPainter::SmoothPixmapTransform);
                paintBackground(p, size);
                paintHeader(p, family, i + 1, title, text, size.width());
                paintArt(p, art, QRect(40, 254, size.width() - 80, size.height() - 254 - 30));
                paintProgress(p, i + 1, slides.size(), size);
            }
            const QString name = output.filePath(pattern.arg(i + 1).arg(language));
            if (!image.save(name, "JPG", 92))
                return fail("cannot write " + name);
        }
    }
    return 0;
}
