/*
 * Paints an instrument's side picture in layers, from the backdrop through shadows and parts to
 * the strings, and finishes with light and grain over the whole. drawSidePicture() is the entry:
 * the piano goes to paintKeyboard(), while the other instruments take their SideLook to
 * paintBody() or paintHead(). The parts share one SideCanvas, so the order of calls decides what
 * hides what. Strings are gathered as point lists while the parts are painted and drawn on top at
 * the end. Seeds come from the look or the picture, so the noise in a picture repeats from run to
 * run.
 */
#include "SidePicture.h"

#include "SideCanvas.h"
#include "SideLooks.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
// In a frame 640 wide this is x = 256; bodies, necks, heads and string positions are measured from
// it.
constexpr float kCentre = 0.4f * kSideWidth;  // the subject's centre line

Colour scaleColour(Colour c, float f) { return c * f; }

// The studio cloth: lit from the upper left, a faint weave, darker corners.
void paintBackdrop(SideCanvas& canvas, Colour cloth, uint32_t seed)
{
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // Distances are fractions of the frame, so the pool of light stretches with the
            // picture. It is brightest at the lamp point, 0.55 + 0.75 = 1.3, and sinks towards
            // 0.55 far away.
            const float dx = (x - 0.3f * kSideWidth) / kSideWidth, dy = (y - 0.25f * kSideHeight) / kSideHeight;
            const float light = 0.55f + 0.75f * std::exp(-(dx * dx + dy * dy) * 3.0f);
            // x is scaled three times less than y, so the folds come out wider than tall. The
            // offsets added to the seed keep the patterns of folds and weave apart.
            const float folds = 0.08f * fractalNoise(x * 0.004f, y * 0.012f, seed + 101, 4);
            const float weave = 0.03f * (cellRandom(x, y, seed + 103) - 0.5f);
            canvas.at(x, y) = cloth * (light + folds + weave);
        }
}

// Light falling off away from the lamp and a little film grain, last.
void finish(SideCanvas& canvas, uint32_t seed)
{
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const float dx = (x - 0.32f * kSideWidth) / kSideWidth, dy = (y - 0.3f * kSideHeight) / kSideHeight;
            // The factor runs from 1.06 at the lamp point towards 0.72. It multiplies what is on
            // the canvas, so parts painted after this step would miss both the falloff and the
            // grain.
            const float falloff = 0.72f + 0.34f * std::exp(-(dx * dx + dy * dy) * 2.2f);
            const float grain = 1.0f + 0.035f * (cellRandom(x, y, seed + 211) - 0.5f);
            canvas.at(x, y) = canvas.at(x, y) * (falloff * grain);
        }
}

// The corners must follow each other round the outline; in another order the sides cross.
QPainterPath quad(QPointF a, QPointF b, QPointF c, QPointF d)
{
    QPainterPath path;
    path.addPolygon(QPolygonF({a, b, c, d}));
    path.closeSubpath();
    return path;
}

QPainterPath ellipse(float cx, float cy, float rx, float ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(double(cx), double(cy)), double(rx), double(ry));
    return path;
}

QPainterPath roundedRect(float x, float y, float w, float h, float r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(double(x), double(y), double(w), double(h)), double(r), double(r));
    return path;
}

// Polished metal: a cylinder across its width, lit from the upper left.
Colour chrome(float t, Colour tint = Colour{176, 178, 184})
{
    // t is the position across the metal, -1 at one edge and 1 at the other. The highlight is
    // added in white instead of being multiplied by the tint, so coloured metal still glints
    // white.
    const CylinderLight light = cylinderLight(t, 0.9f);
    return tint * light.diffuse + Colour{255, 255, 255} * light.specular;
}

// A string (or any rod) from a to b, a polished cylinder of the gauge.
void paintRod(SideCanvas& canvas, QPointF a, QPointF b, float gauge, Colour tint, float gloss = 0.8f,
              bool wound = false)
{
    const float ax = float(a.x()), ay = float(a.y()), bx = float(b.x()), by = float(b.y());
    const float lx = bx - ax, ly = by - ay;
    // The lower limit avoids a division by zero when both ends coincide.
    const float length = std::max(1e-3f, std::sqrt(lx * lx + ly * ly));
    // A vector at right angles to the rod, half a gauge long. For a rod from (256, 0) to (256,
    // 100) with gauge 10 it is (-5, 0), so the corners lie at x = 251 and 261.
    const float nx = -ly / length * gauge * 0.5f, ny = lx / length * gauge * 0.5f;
    canvas.shadow(quad({ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}), 3, 4,
                  2, 0.35f);
    const QPainterPath rod = quad({ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny});
    canvas.paint(rod, [=](int x, int y, float) {
        // Signed distance from the centre line in units of half the gauge. The sign depends on the
        // direction from a to b, so swapping the ends mirrors the shading. Antialiased edge pixels
        // can fall just outside -1 to 1, hence the clamp.
        const float across = ((x - ax) * (-ly) + (y - ay) * lx) / length / (gauge * 0.5f);
        const CylinderLight light = cylinderLight(std::clamp(across, -1.0f, 1.0f), gloss);
        float wind = 1.0f;
        if (wound) {
            const float along = ((x - ax) * lx + (y - ay) * ly) / length;
            // The windings repeat about every two pixels, pi / 1.6, and dim the metal to 0.82
            // between them. Measuring along the rod keeps them square to a slanted string.
            wind = 0.82f + 0.18f * std::fabs(std::sin(along * 1.6f));
        }
        return tint * (light.diffuse * wind) + Colour{255, 250, 240} * light.specular;
    });
}

// A polished wooden or lacquered part: its own wood, darker towards its
// outline, and a soft highlight where the lamp shows in it.
SideCanvas::Material woodPart(WoodKind wood, uint32_t seed, float round, float gloss, bool grainAlongY = true)
{
    // round is the depth in pixels over which the part darkens towards its outline, from full
    // brightness down to 0.62. The first coordinate given to woodColour is the one along the
    // grain, so the two are swapped for parts that lie across the picture.
    return [=](int x, int y, float inside) {
        Colour c = grainAlongY ? woodColour(wood, y * 1.0f, x * 1.0f, seed) : woodColour(wood, x * 1.0f, y * 1.0f, seed);
        c = c * (0.62f + 0.38f * smoothstep(0.0f, round, inside));
        // The highlight has a fixed place in the picture, not in the part, so separate parts look
        // lit by the same lamp. It fades to nothing at the outline, which keeps edges dark.
        const float dx = (x - 0.3f * kSideWidth) / 260.0f, dy = (y - 0.22f * kSideHeight) / 340.0f;
        return c + Colour{255, 248, 236} * (gloss * std::exp(-(dx * dx + dy * dy)) * smoothstep(0, round, inside));
    };
}

// --- The neck and the strings, shared by both pictures -----------------------

struct StringPath
{
    std::vector<QPointF> points;  // from the far end to the near end
};

float gaugeOf(const SideLook& look, int i)
{
    // String 0 is the thickest and the last the thinnest: on six strings the default runs from 3.4
    // to 1.6, with string 2 at 2.68. A single string would divide by zero, so it takes f = 0.
    const float f = look.strings > 1 ? float(i) / float(look.strings - 1) : 0.0f;
    switch (look.top) {
    case TopKind::Solid: return mix(5.0f, 3.2f, f);
    case TopKind::Violin: return mix(2.6f, 1.5f, f);
    default: return mix(3.4f, 1.6f, f);
    }
}

Colour stringTint(const SideLook& look, int i)
{
    if (QLatin1String(look.word) == "ukulele")
        return Colour{226, 222, 208};  // nylon
    if (look.top == TopKind::Acoustic && QLatin1String(look.word) == "guitar" && i < 4)
        return Colour{186, 138, 84};  // bronze wound strings
    return Colour{170, 172, 176};
}

bool woundString(const SideLook& look, int i)
{
    if (QLatin1String(look.word) == "ukulele")
        return false;
    // The halving drops the remainder: six strings give three wound ones and five give two. Three
    // strings or fewer have none.
    return look.strings > 3 && i < look.strings / 2;
}

// The strings' x across a neck of the given half width (from the centre line).
float stringX(const SideLook& look, int i, float half)
{
    // Strings of a course have neighbouring indices: with eight strings in pairs there are four
    // courses, and string 5 belongs to course 2.
    const int courses = look.strings / look.course;
    const int course = i / look.course;
    // The outer courses stay 16 percent inside the given half width. With a half of 52, six
    // strings run from about x = 212 to 300, some 17 pixels apart.
    const float spread = half * 0.84f;
    float x = courses > 1 ? mix(-spread, spread, float(course) / float(courses - 1)) : 0.0f;
    // The two strings of a pair sit on either side of the course's place, at least 2.5 pixels from
    // it, so that they remain apart on a narrow neck.
    if (look.course == 2)
        x += (i % 2 == 0 ? -1.0f : 1.0f) * std::max(2.5f, half * 0.05f);
    return kCentre + x;
}

// Fret wires and dots on a fingerboard from y0 down to y1; the first wire at
// first, then each space a little shorter than the last.
void paintFrets(SideCanvas& canvas, const SideLook& look, float y0, float y1, float first, float space,
                float halfAt0, float halfAt1, const std::vector<int>& dotted, int doubleDot)
{
    float y = first;
    // Starting at the board's upper end gives the first space a middle too, although no wire lies
    // above it.
    float previous = y0;
    int fret = 1;
    // Frets count from 1 at the first wire drawn, which on the body picture is not the first fret
    // of the instrument. With first 40 and space 66 the wires fall at 40, 106, 168.3 and 227.1. A
    // space whose lower wire would lie at or beyond y1 gets neither wire nor dot.
    while (y < y1) {
        const float t = (y - y0) / std::max(1.0f, y1 - y0);
        const float half = mix(halfAt0, halfAt1, t);
        if (look.fretted) {
            const QPainterPath wire = roundedRect(kCentre - half, y - 2.5f, 2 * half, 5, 2);
            canvas.shadow(wire, 2, 4, 2, 0.3f);
            // The wire is 5 pixels thick, so dividing by 2.5 gives chrome() its range of -1 to 1
            // from top to bottom.
            canvas.paint(wire, [=](int, int py, float) { return chrome((py - y) / 2.5f, Colour{200, 196, 184}); });
        }
        // The dot of a fret lies in the space above its wire: fret 2 between wires at 40 and 106
        // gets its dot at 73.
        const float mid = 0.5f * (previous + y);
        auto dot = [&](float x) {
            canvas.paint(ellipse(x, mid, 7, 7), [=](int px, int py, float) {
                const float d = std::hypot(px - x + 2, py - mid + 2) / 7.0f;
                return Colour{236, 230, 214} * (1.0f - 0.25f * d) + Colour{40, 60, 70} * 0.1f * (1 - d);
            });
        };
        if (std::find(dotted.begin(), dotted.end(), fret) != dotted.end())
            dot(kCentre);
        // Fret numbers start at 1, so a doubleDot of 0 means no double dot.
        if (fret == doubleDot) {
            dot(kCentre - half * 0.45f);
            dot(kCentre + half * 0.45f);
        }
        previous = y;
        y += space;
        space *= 0.944f;
        ++fret;
    }
}

void paintStrings(SideCanvas& canvas, const SideLook& look, const std::vector<StringPath>& paths)
{
    for (int i = 0; i < int(paths.size()); ++i) {
        const std::vector<QPointF>& p = paths[size_t(i)].points;
        // A path becomes one rod per pair of neighbouring points; with fewer than two points
        // nothing is drawn. Rods are painted in string order, so the shadow of a later string can
        // fall on an earlier one.
        for (size_t k = 0; k + 1 < p.size(); ++k)
            paintRod(canvas, p[k], p[k + 1], gaugeOf(look, i), stringTint(look, i), 0.8f, woundString(look, i));
    }
}

// --- The body -------------------------------------------------------------

QPainterPath bodyOutline(const SideLook& look)
{
    // The circle fills bodyLength from top to bottom, and look.body is not read, so it may stay
    // empty.
    if (look.top == TopKind::Drum)
        return ellipse(kCentre, look.bodyTop + 0.5f * look.bodyLength, 0.5f * look.bodyLength,
                       0.5f * look.bodyLength);
    QPainterPath body = profileOutline(kCentre, look.bodyTop, look.bodyTop + look.bodyLength, look.body,
                                       look.smoothBody);
    if (look.top == TopKind::Solid) {
        // Two horns reaching up beside the neck, the upper one longer.
        QTransform left, right;
        // Qt applies the transform added last first, so the ellipse turns about its own centre and
        // is then moved into place. The negative angle leans the left horn's tip outwards to the
        // left, and the positive one does the same on the right.
        left.translate(double(kCentre - 140), double(look.bodyTop + 90)).rotate(-26);
        right.translate(double(kCentre + 135), double(look.bodyTop + 120)).rotate(24);
        body = body.united(left.map(ellipse(0, 0, 62, 130))).united(right.map(ellipse(0, 0, 56, 100)));
    }
    // Horns and body become one outline, so edge shading follows the outside of the whole and no
    // seam shows where they overlap.
    return body.simplified();
}

// The materials capture look by value, which copies the SideLook into the returned function, so it
// does not depend on the caller's object staying alive.
SideCanvas::Material topMaterial(const SideLook& look)
{
    const uint32_t seed = look.seed + 7;
    const float cy = look.bodyTop + 0.5f * look.bodyLength;
    switch (look.top) {
    case TopKind::Acoustic:
        return [=](int x, int y, float inside) {
            Colour c = woodColour(look.topWood, y * 1.0f, x * 1.0f, seed);
            c = c * (0.8f + 0.2f * smoothstep(0, 40, inside));
            // Bands measured inwards from the outline: pale binding up to 6 pixels, a dark line up
            // to 8, then wood. The highlight is added afterwards and so lies over binding and wood
            // alike.
            if (inside < 6)
                c = Colour{232, 220, 196} * (0.75f + 0.25f * smoothstep(0, 6, inside));  // binding
            else if (inside < 8)
                c = Colour{50, 30, 20};
            const float dx = (x - kCentre + 60) / 220.0f, dy = (y - cy + 160) / 260.0f;
            return c + Colour{255, 246, 230} * (0.22f * std::exp(-(dx * dx + dy * dy)));
        };
    case TopKind::Violin:
        return [=](int x, int y, float inside) {
            Colour c = woodColour(look.topWood, y * 1.0f, x * 1.0f, seed);
            // The wide ramp, reaching full strength only 80 pixels in, makes the top look arched;
            // the flat guitar top uses half that depth and less contrast.
            c = c * (0.74f + 0.32f * smoothstep(0, 80, inside));
            // The first 4 pixels are a darkened edge. The inlay then lies from 8 to 13 pixels in
            // as three lines, dark, light from 9.8 to 11.2, and dark again.
            if (inside < 4)
                c = c * 0.7f;
            else if (inside > 8 && inside < 13)
                c = (inside > 9.8f && inside < 11.2f) ? Colour{196, 170, 120} : Colour{30, 18, 12};  // purfling
            const float dx = (x - kCentre + 50) / 150.0f, dy = (y - cy + 140) / 200.0f;
            return c + Colour{255, 236, 200} * (0.3f * std::exp(-(dx * dx + dy * dy)));
        };
    case TopKind::Triangle:
        return [=](int x, int y, float inside) {
            Colour c = woodColour(look.topWood, y * 1.0f, x * 1.0f, seed);
            c = c * (0.84f + 0.16f * smoothstep(0, 30, inside));
            if (inside < 5)
                c = Colour{70, 36, 18} * (0.8f + 0.2f * smoothstep(0, 5, inside));
            const float dx = (x - kCentre + 40) / 240.0f, dy = (y - cy + 100) / 260.0f;
            return c + Colour{255, 246, 230} * (0.18f * std::exp(-(dx * dx + dy * dy)));
        };
    case TopKind::Drum:
        return [=](int x, int y, float inside) {
            Colour c;
            // Across the 18 pixels of the hoop the value passed runs from -1 at the outline
            // through 0 at 9 to 1, so the flat ring is shaded like a round tube.
            if (inside < 18) {
                c = chrome(inside / 9.0f - 1.0f);
            } else if (inside < 21) {
                c = Colour{40, 38, 36};
            } else {
                const float mottle = fractalNoise(x * 0.05f, y * 0.05f, seed + 91, 3);
                const float grain = cellRandom(x, y, seed + 93) - 0.5f;
                c = Colour{228, 222, 204} * (0.94f + 0.04f * mottle + 0.03f * grain);
                // The shading starts at 21, where the skin begins, so the skin is darkest against
                // the hoop.
                c = c * (0.86f + 0.14f * smoothstep(21, 60, inside));
            }
            return c;
        };
    case TopKind::Solid:
        return [=](int x, int y, float inside) {
            // Two ramps overlap: burst leads from the near-black edge to the inner colour between
            // 4 and 46 pixels, and that inner colour itself goes from red-brown at 24 to amber at
            // 90.
            const float burst = smoothstep(4, 46, inside);
            const Colour edgeColour{26, 12, 6}, middle{204, 122, 36};
            Colour c = mix(edgeColour, mix(Colour{128, 50, 14}, middle, smoothstep(24, 90, inside)), burst);
            // Only the wood's brightness is used, so the grain shows through without changing the
            // lacquer's colour.
            c = c * (0.92f + 0.12f * luminance(woodColour(look.topWood, y * 1.0f, x * 1.0f, seed)) / 200.0f);
            // A soft horizontal band, centred 120 pixels below the top of the body, stands for a
            // reflection; it fades out near the outline.
            const float window = std::exp(-std::pow((y - look.bodyTop - 120) / 30.0f, 2.0f));
            c = c + Colour{80, 78, 76} * (0.5f * window * smoothstep(4, 30, inside));
            if (inside < 3)
                c = c * 0.6f;
            return c;
        };
    }
    // Only reached with a value outside the enum. The result is an empty function, which throws
    // when paint() calls it.
    return {};
}

void paintHole(SideCanvas& canvas, const SideLook& look)
{
    const float hy = look.bodyTop + look.holeT * look.bodyLength;
    const float r = look.holeSize;
    const uint32_t seed = look.seed;
    auto blackHole = [=](float cx, float cy, float rx, float ry) {
        return [=](int x, int y, float) {
            // d is 0 in the middle and 1 on the rim, for circle and ellipse alike. The brightness
            // rises from 0.35 inside to 0.95 at the upper rim but only 0.65 at the lower one,
            // which gives the opening depth.
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            return Colour{34, 26, 20} * (0.35f + 0.6f * smoothstep(0.55f, 1.0f, d) * (dy < 0 ? 1.0f : 0.5f));
        };
    };
    switch (look.hole) {
    case HoleKind::Round:
    case HoleKind::Small: {
        const float ring = look.hole == HoleKind::Round ? 20.0f : 12.0f;
        // The ring is painted as a full disc and the hole then covers its middle, so the two calls
        // cannot change places.
        canvas.paint(ellipse(kCentre, hy, r + ring, r + ring), [=](int x, int y, float) {
            const float d = std::hypot(x - kCentre, y - hy) - r;
            const float a = std::atan2(y - hy, x - kCentre);
            // The ring is cut into cells, a fortieth of a radian wide and 3 pixels deep, and
            // cellRandom picks a light or dark tile for each.
            const float tile = cellRandom(int(a * 40.0f), int(d / 3.0f), seed + 5);
            Colour mosaic = mix(Colour{44, 30, 22}, Colour{214, 196, 160}, tile > 0.5f ? 0.85f : 0.2f);
            // Only the middle of the ring keeps its tiles: with a width of 20, d from 3.6 to 16.4.
            // The rest turns into dark borders.
            if (std::fabs(d - ring * 0.5f) > ring * 0.32f)
                mosaic = Colour{30, 22, 16};
            return mosaic;
        });
        canvas.paint(ellipse(kCentre, hy, r, r), blackHole(kCentre, hy, r, r));
        break;
    }
    case HoleKind::Oval: {
        const float rx = r * 0.78f, ry = r * 1.15f;
        // The hole covers all but a band about 10 pixels wide: pale in its outer half and dark
        // next to the opening.
        canvas.paint(ellipse(kCentre, hy, rx + 10, ry + 10), [](int, int, float inside) {
            return inside < 5 ? Colour{232, 220, 196} : Colour{30, 22, 16};
        });
        canvas.paint(ellipse(kCentre, hy, rx, ry), blackHole(kCentre, hy, rx, ry));
        break;
    }
    case HoleKind::FHoles:
        for (int side : {-1, 1}) {
            // Multiplying the offsets by side mirrors the right hole into the left one, so one set
            // of numbers serves both.
            const float x0 = kCentre + side * r;
            QPainterPath f;
            f.moveTo(double(x0 - side * 12), double(hy - 80));
            f.cubicTo(double(x0 + side * 22), double(hy - 30), double(x0 - side * 22), double(hy + 30),
                      double(x0 + side * 12), double(hy + 80));
            QPainterPathStroker stroker;
            stroker.setWidth(6);
            stroker.setCapStyle(Qt::RoundCap);
            // The open curve is turned into a filled band 6 pixels wide, and the round ends are
            // added to it. The whole is painted as one shape, so the overlaps are not blended
            // twice.
            QPainterPath hole = stroker.createStroke(f);
            hole.addEllipse(QPointF(double(x0 - side * 12), double(hy - 80)), 7, 7);
            hole.addEllipse(QPointF(double(x0 + side * 12), double(hy + 80)), 7, 7);
            canvas.paint(hole.simplified(), [](int, int, float) { return Colour{22, 14, 10}; });
        }
        break;
    case HoleKind::None:
        break;
    }
}

void paintBody(SideCanvas& canvas, const SideLook& look)
{
    const float bodyCy = look.bodyTop + 0.5f * look.bodyLength;
    // The neck reaches 40 or 60 pixels into the body, which is painted after it, so its square end
    // stays hidden. It starts above the picture to keep its other end out of sight.
    const float neckEnd = look.top == TopKind::Drum ? look.bodyTop + 60 : look.bodyTop + 40;
    const QPainterPath neck = quad({kCentre - look.neckHalfAtBody + 6, -20}, {kCentre + look.neckHalfAtBody - 6, -20},
                                   {kCentre + look.neckHalfAtBody, neckEnd}, {kCentre - look.neckHalfAtBody, neckEnd});
    const QPainterPath body = bodyOutline(look);
    // Neck, body and flange cast one common shadow on the cloth; separate ones would darken it
    // twice where they overlap.
    QPainterPath all = body.united(neck);
    if (look.top == TopKind::Drum) {
        const float R = 0.5f * look.bodyLength + 40;
        all = all.united(ellipse(kCentre, bodyCy, R, R));
    }
    canvas.shadow(all, 18, 24, 16, 0.6f);

    if (look.top == TopKind::Drum) {
        // The resonator's flange behind the head, then the brackets on it.
        const float R = 0.5f * look.bodyLength;
        canvas.paint(ellipse(kCentre, bodyCy, R + 40, R + 40), woodPart(look.rimWood, look.seed + 3, 30, 0.2f));
        // 24 brackets, one every 15 degrees, run from 4 pixels inside the head's rim to 30
        // outside, ending 10 short of the flange's edge. The head is painted later and covers
        // their inner ends.
        for (int k = 0; k < 24; ++k) {
            const float a = 2 * kPi * k / 24.0f;
            const QPointF from(double(kCentre + (R - 4) * std::cos(a)), double(bodyCy + (R - 4) * std::sin(a)));
            const QPointF to(double(kCentre + (R + 30) * std::cos(a)), double(bodyCy + (R + 30) * std::sin(a)));
            paintRod(canvas, from, to, 7, Colour{170, 172, 178}, 0.9f);
        }
    }
    canvas.paint(neck, woodPart(look.rimWood, look.seed + 17, 18, 0.15f));
    canvas.paint(body, topMaterial(look));
    paintHole(canvas, look);

    if (look.top == TopKind::Solid) {
        // Two pickups with their pole pieces.
        for (float t : {0.42f, 0.56f}) {
            const float y = look.bodyTop + t * look.bodyLength;
            const float half = look.neckHalfAtBody + 22;
            const QPainterPath cover = roundedRect(kCentre - half, y - 20, 2 * half, 40, 10);
            canvas.shadow(cover, 4, 6, 4, 0.4f);
            canvas.paint(cover, [=](int, int py, float inside) {
                return Colour{26, 24, 24} * (0.7f + 0.3f * smoothstep(0, 8, inside)) +
                       Colour{90, 90, 90} * (0.25f * std::exp(-std::pow((py - y + 10) / 6.0f, 2.0f)));
            });
            for (int i = 0; i < look.strings; ++i) {
                // Taking the places from stringX() puts a pole piece roughly under each string;
                // the factor 1.1 allows for the strings spreading towards the bridge.
                const float x = stringX(look, i, look.neckHalfAtBody * 1.1f);
                canvas.paint(ellipse(x, y, 6, 6), [=](int px, int, float) { return chrome((px - x) / 6.0f); });
            }
        }
    }

    // The fingerboard, running on over the body to the hole or the head.
    float boardEnd = look.bodyTop + look.holeT * look.bodyLength - look.holeSize - 26;
    // By default the board stops 26 pixels above the hole's edge: on the guitar at 551 - 82 - 26,
    // about 443, which clears the 20 pixel ring. The tops handled here have no such hole to stop
    // at and take their own lengths.
    if (look.top == TopKind::Violin)
        boardEnd = look.bodyTop + 0.34f * look.bodyLength;
    else if (look.top == TopKind::Drum)
        boardEnd = look.bodyTop + 110;
    else if (look.top == TopKind::Solid)
        boardEnd = look.bodyTop + 0.34f * look.bodyLength;
    const float topHalf = look.neckHalfAtBody - 4, endHalf = look.neckHalfAtBody + 2;
    const QPainterPath board = quad({kCentre - topHalf, -20}, {kCentre + topHalf, -20}, {kCentre + endHalf, boardEnd},
                                    {kCentre - endHalf, boardEnd});
    canvas.shadow(board, 5, 8, 5, 0.45f);
    canvas.paint(board, woodPart(look.fingerboard, look.seed, 8, 0.08f));
    // Frets end 6 pixels before the board does, so that no wire hangs over its edge. The numbers
    // 2, 4, 6 and 9 count from the first wire in the picture.
    paintFrets(canvas, look, -20, boardEnd - 6, 40, 66, topHalf, endHalf, {2, 4, 6}, 9);

    // Bridge and tailpiece.
    const float bridgeY = look.bodyTop + look.bridgeT * look.bodyLength;
    const float bridgeHalf = look.neckHalfAtBody * (look.top == TopKind::Violin ? 1.5f : 1.35f) + 12;
    // Without a tailpiece the strings end at the bridge; otherwise this is moved down below.
    float stringEnd = bridgeY;
    if (look.tailpiece) {
        const float tailTop = bridgeY + (look.top == TopKind::Violin ? 70 : 60);
        // The banjo's tailpiece ends 10 pixels beyond the head's lower edge, so it reaches over
        // the hoop; the others are 190 long.
        const float tailBottom = look.top == TopKind::Drum ? look.bodyTop + look.bodyLength + 10 : tailTop + 190;
        const QPainterPath tail = profileOutline(kCentre, tailTop, tailBottom,
                                                 {{0, bridgeHalf * 0.7f}, {0.4f, bridgeHalf * 0.55f},
                                                  {0.9f, bridgeHalf * 0.3f}, {1, 4}},
                                                 true);
        canvas.shadow(tail, 8, 12, 8, 0.5f);
        if (look.top == TopKind::Violin)
            canvas.paint(tail, woodPart(WoodKind::Ebony, look.seed + 29, 10, 0.25f));
        else
            canvas.paint(tail, [=](int px, int, float inside) {
                // Dividing by the widest half width gives one cylinder for the whole piece, so the
                // shine runs straight down while the outline narrows.
                return chrome(std::clamp((px - kCentre) / (bridgeHalf * 0.7f), -1.0f, 1.0f)) *
                       (0.7f + 0.3f * smoothstep(0, 6, inside));
            });
        stringEnd = tailTop + 14;
    }
    // The mandolin comes in through its tailpiece: it gets the thin bridge, but in rosewood
    // because its top is Acoustic. Bridges of the other kind are thicker and extend 40 pixels
    // further on both sides.
    const bool thinBridge = look.top == TopKind::Violin || look.top == TopKind::Drum || look.tailpiece;
    const float bridgeH = thinBridge ? 14.0f : 36.0f;
    const float bridgeW = thinBridge ? bridgeHalf : bridgeHalf + 40;
    const QPainterPath bridge = roundedRect(kCentre - bridgeW, bridgeY - bridgeH * 0.5f, 2 * bridgeW, bridgeH, 6);
    canvas.shadow(bridge, 8, 12, 6, 0.55f);
    if (look.top == TopKind::Solid)
        canvas.paint(bridge, [=](int, int py, float) { return chrome((py - bridgeY) / (bridgeH * 0.5f)); });
    else
        canvas.paint(bridge, woodPart(thinBridge && look.top != TopKind::Acoustic ? WoodKind::Maple : WoodKind::Rosewood,
                                      look.seed + 31, 6, 0.15f, false));
    // The pale strip on which the strings rest; it has to follow the bridge's own paint to stay
    // visible.
    if (!thinBridge)
        canvas.paint(roundedRect(kCentre - bridgeHalf, bridgeY - 10, 2 * bridgeHalf, 5, 2),
                     [](int, int, float) { return Colour{238, 230, 210}; });

    std::vector<StringPath> strings;
    for (int i = 0; i < look.strings; ++i) {
        // The same string is placed with a different half width at each height, so the strings fan
        // out towards the bridge. On the guitar that half width grows from 52 to about 70, and a
        // tailpiece draws them together again.
        const QPointF top(double(stringX(look, i, topHalf)), -20);
        const QPointF atBridge(double(stringX(look, i, bridgeHalf * 0.8f)), double(bridgeY));
        StringPath path{{top, atBridge}};
        if (look.tailpiece)
            path.points.push_back(QPointF(double(stringX(look, i, bridgeHalf * 0.55f)), double(stringEnd)));
        strings.push_back(path);
        // The guitar's bridge pins, centred 9 pixels below the point where the strings end.
        if (!look.tailpiece && look.top == TopKind::Acoustic && QLatin1String(look.word) == "guitar")
            canvas.paint(ellipse(float(atBridge.x()), bridgeY + 9, 5, 5), [](int, int, float inside) {
                return inside < 1.5f ? Colour{40, 30, 24} : Colour{236, 228, 210};
            });
    }
    // Last, so that the strings and their shadows lie over board, hole, pickups and bridge.
    paintStrings(canvas, look, strings);
}

// --- The head ---------------------------------------------------------------

constexpr float kNutY = 0.6f * kSideHeight;
// A tuner's t is mapped between this and kNutY: in a frame 960 high the nut lies at 576, so t =
// 0.72 gives 50 + 0.72 * 526, about 429. The scroll maps t over its pegbox instead.
constexpr float kHeadTop = 50;

// Shared by the fret wires and the banjo's fifth peg, so that both count from the same first fret.
float firstFret() { return kNutY + 84; }

void paintTunerButton(SideCanvas& canvas, const SideLook& look, float headHalf, const Tuner& tuner, float y)
{
    // headHalf must be the half width at the tuner's own height, otherwise the button floats off
    // the edge or sinks into it.
    const float edge = kCentre + tuner.side * headHalf;
    const float big = look.top == TopKind::Solid ? 1.35f : 1.0f;
    const QPointF from(double(kCentre + tuner.x), double(y));
    const QPointF to(double(edge + tuner.side * 34 * big), double(y));
    paintRod(canvas, from, to, 9, Colour{170, 172, 178});
    // The button's centre lies 56 pixels outside the edge before scaling, 34 for the shaft and 22
    // more. Its half width of 24 makes it overlap the shaft's end slightly.
    const float bx = float(to.x()) + tuner.side * 22 * big;
    const QPainterPath button = ellipse(bx, y, 24 * big, 15 * big);
    canvas.shadow(button, 8, 10, 6, 0.5f);
    const bool pearl = look.top == TopKind::Acoustic || look.top == TopKind::Triangle;
    canvas.paint(button, [=](int px, int py, float inside) {
        if (pearl) {
            const float shimmer = fractalNoise(px * 0.08f, py * 0.08f, look.seed + 61, 3);
            return Colour{236, 228, 214} * (0.8f + 0.2f * smoothstep(0, 8, inside)) +
                   Colour{40, 60, 80} * (0.25f * shimmer);
        }
        return chrome(std::clamp((py - y) / (15 * big), -1.0f, 1.0f)) * (0.75f + 0.25f * smoothstep(0, 5, inside));
    });
}

void paintPost(SideCanvas& canvas, float x, float y, float radius)
{
    canvas.shadow(ellipse(x, y, radius + 4, radius + 4), 4, 6, 4, 0.45f);
    canvas.paint(ellipse(x, y, radius + 4, radius + 4), [=](int px, int, float) { return chrome((px - x) / (radius + 4)) * 0.8f; });
    canvas.paint(ellipse(x, y, radius, radius), [=](int px, int py, float) {
        // Measured from a point up and to the left of the centre, which moves the highlight
        // towards the lamp.
        const float d = std::hypot(px - x + radius * 0.3f, py - y + radius * 0.3f) / radius;
        return Colour{200, 202, 206} * (1.1f - 0.5f * d) + Colour{255, 255, 255} * (0.5f * std::exp(-d * d * 6));
    });
}

// Expects one entry in strings and one tuner per string, and adds the peg as the last point of
// each path. The points up to the nut must be there already.
void paintScroll(SideCanvas& canvas, const SideLook& look, std::vector<StringPath>& strings)
{
    const float boxTop = kHeadTop + 130, scrollY = kHeadTop + 74, scrollR = 62;
    const QPainterPath box = roundedRect(kCentre - 34, boxTop - 20, 68, kNutY - boxTop + 20, 14);
    const QPainterPath scroll = ellipse(kCentre, scrollY, scrollR, scrollR * 1.05f);
    canvas.shadow(box.united(scroll), 16, 22, 14, 0.6f);
    canvas.paint(box, woodPart(look.headWood, look.seed + 43, 10, 0.3f));
    // The open pegbox.
    canvas.paint(roundedRect(kCentre - 20, boxTop, 40, kNutY - boxTop - 12, 12), [](int, int py, float inside) {
        return Colour{30, 16, 8} * (0.6f + 0.4f * smoothstep(0, 12, inside)) * (py > 0 ? 1.0f : 1.0f);
    });
    canvas.paint(scroll, [=](int px, int py, float inside) {
        // Undoes the scroll's slight stretch in height, so that r equals scrollR all along its
        // outline.
        const float dx = px - kCentre, dy = (py - scrollY) / 1.05f;
        // The limit keeps the logarithm below finite at the centre.
        const float r = std::max(1.0f, std::hypot(dx, dy));
        const float a = std::atan2(dy, dx);
        // A spiral groove winding in three turns to the eye.
        const float turns = std::log(scrollR / r) / 0.36f + a / (2 * kPi);
        // One more turn shrinks the radius to about 70 percent. Only the fraction of turns counts,
        // so the jump of the angle from pi to -pi, exactly one turn, leaves no seam. The result is
        // 0 in the middle of the groove and 1 halfway between grooves.
        const float groove = std::fabs(turns - std::floor(turns) - 0.5f) * 2;
        Colour c = woodColour(look.headWood, px * 1.0f, py * 1.0f, look.seed + 47);
        c = c * (0.55f + 0.5f * smoothstep(0.1f, 0.6f, groove)) * (0.7f + 0.3f * smoothstep(0, 10, inside));
        const float hx = (dx + 20) / 40.0f, hy = (dy + 24) / 40.0f;
        return c + Colour{255, 236, 200} * (0.25f * std::exp(-(hx * hx + hy * hy)));
    });
    // Pegs across the box, the thumb pieces outside it.
    for (int i = 0; i < look.strings; ++i) {
        const Tuner& tuner = look.tuners[size_t(i)];
        const float y = mix(boxTop, kNutY - 20, tuner.t);
        // The shaft is 80 long and the box 68 wide, so it shows 6 pixels on both sides.
        paintRod(canvas, QPointF(double(kCentre - 40), double(y)), QPointF(double(kCentre + 40), double(y)), 13,
                 Colour{40, 30, 26}, 0.5f);
        const float hx = kCentre + tuner.side * 78;
        const QPainterPath thumb = ellipse(hx, y, 36, 22);
        canvas.shadow(thumb, 8, 10, 6, 0.5f);
        canvas.paint(thumb, woodPart(WoodKind::Ebony, look.seed + 53 + uint32_t(i), 8, 0.35f));
        // A second piece bridges the gap to the thumb piece and overlaps it by 6 pixels; it is
        // painted after the thumb so that the joint shows on top.
        paintRod(canvas, QPointF(double(kCentre + tuner.side * 34), double(y)), QPointF(double(hx - tuner.side * 30), double(y)),
                 10, Colour{40, 30, 26}, 0.5f);
        // Half the tuner's x keeps the string's end inside the open box, which reaches 20 pixels
        // from the centre line.
        strings[size_t(i)].points.push_back(QPointF(double(kCentre + tuner.x * 0.5f), double(y)));
    }
}

void paintHead(SideCanvas& canvas, const SideLook& look)
{
    const float neckBottomHalf = look.neckHalf + 12;
    const QPainterPath neck = quad({kCentre - look.neckHalf, kNutY - 4}, {kCentre + look.neckHalf, kNutY - 4},
                                   {kCentre + neckBottomHalf, kSideHeight + 20}, {kCentre - neckBottomHalf, kSideHeight + 20});
    std::vector<StringPath> strings(size_t(look.strings));
    // Paths run upwards here, from below the picture to the nut; the branches below add the post
    // or peg as the third point.
    for (int i = 0; i < look.strings; ++i)
        strings[size_t(i)].points = {QPointF(double(stringX(look, i, neckBottomHalf - 6)), kSideHeight + 20),
                                     QPointF(double(stringX(look, i, look.neckHalf - 3)), double(kNutY))};

    if (look.head == HeadKind::Scroll) {
        canvas.shadow(neck, 16, 22, 14, 0.6f);
        canvas.paint(neck, woodPart(look.headWood, look.seed + 17, 14, 0.2f));
        paintScroll(canvas, look, strings);
    } else {
        const QPainterPath head = profileOutline(kCentre, kHeadTop, kNutY, look.headShape, true);
        canvas.shadow(head.united(neck), 16, 22, 14, 0.6f);
        // Stands in only if no segment of the head's profile contains the tuner's t.
        const float headHalf = look.headShape.front().second;
        // The tuners' buttons stick out from under the head.
        const int firstTuned = look.fifthPeg ? 1 : 0;
        // With a fifth peg, string 0 has no tuner on the head and string i takes tuner i - 1. The
        // half width is interpolated straight between the profile points, close to the smooth
        // outline: the guitar's t = 0.72 lies between 100 and 84 and gives about 84.7.
        for (int i = firstTuned; i < look.strings; ++i) {
            const Tuner& tuner = look.tuners[size_t(i - firstTuned)];
            const float y = mix(kHeadTop, kNutY, tuner.t);
            float half = headHalf;
            for (size_t k = 0; k + 1 < look.headShape.size(); ++k)
                if (tuner.t >= look.headShape[k].first && tuner.t <= look.headShape[k + 1].first)
                    half = mix(look.headShape[k].second, look.headShape[k + 1].second,
                               (tuner.t - look.headShape[k].first) /
                                   (look.headShape[k + 1].first - look.headShape[k].first));
            paintTunerButton(canvas, look, half, tuner, y);
        }
        // Neck and head follow the buttons and cover the inner ends of their shafts.
        canvas.paint(neck, woodPart(look.rimWood, look.seed + 17, 14, 0.15f));
        const bool gloss = look.headWood == WoodKind::BlackGloss;
        canvas.paint(head, [=](int x, int y, float inside) {
            Colour c = woodColour(look.headWood, y * 1.0f, x * 1.0f, look.seed + 31);
            c = c * (0.62f + 0.38f * smoothstep(0, 14, inside));
            if (inside < 4)
                c = gloss ? Colour{214, 204, 184} : c * 0.75f;  // binding or a rounded edge
            const float dx = (x - kCentre + 30) / 70.0f, dy = (y - kHeadTop - 140) / 200.0f;
            return c + Colour{255, 250, 240} * ((gloss ? 0.45f : 0.18f) * std::exp(-(dx * dx + dy * dy)));
        });
        // A second pass over the same tuners, because the posts stand on the head and must be
        // painted after it, while the buttons had to come before.
        for (int i = firstTuned; i < look.strings; ++i) {
            const Tuner& tuner = look.tuners[size_t(i - firstTuned)];
            const float y = mix(kHeadTop, kNutY, tuner.t);
            const float radius = look.top == TopKind::Solid ? 11.0f : 8.0f;
            paintPost(canvas, kCentre + tuner.x, y, radius);
            // The string meets its post 4 pixels towards the centre line, not at its middle.
            strings[size_t(i)].points.push_back(QPointF(double(kCentre + tuner.x + (tuner.x < 0 ? 4 : -4)), double(y)));
        }
    }

    // The fingerboard below the nut, then the nut.
    const QPainterPath board = quad({kCentre - look.neckHalf + 2, kNutY}, {kCentre + look.neckHalf - 2, kNutY},
                                    {kCentre + neckBottomHalf - 4, kSideHeight + 20},
                                    {kCentre - neckBottomHalf + 4, kSideHeight + 20});
    canvas.paint(board, woodPart(look.fingerboard, look.seed, 6, 0.08f));
    // 0 asks for no double dot. In a frame 960 high the wires fall at 660, 738, 811.6, 881.1 and
    // 946.8.
    paintFrets(canvas, look, kNutY, kSideHeight + 20, firstFret(), 78, look.neckHalf - 2, neckBottomHalf - 4, {3, 5}, 0);
    const QPainterPath nut = roundedRect(kCentre - look.neckHalf, kNutY - 10, 2 * look.neckHalf, 12, 3);
    canvas.shadow(nut, 3, 5, 3, 0.4f);
    canvas.paint(nut, [](int, int py, float) {
        // The nut reaches from 10 pixels above kNutY to 2 below, so its middle is at kNutY - 4 and
        // 6 is half its height.
        const CylinderLight light = cylinderLight(std::clamp((py - kNutY + 4) / 6.0f, -1.0f, 1.0f), 0.4f);
        return Colour{240, 232, 212} * light.diffuse + Colour{255, 255, 255} * light.specular;
    });

    if (look.fifthPeg) {
        // The short string starts at its own peg, at the fifth fret.
        float y = firstFret(), space = 78;
        // Repeats the spacing of paintFrets(), 78 shrinking by 0.944, to reach the fifth wire; if
        // the spacing changes there, it must change here too.
        for (int k = 1; k < 5; ++k) {
            y += space;
            space *= 0.944f;
        }
        y += 0.5f * space;
        // In a frame 960 high the sum comes to about 978, so this limit of 870 decides where the
        // peg goes.
        y = std::min(y, kSideHeight - 90.0f);  // the peg stays in the picture
        // The neck widens downwards, so its left edge is worked out for the peg's height: for the
        // banjo at 870 about 41 pixels from the centre line.
        const float edge = kCentre - mix(look.neckHalf, neckBottomHalf, (y - kNutY) / (kSideHeight - kNutY));
        // The distance to the edge takes the place of the head's half width, and the shaft starts
        // 12 pixels inside it, under the post painted next. The tuner's t is not read, since y is
        // passed separately.
        paintTunerButton(canvas, look, kCentre - edge, Tuner{-(kCentre - edge) + 12, 0, -1}, y);
        paintPost(canvas, edge + 12, y, 6);
        // Replaces the path that led string 0 to the nut, so this string ends at its own peg.
        strings[0].points = {QPointF(double(stringX(look, 0, neckBottomHalf - 6)), kSideHeight + 20),
                             QPointF(double(edge + 14), double(y))};
    }
    paintStrings(canvas, look, strings);
}

// --- The piano's keyboard ends ---------------------------------------------

struct KeyRun
{
    float firstX;          // left edge of the first white key
    QString whites;        // white key letters from left to right
    float cheekX;          // left edge of the cheek block
};

void paintKeyboard(SideCanvas& canvas, const KeyRun& run, uint32_t seed)
{
    const float keyW = 74, keyTop = 230, keyLength = 540, blackW = 44, blackLength = 340;
    const float frontY = keyTop + keyLength;
    // The case behind the keys: the fallboard, a strip of felt, the key slip.
    const QPainterPath back = roundedRect(-20, -20, kSideWidth + 40, keyTop + 8, 0);
    // Painted before the case, so the part of this shadow under the case is covered and only what
    // falls below it remains.
    canvas.shadow(roundedRect(-20, keyTop - 30, kSideWidth + 40, 60, 0), 0, 0, 10, 0.3f);
    canvas.paint(back, [=](int x, int y, float) {
        const float band = std::exp(-std::pow((y - 120.0f) / 28.0f, 2.0f)) * (0.6f + 0.4f * std::sin(x * 0.004f));
        return Colour{18, 16, 16} + Colour{150, 146, 140} * (0.35f * band) +
               Colour{40, 38, 36} * (0.5f * smoothstep(keyTop - 40, keyTop - 4, y));
    });
    canvas.paint(roundedRect(-20, keyTop - 10, kSideWidth + 40, 10, 0), [](int, int, float) { return Colour{120, 20, 24}; });

    auto whiteKey = [&](float x) {
        // One pixel is left free on both sides, which makes a dark gap of two pixels between
        // neighbours.
        const QPainterPath key = roundedRect(x + 1, keyTop, keyW - 2, keyLength, 4);
        canvas.paint(key, [=](int px, int py, float inside) {
            const float ivory = 0.96f + 0.03f * fractalNoise(px * 0.02f, py * 0.004f, seed + 7, 3);
            Colour c = Colour{246, 242, 232} * ivory;
            c = c * (0.8f + 0.2f * smoothstep(0, 5, inside));
            c = c * (0.82f + 0.18f * smoothstep(keyTop, keyTop + 90, py));  // under the fallboard's shade
            // Over the last 10 pixels the brightness drops from 0.9 to 0.65, so the key seems to
            // bend away.
            if (py > frontY - 10)
                c = c * (0.9f - 0.25f * (py - (frontY - 10)) / 10.0f);   // the rounded front edge
            return c;
        });
    };
    auto blackKey = [&](float centre) {
        const QPainterPath key = roundedRect(centre - blackW / 2, keyTop - 4, blackW, blackLength, 5);
        canvas.shadow(key, 10, 16, 8, 0.45f);
        canvas.paint(key, [=](int px, int py, float inside) {
            const CylinderLight light = cylinderLight(std::clamp((px - centre) / (blackW / 2), -1.0f, 1.0f), 0.6f);
            Colour c = Colour{30, 28, 28} * (0.6f + 0.5f * light.diffuse) + Colour{230, 230, 230} * (0.35f * light.specular);
            if (py > keyTop + blackLength - 26)
                c = c * 0.75f;  // the sloped front
            return c * (0.75f + 0.25f * smoothstep(0, 4, inside));
        });
    };

    float x = run.firstX;
    // Black keys are only collected here and painted after all the white ones; otherwise the next
    // white key would cover the right half of each.
    std::vector<float> blacks;
    for (int i = 0; i < run.whites.size(); ++i) {
        whiteKey(x);
        const QChar letter = run.whites.at(i);
        const bool hasSharp = letter == 'C' || letter == 'D' || letter == 'F' || letter == 'G' || letter == 'A';
        // A sharp needs a white key on its right, so the last key gets none. In the run that ends
        // at C8 this leaves out a C sharp the piano does not have.
        if (hasSharp && i + 1 < run.whites.size())
            blacks.push_back(x + keyW);
        x += keyW;
    }
    for (float b : blacks)
        blackKey(b);
    // The key slip below the keys, then the cheek block at the end.
    canvas.shadow(roundedRect(-20, frontY + 4, kSideWidth + 40, 80, 0), 0, 10, 10, 0.5f);
    canvas.paint(roundedRect(-20, frontY + 4, kSideWidth + 40, 70, 0), [=](int, int py, float) {
        return Colour{20, 18, 18} + Colour{150, 146, 140} * (0.3f * std::exp(-std::pow((py - frontY - 20.0f) / 8.0f, 2.0f)));
    });
    // The height is chosen so that the block ends at frontY + 74, level with the bottom of the key
    // slip.
    const QPainterPath cheek = roundedRect(run.cheekX, 150, 120, frontY + 74 - 150, 18);
    canvas.shadow(cheek, 14, 18, 12, 0.6f);
    canvas.paint(cheek, [=](int px, int py, float inside) {
        Colour c = Colour{22, 20, 20} * (0.7f + 0.3f * smoothstep(0, 14, inside));
        const float glint = std::exp(-std::pow((px - run.cheekX - 40) / 14.0f, 2.0f)) * smoothstep(0, 10, inside);
        return c + Colour{200, 196, 190} * (0.4f * glint * (0.6f + 0.4f * std::sin(py * 0.01f)));
    });
}

} // namespace

QImage drawSidePicture(const QString& instrument, bool head)
{
    SideCanvas canvas(kSideWidth, kSideHeight);
    // Checked before the table is searched, because the piano has no SideLook.
    if (instrument == QLatin1String("piano")) {
        const uint32_t seed = head ? 301 : 307;
        paintBackdrop(canvas, head ? Colour{50, 44, 40} : Colour{44, 42, 48}, seed);
        // Seven keys of 74 pixels end at x = 410, and the cheek block starts 4 pixels to the
        // right. The first key begins at -108 and is cut off by the picture's edge.
        if (head)
            paintKeyboard(canvas, {410 - 74 * 7, "DEFGABC", 414}, seed);  // up to C8, the case on the right
        else
            paintKeyboard(canvas, {124, "ABCDEFGAB", 4}, seed);           // from A0, the case on the left
        finish(canvas, seed);
        return canvas.image();
    }
    const SideLook* look = sideLook(instrument);
    // An unknown instrument gives a null image, so callers can tell it from a picture with
    // isNull().
    if (!look)
        return QImage();
    // Cloth and grain get a different seed for the head and the body picture, while the wood takes
    // its seeds from look->seed alone.
    paintBackdrop(canvas, look->backdrop, look->seed + (head ? 1u : 0u));
    if (head)
        paintHead(canvas, *look);
    else
        paintBody(canvas, *look);
    finish(canvas, look->seed + (head ? 5u : 9u));
    (void)scaleColour;
    return canvas.image();
}
