// Draws the tuners' pictures into a folder:
//   <Name>.jpg                      the instrument upright, 800 x 1200
//   <Name>Button.png, <Name>Button_hvr.png, <Name>Button_pressed.png,
//   <Name>Button_pressed_hvr.png    the chooser's button in its four states,
//                                   184 x 184 for the 92 x 92 buttons
//   aboutbackground.png, spinbox_button_dw.png (9 x 9) and its @2x, and
//   recommend.png (the Share menu icon)
//
//   tunerpictures <out-folder>

#include "Instruments.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

using tunerpictures::Instrument;

// The dark stage every picture stands on: a faint blue-grey glow in the
// middle fading to black, as the tuners' panels and menus are.
void drawStage(QPainter& p, const QRectF& r)
{
    // The radius follows the longer side. For 800 x 1200 it is 840 and a corner is 721 away, so
    // the corners come close to the last colour without reaching it.
    QRadialGradient g(r.center(), std::max(r.width(), r.height()) * 0.7);
    g.setColorAt(0, QColor(52, 56, 66));
    g.setColorAt(0.6, QColor(20, 21, 26));
    g.setColorAt(1, QColor(4, 4, 6));
    p.fillRect(r, g);
}

// With no format given, Qt picks it from the path's suffix. A failure is reported here and
// returned, so the caller can carry on with the next picture.
bool save(const QImage& image, const QString& path, const char* format = nullptr, int quality = -1)
{
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "tunerpictures: cannot write %s\n", qPrintable(path));
    return false;
}

QImage instrumentPicture(const Instrument& in)
{
    // No alpha channel is needed: the stage covers every pixel, and JPEG could not store one.
    QImage image(800, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawStage(p, image.rect());
    tunerpictures::drawInstrument(p, in, QRectF(40, 40, 720, 1120));
    return image;
}

// Two independent properties, pressed and hover, in four combinations; buttonPicture separates
// them again.
enum class State { Normal, Hover, Pressed, PressedHover };

// A rounded tile: raised and grey when normal, lit under the pointer,
// sunken with an amber rim when pressed or checked.
QImage buttonPicture(const Instrument& in, State state)
{
    QImage image(184, 184, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing it also leaves the area outside the rounded
    // corners see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4 pixel margin leaves room for the rim, which is stroked half outside the tile: 3 pixels
    // for the widest pen.
    const QRectF tile(4, 4, 176, 176);
    const bool pressed = state == State::Pressed || state == State::PressedHover;
    const bool hover = state == State::Hover || state == State::PressedHover;
    QLinearGradient g(0, tile.top(), 0, tile.bottom());
    const int lift = hover ? 30 : 0;
    // Pressing turns the shading over, dark at the top instead of the bottom, and hovering adds 30
    // to every channel in either case.
    if (pressed) {
        g.setColorAt(0, QColor(14 + lift, 14 + lift, 16 + lift));
        g.setColorAt(1, QColor(56 + lift, 56 + lift, 62 + lift));
    } else {
        g.setColorAt(0, QColor(70 + lift, 70 + lift, 76 + lift));
        g.setColorAt(1, QColor(18 + lift, 18 + lift, 22 + lift));
    }
    QPainterPath shape;
    shape.addRoundedRect(tile, 18, 18);
    p.fillPath(shape, g);
    const QColor rim = pressed ? (hover ? QColor(255, 206, 80) : QColor(224, 164, 40))
                               : (hover ? QColor(210, 210, 220) : QColor(110, 110, 118));
    p.setPen(QPen(rim, pressed ? 6 : 4));
    p.drawPath(shape);
    // When pressed the instrument shrinks from 140 to 136 and its centre moves from y = 92 to 94,
    // so it seems to sink with the tile.
    tunerpictures::drawInstrument(p, in, pressed ? QRectF(24, 26, 136, 136) : QRectF(22, 22, 140, 140));
    return image;
}

// The arrow is laid out on a 9 x 9 grid and scaled to the side, so 18 gives the same shape at
// exactly twice the size. Dividing by 9.0 keeps the fraction for other sides.
QImage arrowDown(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 9.0, side / 9.0);
    QPainterPath arrow;
    arrow.moveTo(1, 2.5);
    arrow.lineTo(8, 2.5);
    arrow.lineTo(4.5, 7);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(211, 211, 211));
    return image;
}

// Three linked dots: pass it on.
QImage shareIcon()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF a(18, 32), b(46, 16), c(46, 48);
    p.setPen(QPen(QColor(120, 180, 255), 4));
    // The links are drawn first, so the dots cover their ends.
    p.drawLine(a, b);
    p.drawLine(a, c);
    p.setPen(Qt::NoPen);
    for (const QPointF& at : {a, b, c}) {
        QRadialGradient g(at - QPointF(3, 3), 12);
        g.setColorAt(0, QColor(200, 230, 255));
        g.setColorAt(1, QColor(40, 110, 220));
        p.setBrush(g);
        p.drawEllipse(at, 9, 9);
    }
    return image;
}

QImage aboutBackground()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawStage(p, image.rect());
    // Six faint strings across, like a neck seen close up.
    for (int i = 0; i < 6; ++i) {
        // The lines thicken downwards from 1 to 3.5 pixels. Each falls by 40 across the width, and
        // the last ends at y = 510, inside the 600 high picture.
        p.setPen(QPen(QColor(120, 124, 136, 40), 1 + i * 0.5));
        const double y = 120 + i * 70;
        p.drawLine(QPointF(0, y), QPointF(800, y + 40));
    }
    return image;
}

} // namespace

// Returns 2 for a wrong number of arguments and 1 if the folder or any picture could not be
// written.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tunerpictures <out-folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Makes missing parent folders too, and succeeds if the folder is already there.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "tunerpictures: cannot make %s\n", argv[1]);
        return 1;
    }
    // Stays true only while every save succeeds. In the lines below save stands before && ok, so
    // it runs even after a failure; the other way round, one failed file would skip all those
    // after it.
    bool ok = true;
    int count = 0;
    const Instrument* list = tunerpictures::instruments(&count);
    // Five files for each instrument; with 11 rows and the four single pictures after the loop a
    // full run writes 59. The table's names become file names, so renaming a row renames its
    // pictures.
    for (int i = 0; i < count; ++i) {
        const Instrument& in = list[i];
        const QString name = out + "/" + in.name;
        ok = save(instrumentPicture(in), name + ".jpg", "JPG", 90) && ok;
        ok = save(buttonPicture(in, State::Normal), name + "Button.png") && ok;
        ok = save(buttonPicture(in, State::Hover), name + "Button_hvr.png") && ok;
        ok = save(buttonPicture(in, State::Pressed), name + "Button_pressed.png") && ok;
        ok = save(buttonPicture(in, State::PressedHover), name + "Button_pressed_hvr.png") && ok;
    }
    ok = save(aboutBackground(), out + "/aboutbackground.png") && ok;
    ok = save(arrowDown(9), out + "/spinbox_button_dw.png") && ok;
    ok = save(arrowDown(18), out + "/spinbox_button_dw@2x.png") && ok;
    ok = save(shareIcon(), out + "/recommend.png") && ok;
    return ok ? 0 : 1;
}
