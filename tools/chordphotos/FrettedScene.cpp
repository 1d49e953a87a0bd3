// The neck seen from the player's side: the eye above the bass edge, beyond
// the frets in view, looking along the neck towards the headstock. The
// picture is drawn at twice its size and reduced, which smooths every edge.

#include "Hand.h"
#include "Neck.h"
#include "PhotoLayout.h"
#include "Render.h"
#include "Scene.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace photo {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The fret numbers' type: a bold sans whose digits stay apart at a dozen
// pixels, from a Debian package the build installs, so every build draws
// the same digits.
const char* const kNumberFamily = "DejaVu Sans";

QFont fretNumberFont()
{
    QFont font(QString::fromLatin1(kNumberFamily));
    font.setBold(true);
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// ---------------------------------------------------------------- camera

// The neck's band takes this share of the picture's height, whatever the
// instrument and the fret spaces framed: at the size a page shows the
// photograph, strings, fret spaces and fingertips are then about as large on
// every instrument, with the hand above the band and room below it.
constexpr double kNeckShare = 0.42;
// Where the band's bass edge lies, as a share of the height from the top.
constexpr double kNeckBottom = 0.86;

Camera fitCamera(const Neck& neck)
{
    const double x0 = neck.viewStartX(), x1 = neck.viewEndX();
    const Vec3 target{0.5 * (x0 + x1), 0, 0};
    // From nearly straight above, a little over to the bass side: each
    // fingertip shows over its own string, and the fingers come in from
    // the treble edge at the top of the picture. Far enough back that the
    // frets keep even spacing.
    const Vec3 towardsEye = normalized({0.06, 0.2, 1.0});
    Camera cam = Camera::looking(target + towardsEye * (3.0 * (x1 - x0)), target, 1.0, kSize);
    cam.cx = cam.cy = 0;
    cam.squeeze = 1;
    // Frame the fret window across the whole width ...
    double lo = kInf, hi = -kInf;
    for (double x : {x0, x1})
        for (double y : {neck.trebleEdge(x), neck.bassEdge(x)}) {
            double px = 0, py = 0;
            cam.project({x, y, 0}, &px, &py);
            lo = std::min(lo, px);
            hi = std::max(hi, px);
        }
    cam.focal = kSize / (hi - lo);
    cam.cx = -lo * cam.focal;
    // ... and squeeze it so that the neck's band is as tall as wanted: a
    // long stretch of a narrow neck is squeezed most.
    auto band = [&](double* top, double* bottom) {
        *top = kInf;
        *bottom = -kInf;
        for (int i = 0; i <= 8; ++i) {
            const double x = mix(std::max(x0, 0.0), x1, i / 8.0);
            double px = 0, py = 0;
            cam.project({x, neck.trebleEdge(x), 0}, &px, &py);
            *top = std::min(*top, py);
            cam.project({x, neck.bassEdge(x), 0}, &px, &py);
            *bottom = std::max(*bottom, py);
        }
    };
    double top = 0, bottom = 0;
    band(&top, &bottom);
    cam.squeeze = std::max(1.0, std::min(2.8, kNeckShare * kSize / (bottom - top)));
    band(&top, &bottom);
    cam.cy = kNeckBottom * kSize - bottom;
    return cam;
}

// ---------------------------------------------------------------- strings

struct StringPath {
    std::vector<Vec3> pts;
    double radius;
    Material material;
    int course;
};

// Each string from where it leaves its nut (or the tuner posts beyond the
// nut) to beyond the picture, held down to the fret where a finger presses;
// drawn no thinner than `minRadius`.
std::vector<StringPath> layStrings(const Neck& neck, const HandPose& pose, double minRadius)
{
    std::vector<StringPath> paths;
    const double nutT = neck.nutThickness();
    const double far = neck.viewEndX() + 120;
    for (int c = 0; c < neck.courses(); ++c) {
        double pressX = -1;
        for (const Press& p : pose.presses)
            if (p.course == c)
                pressX = p.x;
        const double r = neck.stringRadius(c);
        for (int k = 0; k < neck.stringsIn(c); ++k) {
            StringPath path;
            path.course = c;
            path.radius = std::max(r, minRadius);
            path.material = neck.spec().strings[size_t(c)].material;
            auto at = [&](double x, double z) { return Vec3{x, neck.stringY(c, k, x), z}; };
            if (neck.isShort(c)) {
                path.pts.push_back(at(neck.startX(c), neck.restZ(c, neck.startX(c))));
            } else {
                const double post = -nutT - 70;
                Vec3 tuner = at(0, 0);
                tuner.x = post;
                tuner.y *= 1.7;
                tuner.z = (post + nutT) * 0.22 + 4.0;
                path.pts.push_back(tuner);
                path.pts.push_back(at(-nutT, neck.nutTop() - 0.3 * r));
                path.pts.push_back(at(0, neck.restZ(c, 0)));
            }
            if (pressX > 0) {
                int fret = 1;
                while (neck.fretX(fret) < pressX)
                    ++fret;
                const double xf = neck.fretX(fret);
                const double held = neck.fretCrown() + r;
                path.pts.push_back(at(pressX, held - 0.15));
                path.pts.push_back(at(xf, held));
                const double bridge = neck.restZ(c, neck.spec().scaleLength);
                path.pts.push_back(at(far, mix(held, bridge, (far - xf) / (neck.spec().scaleLength - xf))));
            } else {
                path.pts.push_back(at(far, neck.restZ(c, far)));
            }
            paths.push_back(path);
        }
    }
    return paths;
}

Rgb stringBase(Material m)
{
    switch (m) {
    case Material::PlainSteel: return rgb8(214, 214, 212);
    case Material::WoundSteel: return rgb8(186, 176, 156);
    case Material::Nylon: return rgb8(232, 228, 214);
    case Material::WoundNylon: return rgb8(210, 208, 204);
    }
    return rgb8(200, 200, 200);
}

// Closest approach of a ray to a segment: the ray's distance t, the
// segment's parameter s, and the gap between them.
void closest(Vec3 o, Vec3 d, Vec3 a, Vec3 b, double* t, double* s, double* gap)
{
    const Vec3 u = b - a, w0 = o - a;
    const double uu = dot(u, u), ud = dot(u, d), uw = dot(u, w0), dw = dot(d, w0);
    const double den = uu - ud * ud;
    // With the segment's parameter clamped to its ends, the ray's own
    // closest point follows from it (d has unit length).
    const double ss = den > 1e-12 ? clamp01((uw - ud * dw) / den) : 0.0;
    const Vec3 q = a + u * ss;
    const double tt = dot(q - o, d);
    *s = ss;
    *t = tt;
    *gap = length(o + d * tt - q);
}

// ---------------------------------------------------------------- the scene

// How far out of focus a point of the scene is, as a blur radius in pixels
// of the supersampled picture. The lens is tilted so that the plane of sharp
// focus runs along the fingerboard and the hand: sharp from the nut to the
// last fret in view, softening towards the headstock and down into the room.
double blurAt(Vec3 p, double lastX)
{
    return kBlurScale * (0.5 + 0.24 * std::max(0.0, -5.0 - p.x) + 0.10 * std::max(0.0, -28.0 - p.z)
                         + 0.08 * std::max(0.0, p.x - lastX));
}

// The neck framed for one chord (see framing() in Profile.h): the fingers
// as large as the chord allows, and every fingertip well inside.
struct View {
    FrettedSpec spec;
    Neck neck;
    Camera cam;
    StaticScene still;
    double lastX = 0;
    // Strings are drawn at least this thick, in millimetres at the neck:
    // thick enough to be seen on both sides of a fingertip when the page
    // shows the photograph at under 200 pixels.
    double minStringRadius = 0;
    std::vector<Vec3> rays;  // through each pixel's centre

    View(const FrettedSpec& profileSpec, int firstFret, int lastFret)
        : spec(framed(profileSpec, firstFret, lastFret))
        , neck(spec)
        , cam(fitCamera(neck))
        , still(renderNeck(neck, cam))
        , lastX(neck.viewEndX())
    {
        double px = 0, py = 0, depth = 0;
        cam.project({0.5 * (neck.viewStartX() + lastX), 0, 0}, &px, &py, &depth);
        minStringRadius = kShownLine * 0.5 * (kSize / kShownSize) * cam.footprint(depth);
        rays.reserve(size_t(kSize) * size_t(kSize));
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                rays.push_back(cam.ray(x + 0.5, y + 0.5));
        // The room, the headstock and the far end of the neck lie out of
        // focus, the same in every photograph: they are blurred once here,
        // and the strings and the hand are drawn sharp over them, so no
        // halo of the room bleeds into the fingers.
        std::vector<float> blur(still.canvas.colour.size());
        for (size_t i = 0; i < blur.size(); ++i)
            blur[i] = float(still.canvas.depth[i] == kInf ? 16.0 : blurAt(still.surface[i], lastX));
        defocus(still.canvas, blur);
    }

    static FrettedSpec framed(FrettedSpec spec, int firstFret, int lastFret)
    {
        spec.firstFret = firstFret;
        spec.lastFret = lastFret;
        return spec;
    }
};

class FrettedScene : public Scene
{
public:
    explicit FrettedScene(const InstrumentProfile& profile)
        : m_spec(profile.fretted)
    {
    }

    QImage render(const std::vector<int>& frets, QStringList* layout) const override;

private:
    // The view for a chord, made when a chord first needs it; the threads
    // rendering a set share them.
    const View& viewFor(const std::vector<int>& frets) const;
    void drawStrings(const View& v, Canvas& canvas, const std::vector<StringPath>& strings,
                     const ShadowMap& shadows) const;
    std::vector<QRectF> markStrings(const View& v, QImage& img, const std::vector<int>& frets, QStringList* layout) const;
    void numberFirstFret(const View& v, QImage& img, const std::vector<QRectF>& marks) const;
    QStringList describe(const View& v, const std::vector<StringPath>& strings, const std::vector<int>& frets) const;

    const FrettedSpec& m_spec;
    mutable std::mutex m_mutex;
    mutable std::map<std::pair<int, int>, std::unique_ptr<View>> m_views;
};

const View& FrettedScene::viewFor(const std::vector<int>& frets) const
{
    int first = 0, last = 0;
    framing(m_spec, frets, &first, &last);
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::unique_ptr<View>& view = m_views[{first, last}];
    if (!view)
        view = std::make_unique<View>(m_spec, first, last);
    return *view;
}

QImage FrettedScene::render(const std::vector<int>& frets, QStringList* layout) const
{
    const View& v = viewFor(frets);
    const HandPose pose = poseHand(frets, v.neck);
    Canvas canvas = v.still.canvas;

    ShadowMap shadows(v.neck.viewStartX() - 40, v.neck.viewEndX() + 40, v.neck.trebleEdge(0) - 50,
                      v.neck.bassEdge(v.neck.viewEndX()) + 50);
    for (const Limb& limb : pose.limbs)
        shadows.addLimb(limb);
    const std::vector<StringPath> strings = layStrings(v.neck, pose, v.minStringRadius);

    // Shadows on the wood, frets and nut: the hand's, then each string's thin line.
    for (size_t i = 0; i < canvas.colour.size(); ++i) {
        if (!v.still.receives[i])
            continue;
        const Vec3 p = v.still.surface[i];
        double direct, sky;
        shadows.lookup(p, &direct, &sky);
        for (const StringPath& s : strings) {
            for (size_t k = 0; k + 1 < s.pts.size(); ++k) {
                const Vec3 a = s.pts[k], b = s.pts[k + 1];
                if ((p.x < std::min(a.x, b.x) - 6) || (p.x > std::max(a.x, b.x) + 6))
                    continue;
                // A string's shadow falls within a few millimetres of it,
                // beside it across the neck by a fraction of its height.
                const double band = s.radius + 2.0 + 0.2 * std::max(std::max(a.z, b.z) - p.z, 0.0);
                if (p.y < std::min(a.y, b.y) - band || p.y > std::max(a.y, b.y) + band)
                    continue;
                // Both ends carried along the light onto the point's height.
                const Vec3 a2 = a - kLight * ((a.z - p.z) / kLight.z), b2 = b - kLight * ((b.z - p.z) / kLight.z);
                const double h = std::max(0.0, 0.5 * (a.z + b.z) - p.z);
                const double ux = b2.x - a2.x, uy = b2.y - a2.y;
                const double len2 = ux * ux + uy * uy;
                const double t = len2 > 0 ? clamp01(((p.x - a2.x) * ux + (p.y - a2.y) * uy) / len2) : 0;
                const double gap = std::hypot(p.x - (a2.x + ux * t), p.y - (a2.y + uy * t));
                const double penumbra = 0.35 + 0.09 * h;
                const double strength = std::min(1.0, 2 * s.radius / (2 * s.radius + penumbra)) * 0.85;
                direct *= 1.0 - strength * smoothstep(s.radius + penumbra, std::max(0.0, s.radius - penumbra), gap);
            }
        }
        const double light = 0.30 * sky + 0.70 * direct * mix(1.0, sky, 0.3);
        canvas.colour[i] = canvas.colour[i] * light;
    }

    drawStrings(v, canvas, strings, shadows);
    drawLimbs(canvas, pose.limbs, v.cam, v.rays, 1.0, kShownLine * kSize / kShownSize);
    Canvas small = reduced(canvas, kPhotoSize);
    finishGrade(small);
    QImage img = toImage(small);
    if (layout)
        *layout = describe(v, strings, frets);
    numberFirstFret(v, img, markStrings(v, img, frets, layout));
    return img;
}

QStringList FrettedScene::describe(const View& v, const std::vector<StringPath>& strings,
                                   const std::vector<int>& frets) const
{
    QStringList lines;
    lines << QStringLiteral("size %1").arg(kPhotoSize);
    auto at = [&](Vec3 p) {
        double px = 0, py = 0;
        v.cam.project(p, &px, &py);
        return QPointF(px / kSuper, py / kSuper);
    };
    const double x0 = v.neck.viewStartX(), x1 = v.neck.viewEndX();
    // How much taller than wide a round thing on the board shows.
    const Vec3 middle{0.5 * (std::max(x0, 0.0) + x1), 0, v.neck.fretCrown()};
    const QPointF o = at(middle), across = at(middle + Vec3{0, 1, 0}), along = at(middle + Vec3{1, 0, 0});
    lines << QStringLiteral("aspect %1").arg(std::abs(across.y() - o.y()) / std::abs(along.x() - o.x()), 0, 'f', 3);
    for (const StringPath& s : strings) {
        // The string's own path, cut to the stretch in view and sampled
        // closely enough that its bend at a fret stays where it is.
        std::vector<QPointF> points;
        const double from = std::max(x0, s.pts.front().x), to = std::min(x1, s.pts.back().x);
        for (int i = 0; i <= 24; ++i) {
            const double x = mix(from, to, i / 24.0);
            size_t k = 0;
            while (k + 2 < s.pts.size() && s.pts[k + 1].x < x)
                ++k;
            const Vec3 a = s.pts[k], b = s.pts[k + 1];
            points.push_back(at(lerp(a, b, b.x > a.x ? clamp01((x - a.x) / (b.x - a.x)) : 0.0)));
        }
        lines << QStringLiteral("string %1").arg(s.course) + layoutPoints(points);
    }
    for (int n = 0; v.neck.fretX(n) <= x1; ++n) {
        const double x = v.neck.fretX(n);
        if (x < x0)
            continue;
        const double z = n == 0 ? v.neck.nutTop() : v.neck.fretCrown();
        lines << QStringLiteral("fret %1").arg(n)
                     + layoutPoints({at({x, v.neck.trebleEdge(x), z}), at({x, v.neck.bassEdge(x), z})});
    }
    for (const Placement& p : planFingers(frets))
        if (p.barre)
            lines << QStringLiteral("barre %1 %2").arg(p.fret).arg(p.course);
    return lines;
}

void FrettedScene::drawStrings(const View& v, Canvas& canvas, const std::vector<StringPath>& strings,
                               const ShadowMap& shadows) const
{
    // Nearest piece of each string per pixel, so its joints are not drawn
    // twice; the piece is found again for the pixels it wins.
    std::vector<double> bestGap(canvas.colour.size(), kInf);
    // Left uninitialised: only the pixels a string touches are ever read.
    std::unique_ptr<unsigned char[]> bestPiece(new unsigned char[canvas.colour.size()]);
    std::vector<size_t> touched;
    for (const StringPath& s : strings) {
        for (size_t i : touched)
            bestGap[i] = kInf;
        touched.clear();
        for (size_t k = 0; k + 1 < s.pts.size(); ++k) {
            const Vec3 a = s.pts[k], b = s.pts[k + 1];
            double ax, ay, bx, by, da, db;
            if (!v.cam.project(a, &ax, &ay, &da) || !v.cam.project(b, &bx, &by, &db))
                continue;
            // The piece is a straight line in the picture, nearly level:
            // each column looks only at the rows the line and its thickness
            // cross there.
            const double thick = 3.0 + s.radius * v.cam.focal * std::max(1.0, v.cam.squeeze) / std::min(da, db);
            const int x0 = std::max(0, int(std::min(ax, bx) - thick)), x1 = std::min(kSize - 1, int(std::max(ax, bx) + thick));
            const double run = bx - ax, slope = std::abs(run) > 1e-6 ? (by - ay) / run : 0.0;
            for (int x = x0; x <= x1; ++x) {
                int y0 = int(std::min(ay, by) - thick), y1 = int(std::max(ay, by) + thick);
                if (std::abs(run) > 1.0) {
                    const double u = clamp01((x + 0.5 - ax) / run);
                    const double yc = ay + (by - ay) * u;
                    const double reach = thick + std::abs(slope) * 1.5;
                    y0 = std::max(y0, int(yc - reach));
                    y1 = std::min(y1, int(yc + reach));
                }
                y0 = std::max(y0, 0);
                y1 = std::min(y1, kSize - 1);
                for (int y = y0; y <= y1; ++y) {
                    const size_t i = size_t(y) * size_t(kSize) + size_t(x);
                    const Vec3& d = v.rays[i];
                    double t, sp, gap;
                    closest(v.cam.eye, d, a, b, &t, &sp, &gap);
                    if (gap >= bestGap[i])
                        continue;
                    const double eps = v.cam.footprint(t * dot(d, v.cam.forward));
                    const double radius = std::max(s.radius, 0.9 * eps);
                    if (radius - gap + 0.5 * eps <= 0)
                        continue;
                    if (bestGap[i] == kInf)
                        touched.push_back(i);
                    bestGap[i] = gap;
                    bestPiece[i] = static_cast<unsigned char>(k);
                }
            }
        }
        for (size_t i : touched) {
            const Vec3& d = v.rays[i];
            const Vec3 a = s.pts[bestPiece[i]], b = s.pts[bestPiece[i] + 1u];
            double t, sp, gap;
            closest(v.cam.eye, d, a, b, &t, &sp, &gap);
            const double depth = t * dot(d, v.cam.forward);
            if (depth >= canvas.depth[i] + 0.05)
                continue;
            // The string's round surface as this pixel sees it.
            const double eps = v.cam.footprint(depth);
            const double radius = std::max(s.radius, 0.9 * eps);
            const struct {
                double t, coverage;
                Vec3 axisPoint, axisDir;
            } sm = {t, clamp01((radius - gap) / eps + 0.5), a + (b - a) * sp, normalized(b - a)};
            const Vec3 side = normalized(cross(sm.axisDir, d));
            const Vec3 hitPoint = v.cam.eye + d * sm.t;
            const double across = std::max(-1.0, std::min(1.0, dot(hitPoint - sm.axisPoint, side) / radius));
            Vec3 facing = d * -1.0;
            facing = normalized(facing - sm.axisDir * dot(facing, sm.axisDir));
            const Vec3 n = normalized(side * across + facing * std::sqrt(1 - across * across));
            double direct, sky;
            shadows.lookup(sm.axisPoint, &direct, &sky);
            const double pool = 0.75 + 0.35 * std::exp(-std::pow((sm.axisPoint.x - 120) / 180.0, 2));
            Rgb c;
            const Rgb base = stringBase(s.material);
            const Vec3 view = d * -1.0;
            const Vec3 r = n * (2 * dot(n, view)) - view;
            const double diffuse = std::max(0.0, dot(n, kLight));
            if (s.material == Material::Nylon) {
                const double spec = std::pow(std::max(0.0, dot(normalized(kLight + view), n)), 30) * 0.5;
                c = base * (0.35 + 0.75 * diffuse * direct) + Rgb{1, 1, 1} * (spec * direct);
            } else {
                // Polished wire mirrors the room: a bright line along its lit side.
                const bool wound = s.material == Material::WoundSteel || s.material == Material::WoundNylon;
                const double env = 0.25 + 0.45 * smoothstep(-0.3, 0.9, r.z)
                                   + (wound ? 0.6 : 1.2) * smoothstep(0.55, 0.97, dot(r, kLight)) * direct;
                const double spec = std::pow(std::max(0.0, dot(normalized(kLight + view), n)), wound ? 24 : 60)
                                    * (wound ? 0.7 : 1.6) * direct;
                c = base * ((0.12 + 0.3 * diffuse * direct + env) * pool) + Rgb{1, 0.98, 0.95} * (spec * pool);
            }
            canvas.colour[i] = mixRgb(canvas.colour[i], c * (0.55 + 0.45 * sky), sm.coverage);
            if (sm.coverage > 0.5)
                canvas.depth[i] = depth;
        }
    }
}

std::vector<QRectF> FrettedScene::markStrings(const View& v, QImage& img, const std::vector<int>& frets,
                                              QStringList* layout) const
{
    // Beside each string's nut, as the chord diagram marks them: a ring on
    // a string that rings open, a cross on one not played. A finger that
    // lies across an open string on its way to its own then reads as
    // arched over it, not as a barre holding it. With the nut out of view
    // the marks go on the strings at the picture's near edge, in the part
    // of a fret space that no chord of the window uses.
    std::vector<QRectF> tiles;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int first = v.neck.spec().firstFret;
    for (int c = 0; c < v.neck.courses(); ++c) {
        double x = v.neck.isShort(c) ? v.neck.startX(c) - 7.0 : -v.neck.nutThickness() - 3.5;
        double z = v.neck.nutTop();
        // A short string's own nut may be in view when the nut is not.
        if (first > 0 && !(v.neck.isShort(c) && x > v.neck.viewStartX())) {
            x = v.neck.fretX(first) - 0.12 * (v.neck.fretX(first) - v.neck.fretX(first - 1));
            z = v.neck.restZ(c, x);
        }
        double px = 0, py = 0;
        if (!v.cam.project({x, v.neck.courseY(c, std::max(x, 0.0)), z}, &px, &py))
            continue;
        // Large enough to read at the size the page shows the photograph,
        // on a dark tile that parts it from the nut and strings behind it,
        // and wholly inside the picture: a short string's nut may lie at
        // its edge. Marks on neighbouring strings keep apart.
        double gap = kPhotoSize;
        for (int n : {c - 1, c + 1}) {
            double nx = 0, ny = 0;
            if (n >= 0 && n < v.neck.courses() && v.cam.project({x, v.neck.courseY(n, std::max(x, 0.0)), z}, &nx, &ny))
                gap = std::min(gap, std::abs(ny - py) / kSuper);
        }
        const double tile = std::min(6.5 * kPhotoSize / kShownSize, 0.48 * gap), a = 0.75 * tile;
        // The tile is wider than tall: along the string there is room.
        const double wide = 1.3 * tile;
        const double cx = std::clamp(px / kSuper, wide + 1, kPhotoSize - wide - 1);
        const double cy = std::clamp(py / kSuper, tile + 1, kPhotoSize - tile - 1);
        if (layout)
            *layout << QStringLiteral("mark %1 %2 %3 %4").arg(c).arg(cx, 0, 'f', 1).arg(cy, 0, 'f', 1).arg(a, 0, 'f', 1);
        const int value = frets[size_t(c)];
        if (value > 0)
            continue;
        const QPointF centre(cx, cy);
        tiles.push_back(QRectF(cx - wide, cy - tile, 2 * wide, 2 * tile));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 12, 10));
        p.drawRoundedRect(tiles.back(), 0.3 * tile, 0.3 * tile);
        p.setBrush(Qt::NoBrush);
        const double stroke = 2.3 * kPhotoSize / kShownSize;
        p.setPen(QPen(QColor(255, 250, 240), stroke, Qt::SolidLine, Qt::RoundCap));
        if (value == 0) {
            // The ring as wide as the cross, its hole open enough to tell
            // from the cross's crossing at the size shown.
            p.setPen(QPen(QColor(255, 250, 240), 0.8 * stroke));
            const double r = a - 0.4 * stroke;
            p.drawEllipse(centre, r, r);
            continue;
        }
        QPainterPath cross;
        cross.moveTo(centre + QPointF(-a, -a));
        cross.lineTo(centre + QPointF(a, a));
        cross.moveTo(centre + QPointF(-a, a));
        cross.lineTo(centre + QPointF(a, -a));
        p.drawPath(cross);
    }
    return tiles;
}

void FrettedScene::numberFirstFret(const View& v, QImage& img, const std::vector<QRectF>& marks) const
{
    // The number of the first whole fret space in view, under it beside
    // the neck's bass edge, as the chord diagram numbers its fret spaces:
    // the fret a finger in that space holds. Without it a shape and the
    // same shape two frets higher look alike but for the inlays, which mark
    // only every second or third fret; with the nut in view it still says
    // where the frets start when the fingers hide the nut.
    const int first = v.neck.spec().firstFret;
    const int fret = first + 1;
    const double x0 = v.neck.fretX(first), x1 = v.neck.fretX(fret);
    double left = 0, right = 0, edge = 0, edgeRight = 0;
    if (!v.cam.project({x0, v.neck.bassEdge(x0), 0}, &left, &edge)
        || !v.cam.project({x1, v.neck.bassEdge(x1), 0}, &right, &edgeRight))
        return;
    left /= kSuper;
    right /= kSuper;
    edge = std::max(edge, edgeRight) / kSuper;
    QPainterPath number;
    number.addText(0, 0, fretNumberFont(), QString::number(fret));
    const QRectF ink = number.boundingRect();
    // Digits some 15 pixels tall at the size shown: smaller, a 6 and an 8
    // run together.
    const double height = 15.5 * kPhotoSize / kShownSize, k = height / ink.height();
    const double pad = 0.2 * height;
    QRectF tile(0, 0, k * ink.width() + 2 * pad, height + 2 * pad);
    tile.moveCenter(QPointF(0.5 * (left + right), 0));
    tile.moveTop(std::min(edge + 0.01 * kPhotoSize, kPhotoSize - 2.0 - tile.height()));
    // Clear of the strings' marks (a short string's may stand below the
    // neck's edge), within its fret space and the picture.
    auto clear = [&](const QRectF& r) {
        for (const QRectF& m : marks)
            if (r.adjusted(-3, -3, 3, 3).intersects(m))
                return false;
        return r.left() >= 2 && r.right() <= kPhotoSize - 2;
    };
    for (double shift = 0; !clear(tile) && shift < right - left; shift += 2) {
        for (double dx : {-shift, shift})
            if (clear(tile.translated(dx, 0)) && std::abs(tile.center().x() + dx - 0.5 * (left + right)) < 0.5 * (right - left)) {
                tile.translate(dx, 0);
                break;
            }
    }
    tile.moveLeft(std::clamp(tile.left(), 2.0, kPhotoSize - 2.0 - tile.width()));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 12, 10));
    p.drawRoundedRect(tile, 0.2 * tile.height(), 0.2 * tile.height());
    p.translate(tile.left() + pad - k * ink.left(), tile.top() + pad - k * ink.top());
    p.scale(k, k);
    p.setBrush(QColor(255, 250, 240));
    p.drawPath(number);
}

} // namespace

std::unique_ptr<Scene> makeScene(const InstrumentProfile& profile, QString* error)
{
    if (profile.scene == SceneKind::FrettedNeck) {
        if (QFontInfo(fretNumberFont()).family() != QLatin1String(kNumberFamily)) {
            *error = QStringLiteral("the fret numbers are drawn in %1 Bold (Debian package fonts-dejavu-core), "
                                    "which is not installed")
                         .arg(kNumberFamily);
            return nullptr;
        }
        return std::make_unique<FrettedScene>(profile);
    }
    if (profile.scene == SceneKind::Keyboard)
        return makeKeyboardScene(profile);
    *error = QStringLiteral("no scene is drawn for the %1").arg(profile.id);
    return nullptr;
}

} // namespace photo
