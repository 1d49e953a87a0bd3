// The neck seen from the player's side: the eye above the bass edge, beyond
// the frets in view, looking along the neck towards the headstock. The
// picture is drawn at twice its size and reduced, which smooths every edge.

#include "Hand.h"
#include "Neck.h"
#include "Render.h"
#include "Scene.h"

#include <QPainter>
#include <QPainterPath>

#include <limits>

namespace photo {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- camera

Camera fitCamera(const Neck& neck)
{
    const double x0 = neck.viewStartX(), x1 = neck.viewEndX();
    const Vec3 target{0.5 * (x0 + x1), 0, 0};
    // From above the bass edge and beyond the frets in view, as the
    // player's eye; far enough back that the frets keep even spacing.
    const Vec3 towardsEye = normalized({0.6, neck.spec().eyeSide, 0.76});
    Camera cam = Camera::looking(target + towardsEye * (3.0 * (x1 - x0)), target, 1.0, kSize);
    cam.cx = cam.cy = 0;
    cam.squeeze = neck.spec().squeeze;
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
    // ... with the neck a little below the middle, the hand above it.
    double px = 0, py = 0;
    cam.project({0.5 * (x0 + x1), 0.5 * (neck.trebleEdge(x1) + neck.bassEdge(x1)), 0}, &px, &py);
    // The taller the squeeze makes the neck, the lower it goes, leaving
    // the hand its room above.
    cam.cy = kSize * (0.64 + 0.08 * (cam.squeeze - 1.5)) - py;
    return cam;
}

// ---------------------------------------------------------------- strings

struct StringPath {
    std::vector<Vec3> pts;
    double radius;
    Material material;
};

// Each string from where it leaves its nut (or the tuner posts beyond the
// nut) to beyond the picture, held down to the fret where a finger presses.
std::vector<StringPath> layStrings(const Neck& neck, const HandPose& pose)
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
            path.radius = r;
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
    return 0.5 + 0.24 * std::max(0.0, -5.0 - p.x) + 0.10 * std::max(0.0, -28.0 - p.z)
           + 0.08 * std::max(0.0, p.x - lastX);
}

class FrettedScene : public Scene
{
public:
    explicit FrettedScene(const InstrumentProfile& profile)
        : m_neck(profile.fretted)
        , m_cam(fitCamera(m_neck))
        , m_static(renderNeck(m_neck, m_cam))
    {
        m_lastX = m_neck.viewEndX();
        m_rays.reserve(size_t(kSize) * size_t(kSize));
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                m_rays.push_back(m_cam.ray(x + 0.5, y + 0.5));
    }

    QImage render(const std::vector<int>& frets) const override;

private:
    void drawStrings(Canvas& canvas, std::vector<float>& blur, const std::vector<StringPath>& strings,
                     const ShadowMap& shadows) const;
    void markUnplayed(QImage& img, const std::vector<int>& frets) const;

    Neck m_neck;
    Camera m_cam;
    StaticScene m_static;
    double m_lastX = 0;
    std::vector<Vec3> m_rays;  // through each pixel's centre
};

QImage FrettedScene::render(const std::vector<int>& frets) const
{
    const HandPose pose = poseHand(frets, m_neck);
    Canvas canvas = m_static.canvas;

    ShadowMap shadows(m_neck.viewStartX() - 40, m_neck.viewEndX() + 40, m_neck.trebleEdge(0) - 50,
                      m_neck.bassEdge(m_neck.viewEndX()) + 50);
    for (const Limb& limb : pose.limbs)
        shadows.addLimb(limb);
    const std::vector<StringPath> strings = layStrings(m_neck, pose);

    // Shadows on the wood, frets and nut: the hand's, then each string's thin line.
    for (size_t i = 0; i < canvas.colour.size(); ++i) {
        if (!m_static.receives[i])
            continue;
        const Vec3 p = m_static.surface[i];
        double direct, sky;
        shadows.lookup(p, &direct, &sky);
        for (const StringPath& s : strings) {
            for (size_t k = 0; k + 1 < s.pts.size(); ++k) {
                const Vec3 a = s.pts[k], b = s.pts[k + 1];
                if ((p.x < std::min(a.x, b.x) - 6) || (p.x > std::max(a.x, b.x) + 6))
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

    std::vector<float> blur(canvas.colour.size());
    for (size_t i = 0; i < blur.size(); ++i)
        blur[i] = float(canvas.depth[i] == kInf ? 8.0 : blurAt(m_static.surface[i], m_lastX));
    drawStrings(canvas, blur, strings, shadows);
    drawLimbs(canvas, blur, pose.limbs, m_cam, m_rays, [this](Vec3 p) { return blurAt(p, m_lastX); });
    defocus(canvas, blur);
    Canvas small = halved(canvas);
    finishGrade(small);
    QImage img = toImage(small);
    markUnplayed(img, frets);
    return img;
}

void FrettedScene::drawStrings(Canvas& canvas, std::vector<float>& blur, const std::vector<StringPath>& strings,
                               const ShadowMap& shadows) const
{
    // Nearest piece of each string per pixel, so its joints are not drawn twice.
    struct Sample {
        double t, coverage;
        double px, py, pz;  // nearest point on the string's axis
        double dx, dy, dz;  // the axis's direction
    };
    std::vector<double> bestGap(canvas.colour.size(), kInf);
    // Left uninitialised: only the pixels a string touches are ever read.
    std::unique_ptr<Sample[]> samples(new Sample[canvas.colour.size()]);
    std::vector<size_t> touched;
    for (const StringPath& s : strings) {
        for (size_t i : touched)
            bestGap[i] = kInf;
        touched.clear();
        for (size_t k = 0; k + 1 < s.pts.size(); ++k) {
            const Vec3 a = s.pts[k], b = s.pts[k + 1];
            double ax, ay, bx, by;
            if (!m_cam.project(a, &ax, &ay) || !m_cam.project(b, &bx, &by))
                continue;
            const int x0 = std::max(0, int(std::min(ax, bx)) - 4), x1 = std::min(kSize - 1, int(std::max(ax, bx)) + 4);
            const int y0 = std::max(0, int(std::min(ay, by)) - 4), y1 = std::min(kSize - 1, int(std::max(ay, by)) + 4);
            const Vec3 dir = normalized(b - a);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const size_t i = size_t(y) * size_t(kSize) + size_t(x);
                    const Vec3& d = m_rays[i];
                    double t, sp, gap;
                    closest(m_cam.eye, d, a, b, &t, &sp, &gap);
                    const double eps = m_cam.footprint(t * dot(d, m_cam.forward));
                    const double radius = std::max(s.radius, 0.9 * eps);
                    const double coverage = clamp01((radius - gap) / eps + 0.5);
                    if (coverage <= 0)
                        continue;
                    if (gap >= bestGap[i])
                        continue;
                    if (bestGap[i] == kInf)
                        touched.push_back(i);
                    bestGap[i] = gap;
                    const Vec3 q = a + (b - a) * sp;
                    samples[i] = {t, coverage, q.x, q.y, q.z, dir.x, dir.y, dir.z};
                }
        }
        for (size_t i : touched) {
            struct {
                double t, coverage;
                Vec3 axisPoint, axisDir;
            } sm = {samples[i].t, samples[i].coverage, {samples[i].px, samples[i].py, samples[i].pz},
                    {samples[i].dx, samples[i].dy, samples[i].dz}};
            const Vec3& d = m_rays[i];
            const double depth = sm.t * dot(d, m_cam.forward);
            if (depth >= canvas.depth[i] + 0.05)
                continue;
            // The string's round surface as this pixel sees it.
            const double eps = m_cam.footprint(depth);
            const double radius = std::max(s.radius, 0.9 * eps);
            const Vec3 side = normalized(cross(sm.axisDir, d));
            const Vec3 hitPoint = m_cam.eye + d * sm.t;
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
            if (sm.coverage > 0.5) {
                canvas.depth[i] = depth;
                blur[i] = float(blurAt(sm.axisPoint, m_lastX));
            }
        }
    }
}

void FrettedScene::markUnplayed(QImage& img, const std::vector<int>& frets) const
{
    // A cross beside the string's nut, as the chord diagram marks it. With
    // the nut out of view it goes on the string at the picture's near edge,
    // in the part of a fret space that no chord of the window uses.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int first = m_neck.spec().firstFret;
    for (int c = 0; c < m_neck.courses(); ++c) {
        if (frets[size_t(c)] >= 0)
            continue;
        double x = m_neck.isShort(c) ? m_neck.startX(c) - 7.0 : -m_neck.nutThickness() - 3.5;
        double z = m_neck.nutTop();
        if (first > 0) {
            x = m_neck.fretX(first) - 0.12 * (m_neck.fretX(first) - m_neck.fretX(first - 1));
            z = m_neck.restZ(c, x);
        }
        double px = 0, py = 0;
        if (!m_cam.project({x, m_neck.courseY(c, std::max(x, 0.0)), z}, &px, &py))
            continue;
        const QPointF centre(px / kSuper, py / kSuper);
        const double a = 3.2;
        QPainterPath cross;
        cross.moveTo(centre + QPointF(-a, -a));
        cross.lineTo(centre + QPointF(a, a));
        cross.moveTo(centre + QPointF(-a, a));
        cross.lineTo(centre + QPointF(a, -a));
        p.setPen(QPen(QColor(20, 12, 10, 200), 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(cross);
        p.setPen(QPen(QColor(255, 250, 240), 1.7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(cross);
    }
}

} // namespace

std::unique_ptr<Scene> makeScene(const InstrumentProfile& profile, QString* error)
{
    if (profile.scene == SceneKind::FrettedNeck)
        return std::make_unique<FrettedScene>(profile);
    if (profile.scene == SceneKind::Keyboard)
        return makeKeyboardScene(profile);
    *error = QStringLiteral("no scene is drawn for the %1").arg(profile.id);
    return nullptr;
}

} // namespace photo
