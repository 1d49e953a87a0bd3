/*
 * Builds each instrument from one table row, as vector shapes in a box one unit high whose origin
 * is the top centre, with y growing downwards. drawInstrument fits that box into the caller's
 * rectangle and paints from back to front: endpin, neck, head, body, holes, fingerboard,
 * tailpiece, bridge, strings, nut. Later layers cover the rough ends of earlier ones, so the order
 * matters. bodyPath turns the widths from halfWidth into an outline, and fillWood and drawPeg
 * shade the parts. The helpers leave their own pen and brush on the painter, so later steps set
 * what they need.
 */
#include "Instruments.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace tunerpictures {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The drawing's own box: x from -kHalfWidth to kHalfWidth, y from 0 to 1.
constexpr double kHalfWidth = 0.33;

// The values follow the order of the struct's fields. Lengths are fractions of the drawing's
// height, so the Violin's body runs from 0.38 to 0.98. A row with 8 strings is drawn as four
// pairs.
const Instrument kInstruments[] = {
    // name, body, head, hole, strings, body top and bottom, upper, waist, lower, neck, wood, edge, endpin
    {"Violin", Body::Bouts, Head::Scroll, Hole::FHoles, 4, 0.38, 0.98, 0.17, 0.11, 0.21, 0.022,
     QColor(176, 82, 28), QColor(60, 24, 8), false},
    {"Viola", Body::Bouts, Head::Scroll, Hole::FHoles, 4, 0.36, 0.98, 0.18, 0.115, 0.225, 0.024,
     QColor(150, 70, 30), QColor(55, 22, 8), false},
    {"Cello", Body::Bouts, Head::Scroll, Hole::FHoles, 4, 0.34, 0.9, 0.2, 0.13, 0.25, 0.026,
     QColor(128, 56, 22), QColor(45, 18, 6), true},
    {"DoubleBass", Body::Bouts, Head::Scroll, Hole::FHoles, 4, 0.36, 0.92, 0.17, 0.15, 0.27, 0.028,
     QColor(96, 50, 26), QColor(36, 16, 6), true},
    {"Guitar", Body::Bouts, Head::Slotted, Hole::Round, 6, 0.42, 0.99, 0.2, 0.15, 0.26, 0.03,
     QColor(214, 170, 104), QColor(70, 36, 14), false},
    {"BassGuitar", Body::Solid, Head::Bass, Hole::Pickups, 5, 0.5, 0.99, 0.17, 0.14, 0.22, 0.026,
     QColor(30, 60, 120), QColor(10, 14, 30), false},
    {"Banjo", Body::Round, Head::Banjo, Hole::Drum, 5, 0.5, 0.99, 0.25, 0.25, 0.25, 0.022,
     QColor(120, 84, 44), QColor(170, 170, 176), false},
    {"Ukulele", Body::Bouts, Head::Flat, Hole::Round, 4, 0.45, 0.98, 0.19, 0.15, 0.24, 0.03,
     QColor(196, 120, 56), QColor(60, 30, 10), false},
    {"Mandolin", Body::Pear, Head::Flat, Hole::Oval, 8, 0.46, 0.98, 0.1, 0.2, 0.25, 0.028,
     QColor(190, 120, 40), QColor(50, 20, 8), false},
    {"Balalaika", Body::Triangle, Head::Flat, Hole::Small, 3, 0.5, 0.99, 0.03, 0.15, 0.3, 0.022,
     QColor(210, 160, 90), QColor(90, 40, 16), false},
    {"Dombra", Body::Pear, Head::Flat, Hole::Small, 2, 0.5, 0.99, 0.05, 0.14, 0.2, 0.02,
     QColor(150, 96, 50), QColor(50, 26, 10), false},
};

// Goes from a to b along half a cosine wave, level at both ends, so the curves that meet there
// join without a kink. From 0.17 to 0.11, t = 0.5 gives 0.14.
double smoothStep(double a, double b, double t)
{
    // Outside 0 to 1 the cosine would turn back towards a; clamping holds the end value instead.
    const double u = std::clamp(t, 0.0, 1.0);
    return a + (b - a) * (0.5 - 0.5 * std::cos(kPi * u));
}

// Half the body's width at t (0 at its top, 1 at its bottom).
double halfWidth(const Instrument& in, double t)
{
    // In each shape the pieces meet at the same width where t passes from one to the next; a
    // changed limit has to be changed in both neighbours. The max(0.0, ...) keeps a rounding error
    // from giving sqrt a negative number, and so a NaN point.
    switch (in.body) {
    case Body::Round:
        // With t = 0.25 the root is of 1 - 0.25, which gives 0.866 of lower. The outline is a true
        // circle only where the body's height is twice lower: the Banjo has 0.49 against 0.5.
        return in.lower * std::sqrt(std::max(0.0, 1 - (2 * t - 1) * (2 * t - 1)));
    case Body::Triangle:
        // Straight sides from the neck's width to the full lower width at 0.9, then a quarter
        // ellipse closes the last tenth. upper and waist play no part.
        if (t < 0.9)
            return in.neckHalfWidth + (in.lower - in.neckHalfWidth) * t / 0.9;
        return in.lower * std::sqrt(std::max(0.0, 1 - std::pow((t - 0.9) / 0.1, 2))) ;
    case Body::Pear:
        // The sine starts at 0, so the max keeps the top at least as wide as the neck. At 0.62 the
        // sine is 1 and the width is lower, where the closing ellipse takes over.
        if (t < 0.62)
            return std::max(in.neckHalfWidth, in.lower * std::pow(std::sin(kPi / 2 * t / 0.62), 1.3));
        return in.lower * std::sqrt(std::max(0.0, 1 - std::pow((t - 0.62) / 0.38, 2)));
    case Body::Bouts:
    case Body::Solid:
        // Four pieces: a quarter ellipse opening from 0 to upper at 0.22, eased curves to waist at
        // 0.5 and to lower at 0.75, and a quarter ellipse closing to 0 at the bottom.
        if (t < 0.22)
            return in.upper * std::sqrt(std::max(0.0, 1 - std::pow((0.22 - t) / 0.22, 2)));
        if (t < 0.5)
            return smoothStep(in.upper, in.waist, (t - 0.22) / 0.28);
        if (t < 0.75)
            return smoothStep(in.waist, in.lower, (t - 0.5) / 0.25);
        return in.lower * std::sqrt(std::max(0.0, 1 - std::pow((t - 0.75) / 0.25, 2)));
    }
    return 0;
}

// Samples halfWidth at 241 heights and mirrors it. For the Violin, i = 120 gives t = 0.5, a half
// width of 0.11 and y = 0.68.
QPainterPath bodyPath(const Instrument& in)
{
    const double top = in.bodyTop, height = in.bodyBottom - in.bodyTop;
    QPolygonF right, left;
    const int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double w = halfWidth(in, t);
        right << QPointF(w, top + t * height);
        // Prepending makes the left side run from bottom to top, so that right + left goes once
        // round the body. Appended, the outline would cross itself.
        left.prepend(QPointF(-w, top + t * height));
    }
    QPainterPath path;
    path.addPolygon(right + left);
    path.closeSubpath();
    if (in.body == Body::Solid) {
        // The two horns of a solid body, the upper one longer.
        QPainterPath horns;
        horns.addEllipse(QPointF(in.upper * 0.7, top - 0.02), in.upper * 0.32, 0.09);
        horns.addEllipse(QPointF(-in.upper * 0.62, top + 0.02), in.upper * 0.3, 0.06);
        path = path.united(horns);
    }
    // Leaves one outline without inner crossings, since fillWood also strokes the path and would
    // draw any inner edge as a line.
    return path.simplified();
}

// The shading spans the path's own bounding box, so a narrow neck gets the same dark edges and
// bright band as a wide body. The edge is stroked last, over both fills, and its width is in
// drawing units: about 0.8 pixels at a scale of 140.
void fillWood(QPainter& p, const QPainterPath& path, const QColor& wood, const QColor& edge)
{
    const QRectF r = path.boundingRect();
    QLinearGradient across(r.left(), 0, r.right(), 0);
    across.setColorAt(0, wood.darker(190));
    across.setColorAt(0.35, wood.lighter(115));
    across.setColorAt(0.6, wood);
    across.setColorAt(1, wood.darker(220));
    p.fillPath(path, across);
    // The window's light from the upper left.
    QRadialGradient light(QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3), r.height() * 0.6);
    light.setColorAt(0, QColor(255, 240, 220, 70));
    light.setColorAt(1, QColor(255, 240, 220, 0));
    p.fillPath(path, light);
    p.setPen(QPen(edge, 0.006));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// x and y are the middle of the hole and size is half its height. Mirroring flips only the
// horizontal offsets, so a pair leans in opposite directions.
void drawFHole(QPainter& p, double x, double y, double size, bool mirrored)
{
    const double s = mirrored ? -1 : 1;
    QPainterPath f;
    f.moveTo(x + s * size * 0.25, y - size);
    f.cubicTo(x - s * size * 0.25, y - size * 0.4, x + s * size * 0.3, y + size * 0.4, x - s * size * 0.25, y + size);
    p.setPen(QPen(QColor(15, 6, 2), size * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(f);
    p.setBrush(QColor(15, 6, 2));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(x + s * size * 0.25, y - size), size * 0.1, size * 0.1);
    p.drawEllipse(QPointF(x - s * size * 0.25, y + size), size * 0.1, size * 0.1);
}

// The highlight sits up and to the left of the middle, and its radius of 1.4 r takes the shading
// to about the far rim. Afterwards the pen is off, so a caller that draws lines next has to set
// one.
void drawPeg(QPainter& p, const QPointF& at, double r, const QColor& colour)
{
    QRadialGradient g(at - QPointF(r * 0.3, r * 0.3), r * 1.4);
    g.setColorAt(0, colour.lighter(160));
    g.setColorAt(1, colour.darker(160));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(at, r, r);
}

} // namespace

// Hands out the static table itself, so the caller must not free it. The count comes from the
// array's size, so a new row needs no other change here. count must not be null.
const Instrument* instruments(int* count)
{
    *count = int(sizeof kInstruments / sizeof kInstruments[0]);
    return kInstruments;
}

// Changes the painter's transform, pen, brush and hints between save and restore. An early return
// between them would leave the caller's painter scaled.
void drawInstrument(QPainter& p, const Instrument& in, const QRectF& box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The tighter side decides. A box of 720 x 1120 allows 720 / 0.66 = 1090.9 by width, less than
    // 1120, so the width limits it; in a 140 x 140 box the height does.
    const double scale = std::min(box.height(), box.width() / (2 * kHalfWidth));
    // Puts the origin at the top centre of the fitted drawing. It must come before the scale, as
    // the offsets are in the caller's units.
    p.translate(box.center().x(), box.center().y() - scale / 2);
    p.scale(scale, scale);

    // The line where head and neck meet, the same for all instruments: heads are built above it,
    // while necks, boards and strings start from it.
    const double nut = 0.13;
    const double bodyHeight = in.bodyBottom - in.bodyTop;
    const QColor ebony(22, 18, 16);
    const QColor metal(200, 200, 206);
    const bool bowed = in.hole == Hole::FHoles;

    // Endpin below the body.
    if (in.endpin) {
        p.setPen(QPen(metal.darker(130), 0.008, Qt::SolidLine, Qt::RoundCap));
        // The limit keeps the tip inside the drawing: the DoubleBass would reach 0.92 + 0.09 =
        // 1.01 and stops at 0.995, the Cello ends at 0.99.
        p.drawLine(QPointF(0, in.bodyBottom), QPointF(0, std::min(0.995, in.bodyBottom + 0.09)));
    }

    // Neck, under the body's edge.
    const double w0 = in.neckHalfWidth * 0.8, w1 = in.neckHalfWidth * 1.15;
    QPainterPath neck;
    neck.moveTo(-w0, nut);
    neck.lineTo(w0, nut);
    // The neck runs 0.02 past the body's top, so that the body painted later overlaps its end and
    // no gap shows.
    neck.lineTo(w1, in.bodyTop + 0.02);
    neck.lineTo(-w1, in.bodyTop + 0.02);
    neck.closeSubpath();
    fillWood(p, neck, in.body == Body::Solid ? QColor(170, 120, 70) : in.wood.darker(115), in.edge);

    // Head.
    QPainterPath head;
    switch (in.head) {
    case Head::Scroll: {
        head.addRoundedRect(QRectF(-w0 * 1.1, 0.05, 2 * w0 * 1.1, nut - 0.05), 0.01, 0.01);
        fillWood(p, head, in.wood, in.edge);
        QPainterPath scroll;
        scroll.addEllipse(QPointF(0, 0.045), w0 * 1.5, 0.035);
        fillWood(p, scroll, in.wood, in.edge);
        p.setPen(QPen(in.edge, 0.004));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0.045), w0 * 0.8, 0.018);
        p.drawEllipse(QPointF(0, 0.045), w0 * 0.3, 0.007);
        // Four pegs whatever the string count, taking turns left and right from y = 0.07 to 0.109,
        // all above the nut.
        for (int i = 0; i < 4; ++i) {
            const double y = 0.07 + i * 0.013;
            const double side = (i % 2 ? 1 : -1);
            drawPeg(p, QPointF(side * w0 * 2.2, y), 0.009, ebony.lighter(200));
            // Set anew in each round because drawPeg switches the pen off.
            p.setPen(QPen(ebony, 0.006));
            p.drawLine(QPointF(side * w0 * 1.1, y), QPointF(side * w0 * 2.0, y));
        }
        break;
    }
    case Head::Slotted:
    case Head::Flat:
    case Head::Banjo:
    case Head::Bass: {
        const double hw = in.head == Head::Bass ? w0 * 1.6 : w0 * 1.7;
        QPainterPath shape;
        if (in.head == Head::Banjo) {
            shape.moveTo(-w0, nut);
            shape.cubicTo(-hw * 1.3, nut - 0.04, -hw * 1.2, 0.03, 0, 0.015);
            shape.cubicTo(hw * 1.2, 0.03, hw * 1.3, nut - 0.04, w0, nut);
            shape.closeSubpath();
        } else if (in.head == Head::Bass) {
            shape.moveTo(-w0, nut);
            shape.lineTo(-hw, 0.02);
            shape.quadTo(-hw * 0.2, 0.0, hw * 0.9, 0.03);
            shape.lineTo(w0, nut);
            shape.closeSubpath();
        } else {
            shape.addRoundedRect(QRectF(-hw, 0.015, 2 * hw, nut - 0.015), 0.015, 0.015);
        }
        fillWood(p, shape, in.head == Head::Bass ? QColor(170, 120, 70) : in.wood.darker(140), in.edge);
        // The bass has all its pegs on the left. The others halve them and round up, so three
        // strings put two pegs on the left and one on the right.
        const int perSide = in.head == Head::Bass ? in.strings : (in.strings + 1) / 2;
        for (int i = 0; i < in.strings; ++i) {
            const bool leftSide = in.head == Head::Bass ? true : i < perSide;
            const int k = leftSide ? i : i - perSide;
            // Centres each peg in its equal share of the head. With three on a side they sit at
            // 0.045, 0.075 and 0.105.
            const double y = 0.03 + (k + 0.5) * (nut - 0.04) / perSide;
            const double x = leftSide ? -hw - 0.012 : hw + 0.012;
            drawPeg(p, QPointF(x, y), 0.011, metal);
            if (in.head == Head::Slotted) {
                // drawPeg left its gradient as the brush. The slots lie between 0.2 and 0.6 of the
                // head's half width on either side.
                p.setBrush(ebony);
                p.setPen(Qt::NoPen);
                p.drawRoundedRect(QRectF(leftSide ? -hw * 0.6 : hw * 0.2, y - 0.008, hw * 0.4, 0.016), 0.004, 0.004);
            }
        }
        break;
    }
    }

    // Body.
    const QPainterPath body = bodyPath(in);
    // The rim is metal instead of the row's own colours, which still show on the neck and head.
    if (in.hole == Hole::Drum) {
        // The banjo's rim, its tension hooks and the light skin.
        fillWood(p, body, metal.darker(120), metal.darker(200));
        const QPointF centre(0, in.bodyTop + bodyHeight / 2);
        const double skin = in.lower * 0.86;
        for (int i = 0; i < 24; ++i) {
            const double a = 2 * kPi * i / 24;
            // 0.93 is midway between the skin's edge at 0.86 and the rim at 1, so the hooks sit in
            // the middle of the ring.
            drawPeg(p, centre + QPointF(std::cos(a), std::sin(a)) * (in.lower * 0.93), 0.008, metal);
        }
        QRadialGradient g(centre - QPointF(skin * 0.3, skin * 0.3), skin * 1.5);
        g.setColorAt(0, QColor(246, 240, 222));
        g.setColorAt(1, QColor(196, 186, 160));
        p.setBrush(g);
        p.setPen(QPen(metal.darker(160), 0.006));
        p.drawEllipse(centre, skin, skin);
    } else {
        fillWood(p, body, in.wood, in.edge);
    }

    const double bridgeY = in.bodyTop + bodyHeight * (bowed ? 0.6 : in.body == Body::Round ? 0.68 : 0.76);
    // Sound holes and pickups.
    switch (in.hole) {
    case Hole::FHoles:
        drawFHole(p, in.waist * 0.62, in.bodyTop + bodyHeight * 0.58, bodyHeight * 0.07, false);
        drawFHole(p, -in.waist * 0.62, in.bodyTop + bodyHeight * 0.58, bodyHeight * 0.07, true);
        break;
    case Hole::Round:
    case Hole::Oval: {
        // The oval hole is sized from the lower width and the round one from the upper. A Pear
        // outline ignores upper, so it would be a poor measure there. The Mandolin gets 0.25 *
        // 0.32 = 0.08 by 0.056.
        const QPointF c(0, in.bodyTop + bodyHeight * (in.hole == Hole::Oval ? 0.45 : 0.32));
        const double rx = in.hole == Hole::Oval ? in.lower * 0.32 : in.upper * 0.45;
        const double ry = in.hole == Hole::Oval ? rx * 0.7 : rx;
        p.setPen(QPen(in.edge.lighter(160), 0.01));
        p.setBrush(QColor(12, 8, 6));
        p.drawEllipse(c, rx, ry);
        p.setPen(QPen(QColor(230, 210, 170, 160), 0.004));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, rx * 1.15, ry * 1.15);
        break;
    }
    case Hole::Small: {
        const QPointF c(0, in.bodyTop + bodyHeight * 0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(12, 8, 6));
        const double r = in.lower * 0.06;
        // A Triangle gets one hole, other bodies a rosette of six around a seventh. Neighbours in
        // the ring are 2.2 r apart and 1.4 r wide, so they never touch.
        if (in.body == Body::Triangle) {
            p.drawEllipse(c, r * 1.6, r * 1.6);
        } else {
            for (int i = 0; i < 6; ++i) {
                const double a = 2 * kPi * i / 6;
                p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * (r * 2.2), r * 0.7, r * 0.7);
            }
            p.drawEllipse(c, r * 0.8, r * 0.8);
        }
        break;
    }
    case Hole::Pickups:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(14, 14, 16));
        p.drawRoundedRect(QRectF(-in.neckHalfWidth * 1.6, in.bodyTop + bodyHeight * 0.3, in.neckHalfWidth * 3.2, 0.035),
                          0.008, 0.008);
        p.drawRoundedRect(QRectF(-in.neckHalfWidth * 1.7, in.bodyTop + bodyHeight * 0.52, in.neckHalfWidth * 3.4, 0.035),
                          0.008, 0.008);
        // The pickguard's line and the control knobs.
        for (int i = 0; i < 3; ++i)
            drawPeg(p, QPointF(in.lower * 0.45 + i * 0.015, in.bodyTop + bodyHeight * (0.7 + i * 0.08)), 0.012,
                    QColor(40, 40, 44));
        break;
    case Hole::Drum:
        break;
    }

    // Fingerboard over the body's upper part.
    const double boardEnd = bowed ? in.bodyTop + bodyHeight * 0.4
                                  : in.hole == Hole::Round ? in.bodyTop + bodyHeight * 0.15
                                                           : in.bodyTop + bodyHeight * 0.28;
    // The board has to stop short of a round hole: on the Guitar it ends at 0.5055 and the hole
    // begins at 0.5124. Bowed boards reach further and flare by a quarter.
    QPainterPath board;
    board.moveTo(-w0, nut);
    board.lineTo(w0, nut);
    board.lineTo(w1 * (bowed ? 1.25 : 1.0), boardEnd);
    board.lineTo(-w1 * (bowed ? 1.25 : 1.0), boardEnd);
    board.closeSubpath();
    p.fillPath(board, in.body == Body::Solid || in.hole == Hole::Drum ? QColor(60, 34, 20) : ebony);
    if (!bowed) {
        // Frets, closer together towards the body.
        p.setPen(QPen(metal, 0.0025));
        double y = nut;
        // The gaps shrink by a constant factor and add up to at most 0.09 / (1 - 0.944) = 1.6
        // board lengths. That sum must stay above 1, or the loop would never reach the board's
        // end. These values give 16 frets on any board.
        double step = (boardEnd - nut) * 0.09;
        while (y + step < boardEnd) {
            y += step;
            const double f = (y - nut) / (boardEnd - nut);
            const double hw = w0 + (w1 - w0) * f;
            p.drawLine(QPointF(-hw, y), QPointF(hw, y));
            step *= 0.944;
        }
    }

    // Tailpiece or string holder, bridge and strings.
    const double tailEnd = in.bodyBottom - bodyHeight * 0.04;
    if (bowed) {
        QPainterPath tail;
        tail.moveTo(-in.neckHalfWidth * 1.3, bridgeY + 0.03);
        tail.lineTo(in.neckHalfWidth * 1.3, bridgeY + 0.03);
        tail.quadTo(in.neckHalfWidth * 0.9, tailEnd, 0, tailEnd);
        tail.quadTo(-in.neckHalfWidth * 0.9, tailEnd, -in.neckHalfWidth * 1.3, bridgeY + 0.03);
        p.fillPath(tail, ebony);
    }
    // Bowed strings run 0.005 onto the tailpiece, the Banjo's go on over the bridge to the holder,
    // and the rest stop at the bridge.
    const double stringEnd = bowed ? bridgeY + 0.035 : in.hole == Hole::Drum ? tailEnd : bridgeY;
    const double bridgeHalf = std::max(in.neckHalfWidth * 1.3, w1 * 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(bowed ? QColor(225, 200, 160) : in.hole == Hole::Pickups ? metal.darker(120) : ebony.lighter(160));
    p.drawRoundedRect(QRectF(-bridgeHalf * 1.2, bridgeY - 0.006, bridgeHalf * 2.4, 0.012), 0.004, 0.004);
    if (in.hole == Hole::Drum) {
        p.setBrush(metal.darker(110));
        p.drawRoundedRect(QRectF(-bridgeHalf, tailEnd - 0.05, bridgeHalf * 2, 0.05), 0.01, 0.01);
    }

    const int courses = in.strings == 8 ? 4 : in.strings;
    for (int i = 0; i < in.strings; ++i) {
        const int course = in.strings == 8 ? i / 2 : i;
        const double pair = in.strings == 8 ? (i % 2 ? 0.003 : -0.003) : 0;
        // Spreads the courses evenly from -0.5 to 0.5; a single course stays in the middle and
        // avoids dividing by zero. With 8 strings, i = 5 is course 2, so u = 2 / 3 - 0.5 = 0.17,
        // moved right by 0.003 within its pair.
        const double u = courses > 1 ? double(course) / (courses - 1) - 0.5 : 0;
        const double top = u * w0 * 1.5 + pair;
        const double bottom = u * bridgeHalf * 1.7 + pair * 1.5;
        // From 0.004 for the leftmost course down to 0.0018 for the rightmost.
        const double thickness = 0.0018 + 0.0022 * (1 - double(course) / std::max(1, courses - 1));
        p.setPen(QPen(QColor(230, 226, 214, 230), thickness));
        // The banjo's short fifth string starts at its own peg on the neck.
        const double start = in.hole == Hole::Drum && i == 0 ? nut + (in.bodyTop - nut) * 0.27 : nut;
        p.drawLine(QPointF(top, start), QPointF(bottom, stringEnd));
    }
    // Uses the same height as the short string's start above, 0.23 for the Banjo; the two must
    // change together.
    if (in.hole == Hole::Drum)
        drawPeg(p, QPointF(-w1 * 1.9, nut + (in.bodyTop - nut) * 0.27), 0.011, metal);
    // The nut.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 228, 206));
    // Painted after the strings, so it covers their upper ends.
    p.drawRect(QRectF(-w0 * 1.05, nut - 0.004, w0 * 2.1, 0.006));
    p.restore();
}

} // namespace tunerpictures
