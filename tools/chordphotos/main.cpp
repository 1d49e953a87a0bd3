// Renders the banjo chord photographs: one square JPEG for every distinct
// fingering of the chord table, showing the neck from the player's side with
// the fretting hand holding the chord.
//
//   chordphotos <table.csv> <output-dir>
//
// The table has one chord per line, "index,root,type,f5,f4,f3,f2,f1", frets in
// the order 5th (short) string to 1st string, "X" for a string not played.
// Every picture is written as "banjo_<code>.jpg", code being the frets written
// out ("X" for a string not played), the name the chord view looks up.
//
// The scene is built in neck space (millimetres; u along the neck from the
// nut towards the body, v across it from the bass edge, which is at the top of
// the picture, to the treble edge) and seen through a perspective camera that
// sits above the fretting hand. Everything that does not depend on the chord
// (background, neck, strings, lighting, depth of field) is rendered once;
// each chord adds the hand, its shadows and the marks of strings not played.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

namespace {

constexpr int kStrings = 5;
constexpr int kOut = 256;         // side of a finished photograph
constexpr int kSuper = 2;         // drawn at twice the size, then reduced
constexpr int kSize = kOut * kSuper;
constexpr double kScaleLength = 670.0;  // nut to bridge, mm
constexpr int kHighestFret = 7;   // the last fret space fully in view

// The part of neck space in view, and where its corners land in the picture
// (in output pixels). The far end (headstock) is smaller: perspective.
constexpr double kU0 = -40.0, kU1 = 234.0, kV0 = -16.0, kV1 = 46.0;
const QPointF kCorners[4] = {{0, 64}, {256, 26}, {256, 196}, {0, 166}};

// Resolution of the flat neck texture, pixels per mm.
constexpr double kTexRes = 6.0;

struct Vec3 {
    double x, y, z;
};

Vec3 normalized(Vec3 a)
{
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return {a.x / l, a.y / l, a.z / l};
}

double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Light from the upper left, above the player's shoulder.
const Vec3 kLight = normalized({-0.45, -0.6, 0.75});
const Vec3 kHalf = normalized({kLight.x, kLight.y, kLight.z + 1.0});

double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
double mix(double a, double b, double t) { return a + (b - a) * t; }

// ---------------------------------------------------------------- noise

uint32_t hash3(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double hashUnit(int x, int y, int seed) { return (hash3(x, y, seed) & 0xffffff) / double(0xffffff); }

double valueNoise(double x, double y, int seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hashUnit(xi, yi, seed), b = hashUnit(xi + 1, yi, seed);
    const double c = hashUnit(xi, yi + 1, seed), d = hashUnit(xi + 1, yi + 1, seed);
    return mix(mix(a, b, sx), mix(c, d, sx), sy);
}

double fbm(double x, double y, int seed, int octaves = 4)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 101);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

// ---------------------------------------------------------------- colours

struct Rgb {
    double r, g, b;
};

Rgb mixRgb(Rgb a, Rgb b, double t) { return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }
Rgb scaled(Rgb a, double f) { return {a.r * f, a.g * f, a.b * f}; }

int to8(double v) { return v < 0 ? 0 : (v > 255 ? 255 : int(v + 0.5)); }
QRgb toArgb(Rgb c, double alpha = 1.0)
{
    const double a = clamp01(alpha);
    return qRgba(to8(c.r * a), to8(c.g * a), to8(c.b * a), to8(255 * a));  // premultiplied
}

// Blends a premultiplied colour over a pixel of a premultiplied image.
void blendOver(QRgb& dst, Rgb c, double alpha)
{
    alpha = clamp01(alpha);
    const double k = 1 - alpha;
    dst = qRgba(to8(c.r * alpha + qRed(dst) * k), to8(c.g * alpha + qGreen(dst) * k),
                to8(c.b * alpha + qBlue(dst) * k), to8(255 * alpha + qAlpha(dst) * k));
}

// ---------------------------------------------------------------- neck geometry

double fretU(int n) { return kScaleLength * (1.0 - std::pow(2.0, -n / 12.0)); }

// Centre line of a string; s is the position in the fingering (0 = 5th string).
// The four long strings spread a little towards the body; the 5th string runs
// beside the 4th from its own nut at the 5th fret.
double stringV(int s, double u)
{
    switch (s) {
    case 0: return -1.2 - 0.018 * u;
    case 1: return 5.0 - 0.012 * u;
    case 2: return 12.0 - 0.004 * u;
    case 3: return 19.0 + 0.004 * u;
    default: return 26.0 + 0.012 * u;
    }
}

double fifthStringStart() { return fretU(5) - 1.0; }

constexpr double kNutU = -3.5;  // the nut lies between kNutU and 0

// Edges of the fingerboard (u >= 0) and of the headstock (u < kNutU), which
// flares out towards the tuners.
double neckTop(double u) { return u >= kNutU ? 1.0 - 0.045 * std::max(u, 0.0) : 1.0 + 0.32 * (u - kNutU); }
double neckBottom(double u) { return u >= kNutU ? 30.0 + 0.02 * std::max(u, 0.0) : 30.0 - 0.32 * (u - kNutU); }

// Where the fingertip goes for a fret: in the fret space, close to the fret wire.
double tipU(int fret, double t = 0.66) { return mix(fretU(fret - 1), fretU(fret), t); }

// ---------------------------------------------------------------- image helpers

// Three box passes approximate a gaussian; works on premultiplied ARGB.
void boxBlur(QImage& img, int radius)
{
    if (radius < 1)
        return;
    const int w = img.width(), h = img.height();
    std::vector<int> buf(size_t(std::max(w, h)) * 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            const int lines = dir == 0 ? h : w, len = dir == 0 ? w : h;
            for (int line = 0; line < lines; ++line) {
                auto px = [&](int i) -> QRgb& {
                    return dir == 0 ? reinterpret_cast<QRgb*>(img.scanLine(line))[i]
                                    : reinterpret_cast<QRgb*>(img.scanLine(i))[line];
                };
                for (int i = 0; i < len; ++i) {
                    const QRgb p = px(i);
                    buf[size_t(i) * 4 + 0] = qRed(p);
                    buf[size_t(i) * 4 + 1] = qGreen(p);
                    buf[size_t(i) * 4 + 2] = qBlue(p);
                    buf[size_t(i) * 4 + 3] = qAlpha(p);
                }
                int sum[4] = {0, 0, 0, 0};
                for (int k = -radius; k <= radius; ++k) {
                    const int j = std::min(std::max(k, 0), len - 1);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += buf[size_t(j) * 4 + c];
                }
                const int n = 2 * radius + 1;
                for (int i = 0; i < len; ++i) {
                    px(i) = qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
                    const int out = std::max(i - radius, 0), in = std::min(i + radius + 1, len - 1);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += buf[size_t(in) * 4 + c] - buf[size_t(out) * 4 + c];
                }
            }
        }
    }
}

// ---------------------------------------------------------------- camera

struct Camera {
    QTransform neckToImage;  // neck mm -> supersampled picture pixels

    Camera()
    {
        QPolygonF from, to;
        from << QPointF(kU0, kV0) << QPointF(kU1, kV0) << QPointF(kU1, kV1) << QPointF(kU0, kV1);
        for (const QPointF& c : kCorners)
            to << c * kSuper;
        QTransform::quadToQuad(from, to, neckToImage);
    }

    QPointF map(double u, double v) const { return neckToImage.map(QPointF(u, v)); }

    // Picture pixels per millimetre at a point of the neck plane, measured
    // across the neck, which the camera sees without foreshortening.
    double scaleAt(double u, double v) const
    {
        const QPointF a = map(u, v - 0.5), b = map(u, v + 0.5);
        return std::hypot(a.x() - b.x(), a.y() - b.y());
    }
};

// ---------------------------------------------------------------- static layers

QImage renderBackground()
{
    // Out of focus behind the neck: the player's dark jumper above it, the
    // floor in warm shadow below, a couple of soft lights from the room.
    QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kSize; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            const double fx = x / double(kSize), fy = y / double(kSize);
            const double folds = std::sin((fx * 3.1 + fy * 1.3 + fbm(fx * 2.0, fy * 2.0, 7) * 2.2) * 6.2);
            const double cloth = 0.55 + 0.25 * folds * fbm(fx * 3, fy * 3, 11) + 0.35 * fbm(fx * 5, fy * 5, 3);
            Rgb jumper = scaled({48, 56, 72}, cloth);
            Rgb floor = scaled({70, 52, 40}, 0.55 + 0.5 * fbm(fx * 4, fy * 2, 5));
            Rgb c = mixRgb(jumper, floor, smoothstep(0.55, 0.95, fy + 0.15 * (fx - 0.5)));
            line[x] = toArgb(c);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const struct { double x, y, r, a; } lights[] = {
        {0.86, 0.10, 0.16, 0.22}, {0.62, 0.04, 0.08, 0.16}, {0.10, 0.88, 0.14, 0.10}};
    for (const auto& l : lights) {
        QRadialGradient g(QPointF(l.x, l.y) * kSize, l.r * kSize);
        g.setColorAt(0, QColor(255, 214, 160, int(255 * l.a)));
        g.setColorAt(0.7, QColor(255, 200, 140, int(255 * l.a * 0.6)));
        g.setColorAt(1, QColor(255, 200, 140, 0));
        p.setBrush(g);
        p.drawEllipse(QPointF(l.x, l.y) * kSize, l.r * kSize, l.r * kSize);
    }
    p.end();
    boxBlur(img, 6);
    return img;
}

Rgb fingerboardWood(double u, double v)
{
    // Rosewood: long dark streaks along the neck, finer stripes, open pores.
    const double warp = fbm(u * 0.012, v * 0.15, 21) * 6.0;
    const double streak = fbm(u * 0.006, (v + warp) * 0.55, 23);
    const double fine = 0.5 + 0.5 * std::sin((v + warp * 1.7) * 2.6 + fbm(u * 0.03, v * 0.4, 29) * 4.0);
    double t = 0.25 + 0.55 * streak + 0.2 * fine;
    const double pore = valueNoise(u * 1.1, v * 7.0, 31);
    if (pore > 0.82)
        t -= (pore - 0.82) * 2.2;
    Rgb c = mixRgb({46, 24, 16}, {128, 74, 46}, clamp01(t));
    return c;
}

Rgb headstockWood(double u, double v)
{
    // Dark figured veneer, lacquered.
    const double warp = fbm(u * 0.02, v * 0.05, 41) * 8.0;
    const double t = 0.3 + 0.5 * fbm((u + warp) * 0.08, v * 0.02, 43) + 0.2 * std::sin((u + warp) * 0.9);
    return mixRgb({30, 18, 13}, {92, 56, 36}, clamp01(t));
}

Rgb neckSideWood(double u, double v)
{
    const double t = 0.45 + 0.4 * fbm(u * 0.02, v * 0.8, 51) + 0.15 * std::sin(u * 0.35 + v);
    return mixRgb({112, 66, 34}, {172, 112, 62}, clamp01(t));
}

Rgb binding(double u, double v)
{
    const double t = fbm(u * 0.05, v * 0.5, 61);
    return mixRgb({206, 190, 152}, {236, 226, 196}, t);
}

// The neck laid flat: wood, binding, nut, frets, inlays, strings, the 5th
// string's peg. Transparent outside.
QImage renderFlatNeck()
{
    const int w = int((kU1 - kU0) * kTexRes), h = int((kV1 - kV0) * kTexRes);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double v = kV0 + (y + 0.5) / kTexRes;
        for (int x = 0; x < w; ++x) {
            const double u = kU0 + (x + 0.5) / kTexRes;
            const double top = neckTop(u), bottom = neckBottom(u);
            if (u >= 0) {
                if (v >= top - 2.6 && v < top)
                    line[x] = toArgb(scaled(neckSideWood(u, v), 0.8 + 0.2 * (top - v) / 2.6));
                else if (v >= top && v <= bottom) {
                    const bool edge = v < top + 1.3 || v > bottom - 1.3;
                    line[x] = toArgb(edge ? binding(u, v) : fingerboardWood(u, v));
                }
            } else if (u >= kNutU) {
                if (v >= top - 1.0 && v <= bottom + 0.5) {
                    const double t = 0.85 + 0.15 * fbm(u * 0.5, v * 0.3, 71);
                    // Rounded top edge: lit on the side facing the light.
                    const double shade = 0.8 + 0.3 * std::sin(M_PI * (u - kNutU) / -kNutU);
                    line[x] = toArgb(scaled({236, 228, 206}, t * shade));
                }
            } else if (v >= top && v <= bottom) {
                line[x] = toArgb(headstockWood(u, v));
            }
        }
    }

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kTexRes, kTexRes);
    p.translate(-kU0, -kV0);

    // Frets: nickel silver wires, lit from the left, with a shadow behind.
    for (int n = 1; n <= 9; ++n) {
        const double u = fretU(n);
        if (u > kU1)
            break;
        const double top = neckTop(u) + 0.2, bottom = neckBottom(u) - 0.2;
        QLinearGradient shadow(u + 0.6, 0, u + 3.2, 0);
        shadow.setColorAt(0, QColor(0, 0, 0, 120));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(u + 0.6, top, 2.6, bottom - top), shadow);
        QLinearGradient wire(u - 1.1, 0, u + 1.1, 0);
        wire.setColorAt(0.0, QColor(96, 94, 90));
        wire.setColorAt(0.25, QColor(205, 203, 196));
        wire.setColorAt(0.4, QColor(255, 253, 245));
        wire.setColorAt(0.6, QColor(176, 174, 168));
        wire.setColorAt(1.0, QColor(78, 76, 72));
        p.fillRect(QRectF(u - 1.1, top - 0.3, 2.2, bottom - top + 0.6), wire);
    }

    // Position markers: mother-of-pearl dots in the 3rd, 5th and 7th fret
    // spaces, small black dots on the side binding.
    for (int n : {3, 5, 7}) {
        const double u = (fretU(n - 1) + fretU(n)) / 2;
        const double v = (neckTop(u) + neckBottom(u)) / 2 - 1.0;
        QRadialGradient pearl(QPointF(u - 0.8, v - 0.9), 3.6);
        pearl.setColorAt(0, QColor(255, 255, 250));
        pearl.setColorAt(0.45, QColor(226, 232, 236));
        pearl.setColorAt(0.75, QColor(236, 214, 220));
        pearl.setColorAt(1, QColor(190, 204, 200));
        p.setPen(QPen(QColor(40, 26, 20, 150), 0.25));
        p.setBrush(pearl);
        p.drawEllipse(QPointF(u, v), 3.0, 3.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 14, 12));
        p.drawEllipse(QPointF(u, neckTop(u) + 0.65), 0.55, 0.55);
    }

    // The 5th string's peg sticks out of the bass side at the 5th fret.
    {
        const double u = fretU(5) - 5.0, top = neckTop(u);
        QLinearGradient post(u - 1.6, 0, u + 1.6, 0);
        post.setColorAt(0, QColor(110, 110, 112));
        post.setColorAt(0.35, QColor(250, 250, 248));
        post.setColorAt(1, QColor(90, 90, 92));
        p.setPen(Qt::NoPen);
        p.setBrush(post);
        p.drawRect(QRectF(u - 1.8, top - 7.5, 3.6, 7.5));
        p.drawEllipse(QPointF(u, top - 7.2), 3.0, 1.2);
        QRadialGradient knob(QPointF(u - 1.8, top - 12.6), 6.5);
        knob.setColorAt(0, QColor(255, 252, 240));
        knob.setColorAt(0.6, QColor(226, 214, 186));
        knob.setColorAt(1, QColor(140, 126, 98));
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(u + 0.8, top - 10.6), 5.4, 3.6);
        p.setBrush(knob);
        p.drawEllipse(QPointF(u, top - 11.6), 5.4, 3.8);
    }

    // Strings: shadow on the wood first, then the wire with its highlight.
    const double widths[kStrings] = {0.42, 0.8, 0.55, 0.48, 0.4};
    for (int s = 0; s < kStrings; ++s) {
        const double u0 = s == 0 ? fifthStringStart() : kU0, u1 = kU1;
        auto line = [&](double dv, double du = 0) {
            return QLineF(u0 + du, stringV(s, u0) + dv, u1 + du, stringV(s, u1) + dv);
        };
        for (int k = 0; k < 3; ++k) {
            p.setPen(QPen(QColor(0, 0, 0, 40), widths[s] + 0.6 + k * 0.7, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(line(1.3 + k * 0.15, 0.6));
        }
        const QColor body = s == 1 ? QColor(120, 116, 108) : QColor(96, 98, 102);
        p.setPen(QPen(body, widths[s], Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line(0));
        p.setPen(QPen(QColor(214, 214, 210), widths[s] * 0.55, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line(-widths[s] * 0.12));
        p.setPen(QPen(QColor(255, 255, 252), widths[s] * 0.22, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line(-widths[s] * 0.2));
        if (s == 1) {
            // The wound 4th string: fine windings catch the light.
            p.setPen(QPen(QColor(60, 58, 54, 90), 0.12));
            for (double u = u0; u < u1; u += 0.5) {
                const double v = stringV(s, u);
                p.drawLine(QPointF(u, v - widths[s] / 2), QPointF(u + 0.3, v + widths[s] / 2));
            }
        }
    }
    // The 5th string's own nut: a small pip where it starts.
    {
        const double u = fifthStringStart(), v = stringV(0, u);
        QRadialGradient pip(QPointF(u - 0.3, v - 0.3), 1.2);
        pip.setColorAt(0, QColor(255, 255, 255));
        pip.setColorAt(1, QColor(120, 120, 120));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(QPointF(u + 0.4, v + 0.8), 1.1, 1.1);
        p.setBrush(pip);
        p.drawEllipse(QPointF(u, v), 0.9, 0.9);
    }
    p.end();
    return img;
}

// The neck in perspective with the room's light falling on it and the far
// end (the headstock) out of focus.
QImage renderNeckLayer(const Camera& cam)
{
    const QImage flat = renderFlatNeck();
    QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QTransform texToNeck = QTransform::fromScale(1 / kTexRes, 1 / kTexRes)
                                     * QTransform::fromTranslate(kU0, kV0);
        p.setTransform(texToNeck * cam.neckToImage);
        p.drawImage(0, 0, flat);
    }
    // Light: a pool around the hand, falling off towards the edges; a soft
    // sheen on the fingerboard.
    for (int y = 0; y < kSize; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            const double fx = x / double(kSize), fy = y / double(kSize);
            const double d2 = (fx - 0.58) * (fx - 0.58) + (fy - 0.40) * (fy - 0.40) * 1.6;
            double light = 0.62 + 0.62 * std::exp(-d2 / 0.12);
            const double sheen = 0.10 * std::exp(-std::pow((fy - 0.44 + 0.12 * fx) / 0.05, 2));
            const QRgb c = line[x];
            const double a = qAlpha(c);
            const double add = sheen * a;
            line[x] = qRgba(std::min(int(qRed(c) * light + add * 1.0), int(a)),
                            std::min(int(qGreen(c) * light + add * 0.95), int(a)),
                            std::min(int(qBlue(c) * light + add * 0.9), int(a)), int(a));
        }
    }
    // Depth of field: the headstock blurs.
    QImage blurred = img.copy();
    boxBlur(blurred, 3);
    for (int y = 0; y < kSize; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const QRgb* soft = reinterpret_cast<const QRgb*>(blurred.constScanLine(y));
        for (int x = 0; x < kSize; ++x) {
            const double m = smoothstep(0.16 * kSize, 0.0, x);
            if (m <= 0)
                continue;
            const QRgb a = line[x], b = soft[x];
            line[x] = qRgba(int(mix(qRed(a), qRed(b), m)), int(mix(qGreen(a), qGreen(b), m)),
                            int(mix(qBlue(a), qBlue(b), m)), int(mix(qAlpha(a), qAlpha(b), m)));
        }
    }
    return img;
}

// ---------------------------------------------------------------- the hand

// A finger (or the thumb, or the back of the hand) as a chain of round
// sections seen from above: centre points in picture pixels with their radii.
// The first point is the fingertip.
struct Limb {
    std::vector<QPointF> pts;
    std::vector<double> radius;
    std::vector<double> mm;  // distance from the tip along the limb, mm
    bool nail = true;
    bool flat = false;       // lies along the strings (a barre)
    double light = 1.0;      // less where the neck shades it
    Rgb skin{228, 172, 140};
};

Limb makeLimb(const Camera& cam, const std::vector<QPointF>& neckPts, const std::vector<double>& radiiMm)
{
    Limb limb;
    double mm = 0;
    for (size_t i = 0; i < neckPts.size(); ++i) {
        const QPointF q = cam.map(neckPts[i].x(), neckPts[i].y());
        if (i > 0) {
            const QPointF d = neckPts[i] - neckPts[i - 1];
            mm += std::hypot(d.x(), d.y());
        }
        limb.pts.push_back(q);
        limb.radius.push_back(radiiMm[i] * cam.scaleAt(neckPts[i].x(), neckPts[i].y()));
        limb.mm.push_back(mm);
    }
    return limb;
}

// Smooths a polyline by subdividing it with a Catmull-Rom spline.
std::vector<QPointF> smoothPath(const std::vector<QPointF>& pts, int steps)
{
    std::vector<QPointF> out;
    const size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1];
        const QPointF p3 = pts[std::min(i + 2, n - 1)];
        for (int k = 0; k < steps; ++k) {
            const double t = k / double(steps), t2 = t * t, t3 = t2 * t;
            out.push_back(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2
                                 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3));
        }
    }
    out.push_back(pts.back());
    return out;
}

std::vector<double> resample(const std::vector<double>& values, int steps)
{
    std::vector<double> out;
    for (size_t i = 0; i + 1 < values.size(); ++i)
        for (int k = 0; k < steps; ++k)
            out.push_back(mix(values[i], values[i + 1], k / double(steps)));
    out.push_back(values.back());
    return out;
}

Limb smoothLimb(const Limb& limb)
{
    Limb out = limb;
    out.pts = smoothPath(limb.pts, 6);
    out.radius = resample(limb.radius, 6);
    out.mm = resample(limb.mm, 6);
    if (limb.nail) {
        // Fingers are fuller at their joints.
        for (size_t i = 0; i < out.radius.size(); ++i) {
            const double mm = out.mm[i];
            out.radius[i] *= 1.0 + 0.06 * std::exp(-std::pow((mm - 20) / 3, 2))
                             + 0.08 * std::exp(-std::pow((mm - 45) / 4, 2));
        }
    }
    return out;
}

// Shades the limb pixel by pixel: a rounded body lit from the upper left,
// warmer where the light passes through the edges, with a nail at the tip
// and creases at the joints.
void drawLimb(QImage& img, const Limb& limb)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 0; i < limb.pts.size(); ++i) {
        x0 = std::min(x0, limb.pts[i].x() - limb.radius[i]);
        y0 = std::min(y0, limb.pts[i].y() - limb.radius[i]);
        x1 = std::max(x1, limb.pts[i].x() + limb.radius[i]);
        y1 = std::max(y1, limb.pts[i].y() + limb.radius[i]);
    }
    const int ix0 = std::max(0, int(x0) - 1), iy0 = std::max(0, int(y0) - 1);
    const int ix1 = std::min(kSize - 1, int(x1) + 1), iy1 = std::min(kSize - 1, int(y1) + 1);
    const QPointF tip = limb.pts[0];
    QPointF axis = limb.pts[std::min<size_t>(4, limb.pts.size() - 1)] - tip;
    axis /= std::hypot(axis.x(), axis.y());
    const double pxPerMm = limb.radius[0] / 6.0;
    const double nailLen = 10.0 * pxPerMm, nailHalf = limb.radius[0] * 0.62;
    const size_t segs = limb.pts.size() - 1;

    for (int y = iy0; y <= iy1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = ix0; x <= ix1; ++x) {
            const QPointF q(x + 0.5, y + 0.5);
            double bestK = 1e9, bestR = 1, bestMm = 0;
            QPointF bestD;
            for (size_t i = 0; i < segs; ++i) {
                const QPointF a = limb.pts[i], b = limb.pts[i + 1], ab = b - a;
                const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
                double t = len2 > 0 ? ((q.x() - a.x()) * ab.x() + (q.y() - a.y()) * ab.y()) / len2 : 0;
                t = clamp01(t);
                const QPointF c = a + ab * t;
                const double r = mix(limb.radius[i], limb.radius[i + 1], t);
                const QPointF d = q - c;
                const double k = std::hypot(d.x(), d.y()) / r;
                if (k < bestK) {
                    bestK = k;
                    bestR = r;
                    bestD = d;
                    bestMm = mix(limb.mm[i], limb.mm[i + 1], t);
                }
            }
            const double coverage = clamp01((1.0 - bestK) * bestR + 0.5);
            if (coverage <= 0)
                continue;
            const double k = std::min(bestK, 1.0);
            Vec3 n = normalized({bestD.x() / bestR, bestD.y() / bestR, 0.85 * std::sqrt(std::max(0.0, 1 - k * k)) + 0.05});
            // Wrapped light: skin lets light round the edge of a finger.
            double diffuse = std::max(0.0, (dot(n, kLight) + 0.35) / 1.35);
            double spec = std::pow(std::max(0.0, dot(n, kHalf)), 22) * 0.16;
            Rgb c = mixRgb(limb.skin, {196, 104, 86}, smoothstep(0.55, 1.0, k) * 0.55);
            // Skin is never one colour: blotches, and fingertips flushed
            // where they press.
            c = scaled(c, 0.93 + 0.14 * fbm(x * 0.07, y * 0.07, 91, 3));
            if (limb.nail)
                c = mixRgb(c, {214, 128, 110}, 0.25 * smoothstep(14.0, 2.0, bestMm));
            // Creases at the joints of the fingers.
            if (limb.nail) {
                for (double crease : {20.0, 43.0, 45.5, 48.0})
                    c = scaled(c, 1.0 - 0.16 * std::exp(-std::pow((bestMm - crease) / 0.7, 2)) * (1 - k));
            }
            // The nail: an oval at the tip, glossy, its free edge pale.
            if (limb.nail) {
                const QPointF d = q - tip;
                const double along = d.x() * axis.x() + d.y() * axis.y();
                const double across = -d.x() * axis.y() + d.y() * axis.x();
                const double ea = (along - nailLen * 0.18) / (nailLen * 0.62), eb = across / nailHalf;
                const double e = ea * ea + eb * eb;
                if (e < 1.0) {
                    const double rim = smoothstep(0.72, 1.0, e);
                    Rgb nail = along < -nailLen * 0.28 ? Rgb{246, 238, 226} : Rgb{236, 188, 176};
                    nail = mixRgb(nail, {250, 218, 206}, smoothstep(-0.1, 0.5, ea) * 0.3);
                    c = mixRgb(nail, scaled(c, 0.8), rim);
                    spec = spec * (1 - rim) * 3.5 + spec * rim;
                }
            }
            const double ao = 0.78 + 0.22 * n.z;
            Rgb lit = scaled(c, (0.34 + 0.7 * diffuse) * ao * limb.light);
            lit = {lit.r + 255 * spec, lit.g + 250 * spec, lit.b + 240 * spec};
            blendOver(line[x], lit, coverage);
        }
    }
}

// Soft shadow of the limbs on whatever is below them: each section shifted
// away from the light by its height above the strings.
void addShadows(QImage& img, const std::vector<Limb>& limbs)
{
    QImage mask(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        for (const Limb& limb : limbs) {
            const double px = limb.radius[0] / 6.0;
            for (size_t i = 0; i + 1 < limb.pts.size(); ++i) {
                auto offset = [&](size_t j) {
                    const double h = limb.flat ? 3.0 : std::min(2.0 + limb.mm[j] * 0.22, 9.0);
                    return limb.pts[j] + QPointF(0.55, 0.45) * h * px;
                };
                p.setPen(QPen(QColor(0, 0, 0, 255), 2 * limb.radius[i] * 0.95, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(offset(i), offset(i + 1));
            }
        }
    }
    boxBlur(mask, 5);
    for (int y = 0; y < kSize; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < kSize; ++x) {
            const double k = 1.0 - 0.62 * qAlpha(m[x]) / 255.0;
            const QRgb c = line[x];
            line[x] = qRgba(int(qRed(c) * k), int(qGreen(c) * k), int(qBlue(c) * k), qAlpha(c));
        }
    }
}

// ---------------------------------------------------------------- fingering

struct Press {
    int string;  // 0 = 5th string ... 4 = 1st string
    int fret;
};

struct FingerPlan {
    int finger;      // 0 index ... 3 little finger
    int fret;
    int string;      // the string under the fingertip
    bool barre;      // lies across strings string..4
    double tipT;     // where in the fret space
};

// Chooses which finger holds which note, as a player would: fingers in fret
// order, the index finger laid across when three or more strings share the
// lowest fret and nothing open lies between them.
std::vector<FingerPlan> planFingers(const std::vector<int>& frets)
{
    std::vector<Press> presses;
    for (int s = 0; s < kStrings; ++s)
        if (frets[size_t(s)] > 0)
            presses.push_back({s, frets[size_t(s)]});
    std::vector<FingerPlan> plan;
    if (presses.empty())
        return plan;
    int low = 99;
    for (const Press& pr : presses)
        low = std::min(low, pr.fret);
    std::vector<Press> atLow, rest;
    for (const Press& pr : presses)
        (pr.fret == low ? atLow : rest).push_back(pr);
    bool barre = false;
    if (atLow.size() >= 3) {
        int topString = kStrings;
        for (const Press& pr : atLow)
            topString = std::min(topString, pr.string);
        barre = true;
        for (int s = topString; s < kStrings; ++s)
            if (frets[size_t(s)] < low)
                barre = false;
        if (rest.size() > 3)
            barre = false;
        if (barre) {
            plan.push_back({0, low, topString, true, 0.55});
            presses = rest;
        }
    }
    // Fret order; at the same fret the string nearer the floor first, so
    // fingers do not cross.
    std::sort(presses.begin(), presses.end(), [](const Press& a, const Press& b) {
        return a.fret != b.fret ? a.fret < b.fret : a.string > b.string;
    });
    int finger = barre ? 1 : 0;
    int lastFret = -1, sameFret = 0;
    for (const Press& pr : presses) {
        sameFret = pr.fret == lastFret ? sameFret + 1 : 0;
        lastFret = pr.fret;
        // Several fingers in one fret space stand side by side.
        const double t = sameFret == 0 ? 0.68 : 0.68 - 0.2 * sameFret;
        plan.push_back({std::min(finger, 3), pr.fret, pr.string, false, t});
        ++finger;
    }
    // A second finger in a fret space goes nearer the nut; the one before it
    // (reaching further) moves towards the fret.
    return plan;
}

// Width of each finger relative to the index finger.
const double kFingerWidth[4] = {1.0, 1.04, 0.98, 0.84};

QImage renderChord(const Camera& cam, const QImage& background, const QImage& neck,
                   const std::vector<int>& frets)
{
    const std::vector<FingerPlan> plan = planFingers(frets);

    // Where the hand is: its knuckles sit just below the treble edge and
    // follow the fingertips; with nothing pressed it rests near the 2nd fret.
    double handU = 0;
    if (plan.empty()) {
        handU = tipU(2) - 6;
    } else {
        for (const FingerPlan& f : plan)
            handU += tipU(f.fret, f.tipT) - 18.0 * f.finger;
        handU /= plan.size();
    }
    handU = std::max(handU, tipU(1) - 8);
    auto knuckleU = [&](int finger) { return handU + 5.0 + 18.0 * finger; };
    auto knuckleV = [&](double u) { return neckBottom(u) + 9.0; };

    std::vector<Limb> fingers;
    bool used[4] = {false, false, false, false};
    for (const FingerPlan& f : plan) {
        used[f.finger] = true;
        const double w = kFingerWidth[f.finger];
        const double u = tipU(f.fret, f.tipT);
        const double ku = knuckleU(f.finger), kv = knuckleV(ku);
        const double vEdge = neckBottom(u);
        if (f.barre) {
            const double vTip = stringV(f.string, u) - 3.0;
            const std::vector<QPointF> pts = {
                {u, vTip}, {u + 0.4, mix(vTip, vEdge, 0.5)}, {mix(u, ku, 0.4), vEdge + 1.5}, {ku, kv},
                {ku + 2, kv + 14}};
            Limb limb = makeLimb(cam, pts, {5.8 * w, 6.3 * w, 6.9 * w, 7.8 * w, 9.0 * w});
            limb.flat = true;
            fingers.push_back(smoothLimb(limb));
        } else {
            const double vTip = stringV(f.string, u) - 2.2;
            const std::vector<QPointF> pts = {
                {u, vTip}, {mix(u, ku, 0.2), mix(vTip, vEdge, 0.5)}, {mix(u, ku, 0.6), vEdge + 1.0}, {ku, kv},
                {ku + 2, kv + 14}};
            fingers.push_back(smoothLimb(makeLimb(cam, pts, {5.2 * w, 6.0 * w, 6.9 * w, 7.8 * w, 9.0 * w})));
        }
    }
    // Fingers with nothing to hold curl just below the treble edge.
    std::vector<Limb> idle;
    for (int f = 0; f < 4; ++f) {
        if (used[f])
            continue;
        const double ku = knuckleU(f) + (plan.empty() ? 0 : 3), kv = knuckleV(ku);
        const double w = kFingerWidth[f];
        const std::vector<QPointF> pts = {{ku - 2.5, neckBottom(ku) + 1.5}, {ku - 1, kv - 1}, {ku + 2, kv + 14}};
        idle.push_back(smoothLimb(makeLimb(cam, pts, {5.4 * w, 7.4 * w, 9.0 * w})));
    }
    // The back of the hand, mostly out of the picture.
    const double kv0 = knuckleV(handU);
    Limb back = makeLimb(cam, {{handU - 4, kv0 + 12}, {handU + 32, kv0 + 14}, {handU + 66, kv0 + 18}},
                         {12, 14, 12});
    back.nail = false;
    back.light = 0.8;
    back = smoothLimb(back);
    Limb wrist = makeLimb(cam, {{handU + 24, kv0 + 22}, {handU + 6, kv0 + 60}}, {18, 24});
    wrist.nail = false;
    wrist.light = 0.7;
    // The thumb behind the neck shows its tip above the bass edge.
    const double thumbU = handU + 20;
    Limb thumb = makeLimb(cam, {{thumbU - 3, neckTop(thumbU) - 6.5}, {thumbU + 1, neckTop(thumbU) + 6},
                                {thumbU + 4, neckTop(thumbU) + 20}},
                          {7.6, 8.4, 9.5});
    thumb = smoothLimb(thumb);

    QImage img = background.copy();
    {
        // The thumb goes behind the neck: drawn on its own and cut where the
        // neck covers it.
        QImage thumbLayer(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
        thumbLayer.fill(Qt::transparent);
        drawLimb(thumbLayer, thumb);
        QPainter p(&img);
        p.drawImage(0, 0, thumbLayer);
        p.drawImage(0, 0, neck);
    }

    std::vector<Limb> shadowCasters = fingers;
    shadowCasters.insert(shadowCasters.end(), idle.begin(), idle.end());
    addShadows(img, shadowCasters);

    drawLimb(img, wrist);
    drawLimb(img, back);
    for (const Limb& l : idle)
        drawLimb(img, l);
    // Fingers reaching further across the neck arch over the others.
    std::vector<size_t> order(fingers.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (fingers[a].flat != fingers[b].flat)
            return fingers[a].flat;
        return fingers[a].pts[0].y() > fingers[b].pts[0].y();
    });
    for (size_t i : order)
        drawLimb(img, fingers[i]);

    // Strings not played: a red cross on the string just before the nut
    // (for the 5th string, on the line it continues to the nut).
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (int s = 0; s < kStrings; ++s) {
            if (frets[size_t(s)] >= 0)
                continue;
            const double u = -7.5;
            const QPointF c = cam.map(u, stringV(s, u));
            const double r = 3.9 * kSuper;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 110));
            p.drawEllipse(c + QPointF(0.8, 1.2) * kSuper, r + 0.6 * kSuper, r + 0.6 * kSuper);
            QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
            g.setColorAt(0, QColor(255, 96, 80));
            g.setColorAt(1, QColor(176, 16, 12));
            p.setBrush(g);
            p.setPen(QPen(QColor(255, 255, 255, 230), 0.8 * kSuper));
            p.drawEllipse(c, r, r);
            const double a = r * 0.48;
            p.setPen(QPen(Qt::white, 1.5 * kSuper, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
            p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
        }
    }

    // A lens is never perfectly sharp.
    boxBlur(img, 1);
    QImage out = img.scaled(kOut, kOut, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);

    // The camera's part: warm grading, vignette, a little sensor grain.
    uint32_t seed = 12345;
    for (int v : frets)
        seed = seed * 31 + uint32_t(v + 2);
    for (int y = 0; y < kOut; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < kOut; ++x) {
            const double fx = x / double(kOut) - 0.5, fy = y / double(kOut) - 0.5;
            const double vignette = 1.0 - 0.55 * std::pow(fx * fx + fy * fy, 1.2);
            const double grain = (hashUnit(x, y, int(seed)) + hashUnit(x + 7, y + 3, int(seed)) - 1.0) * 7.0;
            const QRgb c = line[x];
            line[x] = qRgb(to8(qRed(c) * vignette * 1.03 + grain), to8(qGreen(c) * vignette + grain),
                           to8(qBlue(c) * vignette * 0.94 + grain));
        }
    }
    return out;
}

// ---------------------------------------------------------------- table

QString photoCode(const std::vector<int>& frets)
{
    QString code;
    for (int v : frets)
        code += v < 0 ? QStringLiteral("X") : QString::number(v);
    return code;
}

bool readTable(const QString& path, std::map<QString, std::vector<int>>& fingerings, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    int lineNo = 0;
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (header) {  // column names
            header = false;
            continue;
        }
        const QStringList cells = line.split(',');
        if (cells.size() != 3 + kStrings) {
            error = QStringLiteral("%1:%2: expected %3 fields").arg(path).arg(lineNo).arg(3 + kStrings);
            return false;
        }
        std::vector<int> frets;
        for (int s = 0; s < kStrings; ++s) {
            const QString cell = cells.at(3 + s).trimmed();
            bool ok = true;
            const int v = cell == QLatin1String("X") ? -1 : cell.toInt(&ok);
            if (!ok || v < -1 || v > kHighestFret) {
                error = QStringLiteral("%1:%2: fret \"%3\" is not X or 0 to %4")
                            .arg(path).arg(lineNo).arg(cell).arg(kHighestFret);
                return false;
            }
            if (s == 0 && v > 0) {
                error = QStringLiteral("%1:%2: the 5th string can only be open or not played").arg(path).arg(lineNo);
                return false;
            }
            frets.push_back(v);
        }
        fingerings[photoCode(frets)] = frets;
    }
    if (fingerings.empty()) {
        error = QStringLiteral("%1 holds no chord").arg(path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: chordphotos <table.csv> <output-dir>\n");
        return 2;
    }
    std::map<QString, std::vector<int>> fingerings;
    QString error;
    if (!readTable(args.at(1), fingerings, error)) {
        std::fprintf(stderr, "chordphotos: %s\n", qPrintable(error));
        return 1;
    }
    const QString outDir = args.at(2);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "chordphotos: cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    const Camera cam;
    QImage background, neck;
    {
        std::thread bgThread([&] { background = renderBackground(); });
        neck = renderNeckLayer(cam);
        bgThread.join();
    }

    std::vector<std::pair<QString, std::vector<int>>> jobs(fingerings.begin(), fingerings.end());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const QImage photo = renderChord(cam, background, neck, jobs[i].second);
            const QString path = outDir + "/banjo_" + jobs[i].first + ".jpg";
            QImageWriter writer(path, "jpg");
            writer.setQuality(90);
            writer.setOptimizedWrite(true);
            if (!writer.write(photo)) {
                std::fprintf(stderr, "chordphotos: cannot write %s: %s\n", qPrintable(path),
                             qPrintable(writer.errorString()));
                failed = true;
            }
        }
    };
    const unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();
    return failed ? 1 : 0;
}
