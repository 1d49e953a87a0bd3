// Composes the introduction's slides: for every slide and language a picture
// with the step number, a title and a short text in that language above
// pictures of the application's own widgets, grabbed offscreen in the state
// the step teaches and styled by the application's style sheet, written as
// JPEG.
//
//   slidegen <source-dir> <output-dir>
//
// <source-dir> holds slides.json (names, languages, texts, the scene of each
// slide). The widgets need the application object, which makes its folders
// and settings in the user's home: the build runs this program with HOME and
// the XDG folders pointing into the build tree.

#include <QMMusic/AppStyleSheet.h>
#include <QMMusic/BanjoChordsMainPage.h>
#include <QMMusic/ChordPhotoView.h>
#include <QMMusic/ChordStandardView.h>
#include <QMMusic/ChordTabView.h>
#include <QMMusic/ChordView.h>
#include <QMMusic/ChordsButtonsPanel.h>
#include <QMMusic/Transposer.h>
#include <QMWidgets/App.h>
#include <QMWidgets/PromoMenuBar.h>

#include "PromotionEntries.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor accent(0x00, 0xa0, 0xe0);
// Room between the pictures of one slide, in slide pixels.
const int kGap = 36;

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

// Paints the step badge, the title and the text; returns the height the
// header takes, so that the pictures get all the room below it.
int paintHeader(QPainter& p, const QString& family, int number, const QString& title, const QString& text,
                int width)
{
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
    const QFont textFont = fittingFont(family, 31, false, text, textBox);
    const QRect used = QFontMetrics(textFont).boundingRect(textBox, Qt::TextWordWrap, text);
    p.setFont(textFont);
    p.setPen(QColor(222, 226, 232));
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);

    const int line = used.bottom() + 14;
    p.setPen(QPen(QColor(0, 160, 224, 140), 2));
    p.drawLine(36, line, width - 36, line);
    return line + 2;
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

// ---- Grabbing the widgets ------------------------------------------------

// Widgets are drawn at this multiple of their size and brought down to the
// slide's scale, so that lines and letters stay crisp at any scale up to it.
const int kSupersample = 3;

QRect screenRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// A picture placed in a shot: part of a window, a menu, a dragged image.
struct Layer
{
    QImage pixels; // drawn scaled to `rect`
    QRect rect;
    qreal opacity = 1;
    Qt::Edges fade; // where the picture is a crop that goes on
};

// One picture of a slide, in the screen's coordinates until placed: layers
// back to front, rings around what the step is about (on the first layer) and
// whatever `extra` draws on top (`unit` being one slide pixel).
struct Shot
{
    QRect extent;
    QList<Layer> layers;
    QVector<QRect> rings;
    std::function<void(QPainter& p, qreal unit)> extra;

    void add(const Layer& layer)
    {
        layers << layer;
        extent = extent.united(layer.rect);
    }
};

// What the screen shows of `window` in `area` (screen coordinates).
Layer grabWindow(QWidget* window, const QRect& area)
{
    const QRect where = screenRect(window);
    const QRect part = where.intersected(area);
    Layer layer;
    layer.rect = part;
    layer.pixels = QImage(part.size() * kSupersample, QImage::Format_ARGB32_Premultiplied);
    layer.pixels.setDevicePixelRatio(kSupersample);
    layer.pixels.fill(Qt::transparent);
    window->render(&layer.pixels, QPoint(), QRegion(part.translated(-where.topLeft())),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    layer.pixels.setDevicePixelRatio(1);
    return layer;
}

Layer grabWindow(QWidget* window) { return grabWindow(window, screenRect(window)); }

void paintRing(QPainter& p, const QRect& target, qreal unit)
{
    const QRectF r = QRectF(target).adjusted(-4 * unit, -4 * unit, 4 * unit, 4 * unit);
    const qreal radius = 9 * unit;
    p.setBrush(Qt::NoBrush);
    // A soft glow under a crisp line, so the ring reads on light and dark.
    for (int i = 3; i >= 1; --i) {
        QColor glow = accent;
        glow.setAlpha(50);
        p.setPen(QPen(glow, (3 + 4 * i) * unit));
        p.drawRoundedRect(r, radius, radius);
    }
    p.setPen(QPen(QColor(90, 210, 255), 3.5 * unit));
    p.drawRoundedRect(r, radius, radius);
}

void paintShadow(QPainter& p, const QRect& rect)
{
    p.setPen(Qt::NoPen);
    for (int i = 7; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 20));
        p.drawRoundedRect(QRect(rect).adjusted(-i, -i + 4, i, i + 4), 4 + i, 4 + i);
    }
}

// Fades the picture out towards the edges given, over `length` pixels from
// `rect`'s sides, so that a crop does not end in a hard cut.
void fadeEdges(QImage& image, const QRect& rect, Qt::Edges edges, int length)
{
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    const auto fade = [&](QPointF from, QPointF to) {
        QLinearGradient ramp(from, to);
        ramp.setColorAt(0, QColor(0, 0, 0, 0));
        ramp.setColorAt(1, QColor(0, 0, 0, 255));
        p.fillRect(image.rect(), ramp);
    };
    if (edges & Qt::LeftEdge)
        fade(rect.topLeft(), rect.topLeft() + QPointF(length, 0));
    if (edges & Qt::RightEdge)
        fade(rect.topRight(), rect.topRight() - QPointF(length, 0));
    if (edges & Qt::TopEdge)
        fade(rect.topLeft(), rect.topLeft() + QPointF(0, length));
    if (edges & Qt::BottomEdge)
        fade(rect.bottomLeft(), rect.bottomLeft() - QPointF(0, length));
}

void paintShot(QPainter& p, const Shot& shot, const QPoint& at, qreal scale)
{
    const auto place = [&](const QRect& r) {
        const QPointF topLeft = at + QPointF(r.topLeft() - shot.extent.topLeft()) * scale;
        return QRect(topLeft.toPoint(), QSize(qRound(r.width() * scale), qRound(r.height() * scale)));
    };
    const auto decorate = [&](const std::function<void()>& paint) {
        p.save();
        p.translate(at);
        p.scale(scale, scale);
        p.translate(-shot.extent.topLeft());
        paint();
        p.restore();
    };
    for (int i = 0; i < shot.layers.size(); ++i) {
        const Layer& layer = shot.layers.at(i);
        const QRect target = place(layer.rect);
        // Each layer on its own shadow, faded together with it.
        const int margin = 12;
        QImage piece(target.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
        piece.fill(Qt::transparent);
        {
            QPainter q(&piece);
            q.setRenderHint(QPainter::Antialiasing);
            paintShadow(q, QRect(QPoint(margin, margin), target.size()));
            q.drawImage(margin, margin,
                        layer.pixels.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        if (layer.fade)
            fadeEdges(piece, QRect(QPoint(margin, margin), target.size()), layer.fade, 56);
        p.save();
        p.setOpacity(layer.opacity);
        p.drawImage(target.topLeft() - QPoint(margin, margin), piece);
        p.restore();
        // The rings mark parts of the window, under anything that lies above it.
        if (i == 0) {
            decorate([&] {
                for (const QRect& ring : shot.rings)
                    paintRing(p, ring, 1 / scale);
            });
        }
    }
    if (shot.extra)
        decorate([&] { shot.extra(p, 1 / scale); });
}

// The pictures of a slide: columns side by side, each column's shots one
// above the other, as large as fits (no larger than `maxScale`). Columns
// share one scale unless their pictures are unrelated in size.
struct Scene
{
    QList<QList<Shot>> columns;
    qreal maxScale = 2;
    bool sameScale = true;
};

void paintScene(QPainter& p, const Scene& scene, const QRect& box)
{
    // Each column as large as the box's height allows; then all of them as
    // large as the narrowest fit allows where they share a scale.
    QVector<int> widths;
    QVector<qreal> scales;
    for (const QList<Shot>& column : scene.columns) {
        int columnWidth = 0;
        int height = 0;
        for (const Shot& shot : column) {
            columnWidth = qMax(columnWidth, shot.extent.width());
            height += shot.extent.height();
        }
        widths << columnWidth;
        scales << qMin(scene.maxScale, qreal(box.height() - kGap * (column.size() - 1)) / height);
    }
    if (scene.sameScale)
        scales.fill(*std::min_element(scales.begin(), scales.end()));
    qreal width = 0;
    for (int c = 0; c < widths.size(); ++c)
        width += widths.at(c) * scales.at(c);
    const int gaps = kGap * (scene.columns.size() - 1);
    if (width > box.width() - gaps) {
        for (qreal& scale : scales)
            scale *= (box.width() - gaps) / width;
    }

    QVector<QSize> columnSizes;
    int total = gaps;
    for (int c = 0; c < scene.columns.size(); ++c) {
        QSize size(0, kGap * (scene.columns.at(c).size() - 1));
        for (const Shot& shot : scene.columns.at(c)) {
            size.setWidth(qMax(size.width(), qRound(shot.extent.width() * scales.at(c))));
            size.rheight() += qRound(shot.extent.height() * scales.at(c));
        }
        columnSizes << size;
        total += size.width();
    }
    int x = box.x() + (box.width() - total) / 2;
    for (int c = 0; c < scene.columns.size(); ++c) {
        int y = box.y() + (box.height() - columnSizes.at(c).height()) / 2;
        for (const Shot& shot : scene.columns.at(c)) {
            const QSize size(qRound(shot.extent.width() * scales.at(c)), qRound(shot.extent.height() * scales.at(c)));
            paintShot(p, shot, QPoint(x + (columnSizes.at(c).width() - size.width()) / 2, y), scales.at(c));
            y += size.height() + kGap;
        }
        x += columnSizes.at(c).width() + kGap;
    }
}

// The pointer of a mouse, its tip at `tip`, `unit` long per slide pixel.
void paintPointer(QPainter& p, const QPointF& tip, qreal unit)
{
    QPainterPath arrow;
    const qreal u = 1.6 * unit;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(0, 17 * u));
    arrow.lineTo(tip + QPointF(4.5 * u, 13 * u));
    arrow.lineTo(tip + QPointF(8 * u, 20.5 * u));
    arrow.lineTo(tip + QPointF(10.5 * u, 19.5 * u));
    arrow.lineTo(tip + QPointF(7 * u, 12 * u));
    arrow.lineTo(tip + QPointF(12.5 * u, 12 * u));
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1.5 * unit));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

// ---- The application, set up the way each step shows it ------------------

// The chord page as the application shows it, and the shots of every step.
class Scenes
{
public:
    explicit Scenes(const QString& family);

    // The pictures of the named scene; none, with error() telling why, for an
    // unknown name or a part of the page that cannot be found.
    Scene scene(const QString& name);
    QString error() const { return m_error; }

private:
    void settle() { QCoreApplication::processEvents(); }
    void reset();
    void setStrip(const QStringList& chords, int current);
    QPushButton* button(QWidget* parent, const QString& objectName, const QString& text = QString());
    Scene transposeScene();
    Scene menusScene();
    void openMenu(QMenu* menu, QWidget* under, const QString& active = QString());

    // The part, or records that the page lacks it.
    template <class T>
    T* need(T* part, const char* what)
    {
        if (!part && m_error.isEmpty())
            m_error = QString("the chord page has no ") + what;
        return part;
    }

    QString family;
    QString m_error;
    QMMusic::BanjoChordsMainPage page;
    QMMusic::ChordsButtonsPanel* panel = nullptr;
    QMMusic::ChordView* view = nullptr;
    QMMusic::Transposer* transposer = nullptr;
    QMWidgets::PromoMenuBar* bar = nullptr;
};

// A ii-V-I in B flat and back to its relative minor: the strip of the slides.
const QStringList kProgression = { "C\nm7", "F\n7", "B b\nmaj7", "G\nm7" };

Scenes::Scenes(const QString& family)
    : family(family)
{
    addPromotionEntries(page.promoMenuBar());
    page.createShop();
    // The size the application opens with the first time: the stored
    // default of 480 x 560, raised to 600 by the page's minimum.
    page.resize(480, 560);
    page.move(0, 0);
    page.show();
    settle();

    panel = need(page.findChild<QMMusic::ChordsButtonsPanel*>(), "button panel");
    view = need(page.findChild<QMMusic::ChordView*>(), "chord view");
    transposer = need(page.findChild<QMMusic::Transposer*>(), "transposer");
    bar = need(page.promoMenuBar(), "promotion bar");
}

void Scenes::reset()
{
    for (QMenu* menu : page.findChildren<QMenu*>())
        menu->hide();
    for (QPushButton* b : page.findChildren<QPushButton*>())
        b->setDown(false);
    setStrip(kProgression, 0);
}

void Scenes::setStrip(const QStringList& chords, int current)
{
    page.setTransposerChords(chords);
    page.setCurrentTabIndex(current);
    page.selectChord(QString(chords.at(current)).remove('\n'));
    settle();
}

// The button of that object name (and text, where given) below `parent`.
QPushButton* Scenes::button(QWidget* parent, const QString& objectName, const QString& text)
{
    for (QPushButton* b : parent->findChildren<QPushButton*>(objectName)) {
        if (text.isNull() || b->text() == text)
            return b;
    }
    const QString what = "button " + objectName + (text.isNull() ? QString() : " \"" + text + "\"");
    return need<QPushButton>(nullptr, qPrintable(what));
}

// Opens the menu below `under`, or above it where the screen ends, with
// `active` highlighted, as a click on its button would.
void Scenes::openMenu(QMenu* menu, QWidget* under, const QString& active)
{
    menu->ensurePolished();
    menu->adjustSize();
    const QRect button = screenRect(under);
    QPoint at = button.bottomLeft() + QPoint(0, 1);
    if (at.y() + menu->height() > under->screen()->geometry().bottom())
        at = button.topLeft() - QPoint(0, menu->height());
    menu->popup(at);
    for (QAction* action : menu->actions()) {
        if (action->text() == active)
            menu->setActiveAction(action);
    }
    settle();
}

Scene Scenes::scene(const QString& name)
{
    if (!m_error.isEmpty())
        return {};
    reset();
    Shot shot;

    if (name == "page") {
        shot.add(grabWindow(&page));
        return Scene{ { { shot } } };
    }
    if (name == "roots" || name == "types") {
        const bool roots = name == "roots";
        page.selectChord(roots ? "C" : "Cm7");
        settle();
        QPushButton* chosen = button(panel, "PanelButton", roots ? "C" : "m7");
        if (!chosen)
            return {};
        shot.add(grabWindow(&page, screenRect(panel)));
        shot.rings << screenRect(chosen);
        return Scene{ { { shot } } };
    }
    if (name == "drawings") {
        auto* diagram = need(view->findChild<QMMusic::ChordStandardView*>(), "chord diagram");
        auto* tablature = need(view->findChild<QMMusic::ChordTabView*>(), "tablature");
        if (!diagram || !tablature)
            return {};
        Shot second;
        shot.add(grabWindow(&page, screenRect(diagram).adjusted(-3, -3, 3, 3)));
        second.add(grabWindow(&page, screenRect(tablature).adjusted(-3, -3, 3, 3)));
        // Drawn with lines and letters, they stay sharp however large.
        return Scene{ { { shot }, { second } }, 3.0 };
    }
    if (name == "photo") {
        auto* photo = need(view->findChild<QMMusic::ChordPhotoView*>(), "photograph");
        if (!photo)
            return {};
        shot.add(grabWindow(&page, screenRect(view)));
        // What a drag of the photograph carries, on its way out of the window.
        const QScopedPointer<QMimeData> drag(photo->createDragMimeData());
        const QRect from = screenRect(photo);
        Layer carried;
        carried.rect = QRect(from.topLeft() + QPoint(from.width() * 3 / 5, from.height() / 3), from.size());
        carried.pixels = qvariant_cast<QImage>(drag->imageData());
        carried.opacity = 0.7;
        shot.add(carried);
        shot.rings << from;
        const QPoint tip = carried.rect.center();
        shot.extra = [tip](QPainter& p, qreal unit) { paintPointer(p, tip, unit); };
        return Scene{ { { shot } } };
    }
    if (name == "play") {
        QPushButton* play = button(view, "PlayButton");
        if (!play)
            return {};
        play->setDown(true);
        settle();
        shot.add(grabWindow(&page, screenRect(view)));
        shot.rings << screenRect(play);
        return Scene{ { { shot } } };
    }
    if (name == "strip") {
        QPushButton* add = button(transposer, "PushButtonAdd");
        if (!add)
            return {};
        shot.add(grabWindow(&page, screenRect(view).united(screenRect(transposer))));
        shot.rings << screenRect(add);
        return Scene{ { { shot } } };
    }
    if (name == "transpose")
        return transposeScene();
    if (name == "menus")
        return menusScene();
    m_error = "no scene is called \"" + name + "\"";
    return {};
}

// The menu open with one semitone up chosen, beside the strip before and
// after the move.
Scene Scenes::transposeScene()
{
    QPushButton* transpose = button(transposer, "TransposerButton", "Transpose");
    QMenu* menu = transpose ? need(transpose->menu(), "transpose menu") : nullptr;
    if (!menu)
        return {};
    const QString step = "1 #";

    Shot before;
    before.add(grabWindow(&page, screenRect(transposer)));
    before.rings << screenRect(transpose);

    openMenu(menu, transpose, step);
    QAction* chosen = need(menu->activeAction(), "transpose entry \"1 #\"");
    if (!chosen)
        return {};
    Shot open;
    open.add(grabWindow(menu));
    open.rings << menu->actionGeometry(chosen).translated(screenRect(menu).topLeft());
    menu->hide();

    transposer->transpose(chosen, true);
    settle();
    Shot after;
    after.add(grabWindow(&page, screenRect(transposer)));

    // Between the strip before and after: an arrow, with the entry chosen.
    Shot arrow;
    arrow.extent = QRect(0, 0, screenRect(transposer).width(), 40);
    arrow.extra = [box = arrow.extent, step, font = family](QPainter& p, qreal unit) {
        const QPointF top(box.center().x(), box.top());
        const qreal w = 14 * unit;
        const qreal head = box.height() - 2.2 * w;
        QPainterPath path;
        path.moveTo(top + QPointF(-w / 2, 0));
        path.lineTo(top + QPointF(w / 2, 0));
        path.lineTo(top + QPointF(w / 2, head));
        path.lineTo(top + QPointF(1.5 * w, head));
        path.lineTo(top + QPointF(0, box.height()));
        path.lineTo(top + QPointF(-1.5 * w, head));
        path.lineTo(top + QPointF(-w / 2, head));
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawPath(path);
        p.setPen(QColor(90, 210, 255));
        p.setFont(makeFont(font, qRound(26 * unit), true));
        p.drawText(QRectF(box).adjusted(box.width() / 2 + 2.2 * w, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, step);
    };
    // The tall menu would make the strips small at its scale.
    return Scene{ { { open }, { before, arrow, after } }, 1.5, false };
}

// The top bar with "More" and the application menu open, and the
// favourites' menu over the strip.
Scene Scenes::menusScene()
{
    QPushButton* more = button(bar, "MoreButton");
    QPushButton* appButton = button(bar, "AppButton");
    QPushButton* favorites = button(transposer, "TransposerButton", "Favorites");
    if (!more || !appButton || !favorites || !need(more->menu(), "\"More\" menu")
        || !need(appButton->menu(), "application menu") || !need(favorites->menu(), "favourites menu"))
        return {};

    Shot top;
    openMenu(more->menu(), more);
    openMenu(appButton->menu(), appButton);
    const QRect menus = screenRect(more->menu()).united(screenRect(appButton->menu()));
    const QRect pageRect = screenRect(&page);
    Layer window = grabWindow(&page, QRect(pageRect.topLeft(), QPoint(pageRect.right(), menus.bottom() + 40)));
    window.fade = Qt::BottomEdge;
    top.add(window);
    top.add(grabWindow(more->menu()));
    top.add(grabWindow(appButton->menu()));
    more->menu()->hide();
    appButton->menu()->hide();

    Shot bottom;
    openMenu(favorites->menu(), favorites);
    const QRect menu = screenRect(favorites->menu());
    Layer strip = grabWindow(&page, QRect(QPoint(screenRect(favorites).left() - 90, menu.top() - 40),
                                          screenRect(transposer).bottomRight()));
    strip.fade = Qt::LeftEdge | Qt::TopEdge;
    bottom.add(strip);
    bottom.add(grabWindow(favorites->menu()));
    favorites->menu()->hide();
    return Scene{ { { top }, { bottom } } };
}

// The offscreen platform cannot raise windows or grab the keyboard for the
// menus it opens; it says so every time, which tells nothing here.
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    // The runtime folder the build hands over must be private, or Qt warns
    // and falls back to one outside the build tree.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QMWidgets::App app(argc, argv, "Halvory", "Strumvale");
    app.setLibraryPath("libs/cpp/QMMusic/");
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

    // Every slide must speak every language: a gap fails the build, before
    // any slide is written.
    for (int i = 0; i < slides.size(); ++i) {
        const QJsonObject slide = slides.at(i).toObject();
        for (const QJsonValue& language : languages) {
            if (slide.value("title").toObject().value(language.toString()).toString().isEmpty()
                || slide.value("text").toObject().value(language.toString()).toString().isEmpty())
                return fail(QString("slide %1 has no text in \"%2\"").arg(i + 1).arg(language.toString()));
        }
    }
    // Menus take their background from this file in the working directory,
    // as the application's do.
    if (!QFile::exists("background.png"))
        return fail("the menus' background.png is not in the working directory");

    // The widgets in the application's own font and look, as on a desktop of
    // normal size, whatever screen the build runs on.
    QApplication::setFont(QFont(family));
    app.setStyleSheet(QMMusic::filledAppStyleSheet(false));
    Scenes scenes(family);

    for (int i = 0; i < slides.size(); ++i) {
        const QJsonObject slide = slides.at(i).toObject();
        const Scene scene = scenes.scene(slide.value("scene").toString());
        if (scene.columns.isEmpty())
            return fail(QString("slide %1: %2").arg(i + 1).arg(scenes.error()));
        for (const QJsonValue& languageValue : languages) {
            const QString language = languageValue.toString();
            const QString title = slide.value("title").toObject().value(language).toString();
            const QString text = slide.value("text").toObject().value(language).toString();

            QImage image(size, QImage::Format_RGB32);
            {
                QPainter p(&image);
                p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                 | QPainter::SmoothPixmapTransform);
                paintBackground(p, size);
                const int top = paintHeader(p, family, i + 1, title, text, size.width()) + 16;
                paintScene(p, scene, QRect(40, top, size.width() - 80, size.height() - top - 36));
                paintProgress(p, i + 1, slides.size(), size);
            }
            const QString name = output.filePath(pattern.arg(i + 1).arg(language));
            if (!image.save(name, "JPG", 92))
                return fail("cannot write " + name);
        }
    }
    return 0;
}
