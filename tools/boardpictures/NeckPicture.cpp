#include "NeckPicture.h"

#include "Parallel.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 388;

// ---------------------------------------------------------------- geometry

// A nearly vertical line across the neck, x = a + b * y (picture pixels).
struct CrossLine
{
    float a = 0, b = 0;
    float x(float y) const { return a + b * y; }
};

CrossLine fitCrossLine(const std::vector<std::pair<float, float>>& yx)
{
    if (yx.empty())
        return {};
    double sy = 0, sx = 0, syy = 0, syx = 0;
    for (const auto& [y, x] : yx) {
        sy += y;
        sx += x;
        syy += double(y) * y;
        syx += double(y) * x;
    }
    const double n = double(yx.size());
    const double det = n * syy - sy * sy;
    if (yx.size() < 2 || std::fabs(det) < 1e-6)
        return {float(sx / n), 0};
    const double b = (n * syx - sy * sx) / det;
    return {float((sx - b * sy) / n), float(b)};
}

} // namespace

StringPath stringPath(const QVector<BoardPoint>& points, int string)
{
    // Least squares through the places past the nut, in picture pixels: a
    // place (x, y) of the frame is the picture point (2x + 1, 2y + 1).
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    const BoardPoint* open = nullptr;
    const BoardPoint* first = nullptr;
    for (const BoardPoint& p : points) {
        if (p.string != string)
            continue;
        if (p.fret == 0) {
            open = &p;
            continue;
        }
        if (!first || (p.fret > 0 && (first->fret < 0 || p.fret < first->fret)))
            first = &p;
        const double x = 2.0 * p.x + 1, y = 2.0 * p.y + 1;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    StringPath path;
    if (n < 1)
        return path;
    const double det = n * sxx - sx * sx;
    path.b = n < 2 || std::fabs(det) < 1e-6 ? 0.0f : float((n * sxy - sx * sy) / det);
    path.a = float((sy - path.b * sx) / n);
    if (open && first && first->fret > 0) {
        path.nutX = float(open->x + first->x + 1);
        path.openX = 2.0f * open->x + 1;
        path.openY = 2.0f * open->y + 1;
    }
    return path;
}

float StringPath::y(float x) const
{
    const float straight = a + b * x;
    if (nutX < 0 || x >= nutX)
        return straight;
    // Over the nut the string bends down to its peg, through its open place.
    const float nutY = a + b * nutX;
    const float slope = (nutY - openY) / std::max(1.0f, nutX - openX);
    return nutY - slope * (nutX - x);
}

namespace {

struct Neck
{
    const NeckLook* look = nullptr;
    int strings = 0;
    std::vector<QVector<float>> y;  // string centre per picture column
    CrossLine nut;
    std::vector<CrossLine> wires;
    std::vector<int> wireFrets;     // which fret each wire ends
    CrossLine topEdge, bottomEdge;  // y = a + b * x here (edges run along the neck)
    // A short string below the others (a banjo's fifth) widens the neck from
    // where it begins: the bottom edge then follows this line instead.
    float bulgeFrom = 1e9f;
    CrossLine bulgeEdge;
    float boardEnd = 0;
    float centreY = kHeight / 2.0f;

    float top(float x) const { return topEdge.a + topEdge.b * x; }
    float bottom(float x) const
    {
        const float base = bottomEdge.a + bottomEdge.b * x;
        const float bulge = bulgeEdge.a + bulgeEdge.b * x;
        // The widening sweeps out over a short run before the peg.
        return std::max(base, mix(base, bulge, smoothstep(bulgeFrom - 70, bulgeFrom - 10, x)));
    }
    float stringY(int s, float x) const
    {
        const int px = std::clamp(int(x), 0, kWidth - 1);
        return y[size_t(s)][px];
    }
    float midY(float x) const { return 0.5f * (stringY(0, x) + stringY(strings - 1, x)); }
};

// A straight line through a string's curve, for the fingerboard's edges.
CrossLine straightThrough(const QVector<float>& curve, float from, float to)
{
    std::vector<std::pair<float, float>> xy;
    for (int px = int(from); px < int(to); px += 8)
        xy.emplace_back(float(px) + 0.5f, curve[std::clamp(px, 0, kWidth - 1)]);
    return fitCrossLine(xy);  // the same least squares, with the roles of x and y swapped
}

bool buildNeck(const NeckLook& look, const QVector<BoardPoint>& points, Neck* neck, QString* error)
{
    neck->look = &look;
    int strings = 0;
    for (const BoardPoint& p : points)
        strings = std::max(strings, p.string);
    if (strings != int(look.strings.size())) {
        *error = QString("the table has %1 strings, the look %2").arg(strings).arg(look.strings.size());
        return false;
    }
    neck->strings = strings;
    for (int s = 1; s <= strings; ++s) {
        const StringPath path = stringPath(points, s);
        QVector<float> curve(kWidth);
        for (int px = 0; px < kWidth; ++px)
            curve[px] = path.y(px + 0.5f);
        neck->y.push_back(curve);
    }

    // Where each string's fret points lie, in picture pixels.
    auto fretX = std::vector<std::map<int, float>>(size_t(strings));
    int lastFret = 0;
    for (const BoardPoint& p : points) {
        // Of several points past the last fret, the first one on the way out counts.
        auto& frets = fretX[size_t(p.string - 1)];
        const float x = 2.0f * p.x + 1.0f;
        if (p.fret >= 0 || !frets.count(-1) || x < frets[-1])
            frets[p.fret] = x;
        lastFret = std::max(lastFret, p.fret);
    }
    auto crossing = [&](int fret) {
        // Midway between this fret's point and the next one along the string
        // (past the last fret: the point beyond it).
        std::vector<std::pair<float, float>> yx;
        for (int s = 0; s < strings; ++s) {
            const auto& frets = fretX[size_t(s)];
            const auto here = frets.find(fret);
            auto next = frets.find(fret + 1);
            if (next == frets.end() && fret >= lastFret)
                next = frets.find(-1);
            if (here == frets.end() || next == frets.end())
                continue;
            const float x = 0.5f * (here->second + next->second);
            yx.emplace_back(neck->stringY(s, x), x);
        }
        return yx;
    };
    const auto nutPoints = crossing(0);
    if (nutPoints.empty()) {
        *error = "no string has an open and a first-fret point for the nut";
        return false;
    }
    neck->nut = fitCrossLine(nutPoints);
    for (int fret = 1; fret <= look.frets; ++fret) {
        auto yx = crossing(fret);
        if (yx.empty())
            continue;
        // A place the table puts well off its fret (a banjo has a few) would
        // drag the whole wire; the wire follows the strings that agree.
        CrossLine wire = fitCrossLine(yx);
        for (int round = 0; round < 2 && yx.size() > 2; ++round) {
            const auto worst = std::max_element(yx.begin(), yx.end(), [&](const auto& a, const auto& b) {
                return std::fabs(a.second - wire.x(a.first)) < std::fabs(b.second - wire.x(b.first));
            });
            if (std::fabs(worst->second - wire.x(worst->first)) <= 4.0f)
                break;
            yx.erase(worst);
            wire = fitCrossLine(yx);
        }
        neck->wires.push_back(wire);
        neck->wireFrets.push_back(fret);
    }
    neck->centreY = 0.5f * (neck->stringY(0, kWidth / 2) + neck->stringY(strings - 1, kWidth / 2));
    const float nutX = neck->nut.x(neck->centreY);
    neck->boardEnd = look.boardEnd > 0 ? 2 * look.boardEnd
                                       : (neck->wires.empty() ? nutX + 400
                                                              : neck->wires.back().x(neck->centreY) + 12);
    const float margin = 2 * look.edgeMargin;
    // The edges run along the strings that reach the nut; a short string
    // starting further up the neck gets a widening of its own.
    int lastLong = strings - 1;
    while (lastLong > 0 && 2 * look.strings[size_t(lastLong)].start > nutX)
        --lastLong;
    auto edgeAlong = [&](const QVector<float>& curve, float from, float side) {
        CrossLine edge = straightThrough(curve, from, neck->boardEnd);
        edge.a += side * margin;
        // The straight edge must clear the curve everywhere, not just on average.
        for (int px = int(from); px < int(neck->boardEnd) && px < kWidth; ++px) {
            const float want = curve[px] + side * (margin - 4) - edge.b * px;
            edge.a = side < 0 ? std::min(edge.a, want) : std::max(edge.a, want);
        }
        return edge;
    };
    neck->topEdge = edgeAlong(neck->y.front(), nutX, -1);
    neck->bottomEdge = edgeAlong(neck->y[size_t(lastLong)], nutX, 1);
    if (lastLong < strings - 1) {
        neck->bulgeFrom = 2 * look.strings.back().start;
        neck->bulgeEdge = edgeAlong(neck->y.back(), neck->bulgeFrom, 1);
    }
    return true;
}

// ---------------------------------------------------------------- drawing

struct Canvas
{
    std::vector<Colour> pixels = std::vector<Colour>(size_t(kWidth) * kHeight);
    Colour& at(int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)]; }
};

bool onBoard(const Neck& neck, float x, float y)
{
    const float nutX = neck.nut.x(y);
    return x >= nutX && x <= neck.boardEnd && y >= neck.top(x) && y <= neck.bottom(x);
}

// The headstock or pegbox: beyond the nut, widening towards the left end.
struct HeadShape
{
    float top, bottom, left;
};

HeadShape headShape(const Neck& neck, float x)
{
    const float nutX = neck.nut.x(neck.centreY);
    const float distance = std::max(0.0f, nutX - x);
    const float spread = neck.look->head == HeadKind::GuitarPosts ? 0.11f : -0.03f;
    return {neck.top(nutX) - 3 - spread * distance, neck.bottom(nutX) + 3 + spread * distance,
            neck.look->head == HeadKind::GuitarPosts ? 10.0f : 92.0f};
}

bool onHead(const Neck& neck, float x, float y)
{
    if (x >= neck.nut.x(y))
        return false;
    const HeadShape s = headShape(neck, x);
    if (x < s.left || y < s.top || y > s.bottom)
        return false;
    // Rounded corners at the far end.
    const float r = 22;
    const float cx = s.left + r;
    if (x < cx) {
        const float cy = y < s.top + r ? s.top + r : (y > s.bottom - r ? s.bottom - r : y);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    }
    return true;
}

// The body's outline: the shoulders meet the neck's centre line at bodyStart.
float bodyEdge(const Neck& neck, float y)
{
    const float dy = y - neck.centreY;
    if (neck.look->body == BodyKind::TriangularTop)
        return 2 * neck.look->bodyStart + std::fabs(dy) / neck.look->bodyRadius;
    const float r = 2 * neck.look->bodyRadius;
    if (std::fabs(dy) >= r)
        return 1e9f;
    return 2 * neck.look->bodyStart + r - std::sqrt(r * r - dy * dy);
}

Colour background(int x, int y, uint32_t seed)
{
    // A dark cloth under the instrument.
    const float weave = 0.5f + 0.5f * std::sin(x * 1.9f) * std::sin(y * 1.9f);
    const float cloud = fractalNoise(x * 0.006f, y * 0.006f, seed + 101, 4);
    Colour c{38, 33, 36};
    return c * (0.92f + 0.14f * cloud + 0.06f * weave);
}

Colour bodyColour(const Neck& neck, int x, int y)
{
    const NeckLook& look = *neck.look;
    const float edge = bodyEdge(neck, y + 0.5f);
    const float inside = x + 0.5f - edge;
    Colour c = woodColour(look.bodyWood, x * 1.0f, y * 1.0f, look.seed + 7);
    if (look.body == BodyKind::AcousticTop) {
        // Binding along the edge: ivory strip, then a black line.
        if (inside < 7)
            c = Colour{226, 212, 176} * (0.85f + 0.15f * smoothstep(0, 7, inside));
        else if (inside < 9.5f)
            c = Colour{24, 20, 18};
        const float hx = 2 * look.soundholeX, hr = 2 * look.soundholeRadius;
        const float d = std::hypot(x + 0.5f - hx, y + 0.5f - neck.centreY);
        if (d < hr) {
            // Into the hole: the inside of the back, lit from the hole.
            c = Colour{40, 28, 18} * (0.25f + 0.35f * smoothstep(hr, hr * 0.5f, d));
        } else if (d < hr + 28) {
            // The rosette: rings of black, white and wood, a mosaic in the middle.
            const float ring = d - hr;
            const int band = int(ring / 3.5f);
            static const Colour bands[] = {{26, 22, 20}, {232, 224, 204}, {26, 22, 20},
                                           {150, 96, 52}, {150, 96, 52}, {232, 224, 204},
                                           {26, 22, 20}, {232, 224, 204}};
            c = bands[std::clamp(band, 0, 7)];
            if (band == 3 || band == 4) {
                const float angle = std::atan2(y + 0.5f - neck.centreY, x + 0.5f - hx);
                const bool tile = (int(std::floor(angle * 60)) + int(ring / 2)) % 2 == 0;
                c = tile ? Colour{168, 110, 60} : Colour{70, 42, 26};
            }
        }
    } else if (look.body == BodyKind::TriangularTop) {
        // A thin dark edge strip, then the spruce top under a clear lacquer.
        c = c * (0.86f + 0.14f * smoothstep(0, 30, inside));
        if (inside < 5)
            c = Colour{70, 36, 18} * (0.8f + 0.2f * smoothstep(0, 5, inside));
    } else if (look.body == BodyKind::DrumHead) {
        // The chrome tension hoop, a dark seam, then the frosted head, which
        // scatters the light into a soft glow and a faint mottle.
        if (inside < 18) {
            const CylinderLight light = cylinderLight(inside / 9.0f - 1.0f, 0.9f);
            c = Colour{170, 172, 178} * light.diffuse + Colour{255, 255, 255} * light.specular;
        } else if (inside < 21) {
            c = Colour{40, 38, 36};
        } else {
            const float mottle = fractalNoise(x * 0.05f, y * 0.05f, look.seed + 91, 3);
            const float grain = cellRandom(x, y, look.seed + 93) - 0.5f;
            c = Colour{228, 222, 204} * (0.94f + 0.04f * mottle + 0.03f * grain);
            c = c * (0.86f + 0.14f * smoothstep(21, 60, inside));
        }
    } else if (look.body == BodyKind::SolidBody) {
        // Sunburst: amber wood in the middle, darkening to near black at
        // the edge, under a gloss that mirrors a window.
        const float burst = smoothstep(4, 46, inside);
        const Colour edgeColour{26, 12, 6}, middle{204, 122, 36};
        c = mix(edgeColour, mix(Colour{128, 50, 14}, middle, smoothstep(24, 90, inside)), burst);
        c = c * (0.92f + 0.12f * luminance(woodColour(look.bodyWood, x * 1.0f, y * 1.0f, look.seed + 7)) / 200.0f);
        const float window = std::exp(-std::pow((y - 0.25f * kHeight) / 26.0f, 2));
        c = c + Colour{80, 78, 76} * (0.5f * window * smoothstep(4, 30, inside));
        if (inside < 3)
            c = c * 0.6f;
    } else if (look.body == BodyKind::ViolinTop) {
        // The raised edge, then the purfling (black, white, black) inside it.
        const float arch = smoothstep(0, 70, inside);
        c = c * (0.78f + 0.3f * arch);
        if (inside < 5)
            c = c * 0.7f;
        else if (inside >= 11 && inside < 16) {
            const float p = inside - 11;
            c = (p < 1.6f || p >= 3.4f) ? Colour{20, 12, 8} : Colour{196, 160, 112};
        }
    }
    return c;
}

void drawScene(const Neck& neck, Canvas& canvas)
{
    const NeckLook& look = *neck.look;

    // The neck's shadow, cast down and to the right onto cloth and body.
    std::vector<float> shadow(size_t(kWidth) * kHeight, 0.0f);
    parallelFor(kHeight, [&](int y) {
        for (int x = 0; x < kWidth; ++x) {
            const float sx = x - 10.0f, sy = y - 14.0f;
            if (onBoard(neck, sx, sy) || onHead(neck, sx, sy))
                shadow[size_t(y) * kWidth + size_t(x)] = 1;
        }
    });
    blurMask(shadow, kWidth, kHeight, 9);

    parallelFor(kHeight, [&](int y) {
        for (int x = 0; x < kWidth; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            Colour c = fx >= bodyEdge(neck, fy) ? bodyColour(neck, x, y) : background(x, y, look.seed);
            c = c * (1.0f - 0.62f * shadow[size_t(y) * kWidth + size_t(x)]);
            if (onHead(neck, fx, fy)) {
                c = woodColour(look.headWood, fx, fy, look.seed + 31);
                const HeadShape s = headShape(neck, fx);
                const float side = std::min(fy - s.top, s.bottom - fy);
                c = c * (0.7f + 0.3f * smoothstep(0, 10, side));
                if (look.headWood == WoodKind::BlackGloss) {
                    // A soft window reflection across the lacquer.
                    const float band = std::exp(-std::pow((fy - s.top - 0.3f * (s.bottom - s.top)) / 18.0f, 2));
                    c = c + Colour{70, 70, 74} * (0.6f * band);
                }
            } else if (onBoard(neck, fx, fy)) {
                c = woodColour(look.fingerboard, fx, fy, look.seed);
                const float side = std::min(fy - neck.top(fx), neck.bottom(fx) - fy);
                // The fingerboard is rounded: its sides turn away from the light,
                // and its polish catches a broad band of it above the middle.
                c = c * (0.72f + 0.28f * smoothstep(0, 16, side));
                const float across = (fy - neck.top(fx)) / (neck.bottom(fx) - neck.top(fx));
                c = c + Colour{44, 40, 36} * (0.35f * std::exp(-std::pow((across - 0.3f) / 0.16f, 2)));
                if (look.binding && side < 4)
                    c = Colour{222, 206, 168} * (0.8f + 0.2f * smoothstep(0, 4, side));
                const float end = neck.boardEnd - fx;
                if (end < 5)
                    c = c * (0.6f + 0.4f * smoothstep(0, 5, end));
            }
            canvas.at(x, y) = c;
        }
    });
}

void drawPegbox(const Neck& neck, Canvas& canvas)
{
    const NeckLook& look = *neck.look;
    if (look.head != HeadKind::ViolinScroll)
        return;
    // The pegbox is hollow: dark inside its walls.
    parallelFor(kHeight, [&](int y) {
        for (int x = 0; x < kWidth; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            if (!onHead(neck, fx, fy))
                continue;
            const HeadShape s = headShape(neck, fx);
            const float nutX = neck.nut.x(fy);
            const float inside = std::min({fy - s.top - 9, s.bottom - fy - 9, nutX - 10 - fx, fx - s.left - 24});
            if (inside > 0) {
                const float depth = smoothstep(0, 14, inside);
                canvas.at(x, y) = Colour{52, 28, 14} * (1.0f - 0.75f * depth);
            }
        }
    });
    // The scroll: a spiral carved into the end of the pegbox.
    const float cx = 50, cy = neck.centreY, radius = 48;
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y) {
        for (int x = 0; x < int(cx + radius) + 1; ++x) {
            if (y < 0 || y >= kHeight)
                continue;
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::hypot(dx, dy);
            const float cover = clamp01(radius + 0.5f - d);
            if (cover <= 0)
                continue;
            const float turn = std::atan2(dy, dx) / 6.2831853f;
            const float groove = std::fmod(d / 13.0f + turn + 4.0f, 1.0f);
            Colour c = woodColour(WoodKind::VarnishedMaple, x * 1.0f, y * 1.0f, look.seed + 3);
            c = c * (0.55f + 0.5f * smoothstep(0.0f, 0.35f, groove)) * (1.15f - 0.45f * d / radius);
            Colour& px = canvas.at(x, y);
            px = mix(px, c, cover);
        }
    }
    // Pegs cross the pegbox; their heads stand out on alternate sides.
    for (int s = 0; s < neck.strings; ++s) {
        const float px = 2 * look.strings[size_t(s)].start;
        const HeadShape shape = headShape(neck, px);
        const bool up = s % 2 == 0;
        const float from = shape.top - (up ? 26 : 4), to = shape.bottom + (up ? 4 : 26);
        for (int y = std::max(0, int(from) - 30); y < std::min(kHeight, int(to) + 30); ++y) {
            for (int x = int(px) - 22; x <= int(px) + 22; ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                float t = 2;  // across the shaft, -1..1
                if (fy >= from && fy <= to)
                    t = (fx - px) / 6.0f;
                // The head: an oval beyond the wall.
                const float hy = up ? from - 8 : to + 8;
                const float hd = std::hypot((fx - px) / 17.0f, (fy - hy) / 14.0f);
                float cover = clamp01((1 - std::fabs(t)) * 6.0f);
                if (hd < 1.0f) {
                    cover = std::max(cover, clamp01((1 - hd) * 14.0f));
                    t = (fx - px) / 17.0f;
                }
                if (cover <= 0 || x < 0 || x >= kWidth)
                    continue;
                const CylinderLight light = cylinderLight(std::clamp(t, -1.0f, 1.0f), 0.5f);
                Colour c = woodColour(WoodKind::Ebony, fy * 3.0f, fx * 3.0f, look.seed + 13) * (0.6f + light.diffuse)
                    + Colour{150, 140, 130} * (0.4f * light.specular);
                Colour& p = canvas.at(x, y);
                p = mix(p, c, cover);
            }
        }
    }
}

void drawDots(const Neck& neck, Canvas& canvas)
{
    const NeckLook& look = *neck.look;
    auto spaceMiddle = [&](int fret) -> float {
        // Between the wire before the space (the nut for the first) and its own wire.
        float before = neck.nut.x(neck.centreY), after = -1;
        for (size_t i = 0; i < neck.wireFrets.size(); ++i) {
            if (neck.wireFrets[i] == fret - 1)
                before = neck.wires[i].x(neck.centreY);
            if (neck.wireFrets[i] == fret)
                after = neck.wires[i].x(neck.centreY);
        }
        return after < 0 ? -1 : 0.5f * (before + after);
    };
    auto dot = [&](float cx, float cy) {
        const float r = 8.0f;
        for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y) {
            for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                const float cover = clamp01(r + 0.5f - d);
                if (cover <= 0 || x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                // Mother of pearl: pale, with a drifting sheen of colour.
                const float sheen = fractalNoise(x * 0.15f, y * 0.15f, look.seed + 61, 3);
                Colour c = Colour{226, 222, 212} + Colour{18 * sheen, -6 * sheen, 22 * sheen};
                c = c * (0.92f + 0.08f * (1 - d / r));
                Colour& p = canvas.at(x, y);
                p = mix(p, c, cover);
            }
        }
    };
    for (int fret : look.dots) {
        const float x = spaceMiddle(fret);
        if (x > 0)
            dot(x, neck.midY(x));
    }
    for (int fret : look.doubleDots) {
        const float x = spaceMiddle(fret);
        if (x <= 0)
            continue;
        const float spread = neck.stringY(neck.strings - 1, x) - neck.stringY(0, x);
        dot(x, neck.midY(x) - 0.3f * spread);
        dot(x, neck.midY(x) + 0.3f * spread);
    }
}

// A metal bar across the neck: a fret wire or the nut.
void drawCrossBar(const Neck& neck, Canvas& canvas, const CrossLine& line, float halfWidth,
                  Colour base, float gloss, float overhang, float shadowLength)
{
    for (int y = 0; y < kHeight; ++y) {
        const float fy = y + 0.5f;
        const float cx = line.x(fy);
        if (fy < neck.top(cx) - overhang || fy > neck.bottom(cx) + overhang)
            continue;
        for (int x = int(cx - halfWidth) - 2; x <= int(cx + halfWidth + shadowLength) + 2; ++x) {
            if (x < 0 || x >= kWidth)
                continue;
            const float d = x + 0.5f - cx;
            Colour& p = canvas.at(x, y);
            if (d > halfWidth && d < halfWidth + shadowLength)
                p = p * (0.55f + 0.45f * smoothstep(halfWidth, halfWidth + shadowLength, d));
            const float cover = clamp01(halfWidth + 0.5f - std::fabs(d));
            if (cover <= 0)
                continue;
            const CylinderLight light = cylinderLight(std::clamp(d / halfWidth, -1.0f, 1.0f), gloss);
            const Colour c = base * light.diffuse + Colour{255, 255, 250} * light.specular;
            p = mix(p, c, cover);
        }
    }
}

Colour stringColour(StringMaterial material)
{
    switch (material) {
    case StringMaterial::Steel: return {176, 178, 182};
    case StringMaterial::Bronze: return {196, 146, 84};
    case StringMaterial::Nickel: return {168, 166, 160};
    case StringMaterial::Nylon: return {228, 222, 206};
    case StringMaterial::Aluminium: return {190, 192, 198};
    case StringMaterial::Silver: return {204, 204, 210};
    }
    return {};
}

void drawStrings(const Neck& neck, Canvas& canvas)
{
    const NeckLook& look = *neck.look;
    const float nutX = neck.nut.x(neck.centreY);
    for (int s = 0; s < neck.strings; ++s) {
        const StringLook& string = look.strings[size_t(s)];
        const float start = 2 * string.start;
        for (int c = 0; c < look.course; ++c) {
            const float offset = look.course > 1 ? (c - 0.5f * (look.course - 1)) * look.courseGap : 0.0f;
            const float h = 0.5f * string.gauge;
            // Its shadow on the wood, a little below and to the right.
            for (int x = std::max(0, int(start)); x < kWidth; ++x) {
                const float yc = neck.stringY(s, x) + offset + (x > nutX ? 5.0f : 3.0f);
                for (int y = int(yc - 6); y <= int(yc + 6); ++y) {
                    if (y < 0 || y >= kHeight)
                        continue;
                    const float d = (y + 0.5f - yc) / (h + 1.5f);
                    canvas.at(x, y) = canvas.at(x, y) * (1.0f - 0.42f * std::exp(-d * d));
                }
            }
            const Colour base = stringColour(string.material);
            const float gloss = string.material == StringMaterial::Nylon ? 0.35f : 0.85f;
            const float pitch = std::max(1.6f, 0.8f * string.gauge);
            for (int x = std::max(0, int(start)); x < kWidth; ++x) {
                const float yc = neck.stringY(s, x) + offset;
                const float fade = clamp01(x + 1 - start);
                for (int y = int(yc - h) - 1; y <= int(yc + h) + 1; ++y) {
                    if (y < 0 || y >= kHeight)
                        continue;
                    const float d = y + 0.5f - yc;
                    const float cover = clamp01(h + 0.5f - std::fabs(d)) * fade;
                    if (cover <= 0)
                        continue;
                    const float t = std::clamp(d / h, -1.0f, 1.0f);
                    const CylinderLight light = cylinderLight(t, gloss);
                    Colour col = base * light.diffuse + Colour{255, 255, 255} * (0.9f * light.specular);
                    if (string.wound) {
                        // The winding: fine grooves across the string, slanted.
                        const float phase = (x + 0.5f + 0.7f * d) / pitch;
                        const float g = phase - std::floor(phase);
                        col = col * (0.62f + 0.38f * smoothstep(0.0f, 0.25f, g) * smoothstep(1.0f, 0.75f, g));
                    }
                    Colour& p = canvas.at(x, y);
                    p = mix(p, col, cover);
                }
            }
        }
    }
}

void drawPosts(const Neck& neck, Canvas& canvas)
{
    const NeckLook& look = *neck.look;
    if (look.head != HeadKind::GuitarPosts)
        return;
    const float nutX = neck.nut.x(neck.centreY);
    for (int s = 0; s < neck.strings; ++s) {
        const float cx = 2 * look.strings[size_t(s)].start;
        if (cx > nutX)
            continue;  // a short string's tuner sits on the neck's side
        const float cy = neck.stringY(s, cx);
        for (int y = int(cy) - 16; y <= int(cy) + 16; ++y) {
            for (int x = int(cx) - 16; x <= int(cx) + 16; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                const float d = std::hypot(dx, dy);
                Colour& p = canvas.at(x, y);
                // The washer, then the post with the string wound round it.
                const float washer = clamp01(13.5f - d);
                if (washer > 0) {
                    const float lit = 0.6f + 0.4f * (-dx - dy) / (d + 1e-3f);
                    p = mix(p, Colour{150, 152, 158} * (0.7f + 0.3f * lit), washer);
                }
                const float post = clamp01(8.5f - d);
                if (post > 0) {
                    // Seen from above: a domed chrome top in a ring of wound string.
                    const float dome = std::sqrt(std::max(0.0f, 1 - d * d / 64));
                    const float spot = std::exp(-((dx + 2.5f) * (dx + 2.5f) + (dy + 2.5f) * (dy + 2.5f)) / 5.0f);
                    Colour c = Colour{150, 152, 160} * (0.55f + 0.45f * dome) + Colour{255, 255, 255} * (0.8f * spot);
                    if (d > 5.5f)
                        c = stringColour(look.strings[size_t(s)].material) * (0.5f + 0.3f * dome);
                    p = mix(p, c, post);
                }
            }
        }
    }
}

// A short string's tuner: its shaft leaves the neck's side under the
// string's start and ends in a pearl button; a small stud on the
// fingerboard holds the string where it begins.
void drawShortStringPegs(const Neck& neck, Canvas& canvas)
{
    const NeckLook& look = *neck.look;
    const float nutX = neck.nut.x(neck.centreY);
    for (int s = 0; s < neck.strings; ++s) {
        const float px = 2 * look.strings[size_t(s)].start;
        if (px <= nutX)
            continue;
        const float edge = neck.bottom(px);
        const float buttonY = edge + 34;
        for (int y = int(edge) - 2; y < std::min(kHeight, int(buttonY) + 16); ++y) {
            for (int x = int(px) - 22; x <= int(px) + 22; ++x) {
                if (x < 0 || x >= kWidth || y < 0)
                    continue;
                const float fx = x + 0.5f, fy = y + 0.5f;
                Colour& p = canvas.at(x, y);
                // The button: an oval, lit from the upper left.
                const float bd = std::hypot((fx - px) / 17.0f, (fy - buttonY) / 12.0f);
                if (bd < 1.0f) {
                    const float cover = clamp01((1 - bd) * 12.0f);
                    const float shine = std::exp(-(std::pow(fx - px + 6, 2) + std::pow(fy - buttonY + 5, 2)) / 40.0f);
                    const Colour c = Colour{222, 214, 196} * (0.7f + 0.3f * (1 - bd)) + Colour{255, 255, 250} * (0.6f * shine);
                    p = mix(p, c, cover);
                    continue;
                }
                // The chrome shaft from the neck to the button.
                const float t = (fx - px) / 5.0f;
                if (fy > edge - 2 && fy < buttonY && std::fabs(t) < 1) {
                    const CylinderLight light = cylinderLight(t, 0.9f);
                    p = mix(p, Colour{160, 162, 168} * light.diffuse + Colour{255, 255, 255} * light.specular,
                            clamp01((1 - std::fabs(t)) * 5.0f));
                }
            }
        }
        // The stud.
        const float sy = neck.stringY(s, px);
        for (int y = int(sy) - 8; y <= int(sy) + 8; ++y) {
            for (int x = int(px) - 8; x <= int(px) + 8; ++x) {
                if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
                    continue;
                const float d = std::hypot(x + 0.5f - px, y + 0.5f - sy);
                const float cover = clamp01(6.5f - d);
                if (cover <= 0)
                    continue;
                const float dome = std::sqrt(std::max(0.0f, 1 - d * d / 42));
                const Colour c = Colour{150, 152, 158} * (0.5f + 0.5f * dome)
                    + Colour{255, 255, 255} * (0.7f * std::exp(-(std::pow(x + 2.5f - px, 2) + std::pow(y + 2.5f - sy, 2)) / 4.0f));
                Colour& p = canvas.at(x, y);
                p = mix(p, c, cover);
            }
        }
    }
}

void finish(Canvas& canvas, QImage& image, uint32_t seed)
{
    parallelFor(kHeight, [&](int y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // Light falls from the upper left; the lens darkens the corners.
            const float u = (x + 0.5f) / kWidth - 0.5f, v = (y + 0.5f) / kHeight - 0.5f;
            const float light = 1.07f - 0.16f * v - 0.1f * u - 0.35f * (u * u * 0.6f + v * v * 0.8f);
            const float grain = 3.0f * (cellRandom(x, y, seed + 77) - 0.5f);
            const Colour c = canvas.at(x, y) * light + Colour{grain, grain, grain};
            line[x] = opaque(c);
        }
    });
}

} // namespace

QImage drawNeckPicture(const NeckLook& look, const QVector<BoardPoint>& points, QString* error)
{
    Neck neck;
    if (!buildNeck(look, points, &neck, error))
        return QImage();
    Canvas canvas;
    drawScene(neck, canvas);
    drawPegbox(neck, canvas);
    drawDots(neck, canvas);
    for (const CrossLine& wire : neck.wires)
        drawCrossBar(neck, canvas, wire, 1.9f, Colour{196, 194, 186}, 0.9f, 0.0f, 6.0f);
    drawCrossBar(neck, canvas, neck.nut, 5.5f, look.nut, 0.4f, 3.0f, 4.0f);
    drawShortStringPegs(neck, canvas);
    drawStrings(neck, canvas);
    drawPosts(neck, canvas);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    finish(canvas, image, look.seed);
    return image;
}
