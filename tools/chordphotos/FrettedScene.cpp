// The neck seen from the player's side: the eye above the bass edge, beyond
// the frets in view, looking along the neck towards the headstock. The
// picture is drawn at twice its size and reduced, which smooths every edge.

#include "Hand.h"
#include "Neck.h"
#include "Scene.h"

#include <QPainter>
#include <QPainterPath>

#include <limits>

namespace photo {

namespace {

constexpr int kSuper = 2;
constexpr int kSize = kPhotoSize * kSuper;
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- camera

Camera fitCamera(const Neck& neck)
{
    const double x0 = neck.viewStartX(), x1 = neck.viewEndX();
    const Vec3 target{0.5 * (x0 + x1), 0, 0};
    // From above the bass edge and beyond the frets in view, as the
    // player's eye; far enough back that the frets keep even spacing.
    const Vec3 towardsEye = normalized({0.6, 0.25, 0.76});
    Camera cam = Camera::looking(target + towardsEye * (3.0 * (x1 - x0)), target, 1.0, kSize);
    cam.cx = cam.cy = 0;
    // A neck is long and narrow; an anamorphic squeeze gives the strings
    // and fingers more of the square picture's height.
    cam.squeeze = 1.5;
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
    cam.cy = kSize * 0.64 - py;
    return cam;
}

// ---------------------------------------------------------------- shadows

// How much of the light reaches points of the fingerboard's plane: the hand
// casts soft shadows that widen with its height, and darkens the wood right
// under a pressing fingertip.
class ShadowMap
{
public:
    ShadowMap(double x0, double x1, double y0, double y1)
        : m_x0(x0), m_y0(y0)
        , m_w(int((x1 - x0) / kCell) + 1), m_h(int((y1 - y0) / kCell) + 1)
        , m_occlusion(size_t(m_w) * size_t(m_h), 0.0), m_ambient(size_t(m_w) * size_t(m_h), 0.0)
    {
    }

    void addLimb(const Limb& limb)
    {
        for (size_t i = 0; i < limb.centre.size(); i += 2) {
            const Vec3 c = limb.centre[i];
            const double r = limb.radius[i];
            if (c.z + r < 0)
                continue;
            const double height = std::max(c.z, 0.0);
            const Vec3 foot = c - kLight * (height / kLight.z);
            const double reach = (r + 1.0 + 0.12 * height) / kLight.z + 4.0;
            const int ix0 = std::max(0, int((foot.x - reach - m_x0) / kCell));
            const int ix1 = std::min(m_w - 1, int((foot.x + reach - m_x0) / kCell) + 1);
            const int iy0 = std::max(0, int((foot.y - reach - m_y0) / kCell));
            const int iy1 = std::min(m_h - 1, int((foot.y + reach - m_y0) / kCell) + 1);
            for (int iy = iy0; iy <= iy1; ++iy)
                for (int ix = ix0; ix <= ix1; ++ix) {
                    const Vec3 q{m_x0 + ix * kCell, m_y0 + iy * kCell, 0};
                    const Vec3 toC = c - q;
                    const double along = dot(toC, kLight);
                    const size_t k = size_t(iy) * size_t(m_w) + size_t(ix);
                    if (along > 0) {
                        const double miss = length(toC - kLight * along);
                        const double penumbra = 0.6 + 0.10 * along;
                        m_occlusion[k] = std::max(m_occlusion[k], smoothstep(r + penumbra, r - penumbra, miss));
                    }
                    // Skylight blocked by a fingertip close above the wood.
                    const double d2 = dot(toC, toC);
                    if (c.z > 0 && d2 < 9 * r * r)
                        m_ambient[k] += r * r * c.z / (d2 * std::sqrt(d2)) * 0.5;
                }
        }
    }

    // Fraction of the direct light reaching a point, and of the sky's light.
    void lookup(Vec3 p, double* direct, double* sky) const
    {
        const Vec3 q = p - kLight * (p.z / kLight.z);
        const double fx = (q.x - m_x0) / kCell, fy = (q.y - m_y0) / kCell;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        if (ix < 0 || iy < 0 || ix + 1 >= m_w || iy + 1 >= m_h) {
            *direct = *sky = 1;
            return;
        }
        const double tx = fx - ix, ty = fy - iy;
        auto at = [&](const std::vector<double>& v, int x, int y) { return v[size_t(y) * size_t(m_w) + size_t(x)]; };
        auto bil = [&](const std::vector<double>& v) {
            return mix(mix(at(v, ix, iy), at(v, ix + 1, iy), tx), mix(at(v, ix, iy + 1), at(v, ix + 1, iy + 1), tx), ty);
        };
        *direct = 1.0 - bil(m_occlusion);
        *sky = 1.0 - std::min(0.75, bil(m_ambient));
    }

private:
    static constexpr double kCell = 0.5;
    double m_x0, m_y0;
    int m_w, m_h;
    std::vector<double> m_occlusion, m_ambient;
};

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

// ---------------------------------------------------------------- the hand's own shadows

// The hand seen from the light: for each point of a grid across the light's
// direction, how far towards the light the nearest surface reaches and which
// limb it belongs to. A point of skin lies in the shadow of another limb
// when something of that limb reaches further towards the light above it.
class LightMap
{
public:
    explicit LightMap(const HandPose& pose)
    {
        m_u = normalized(cross(kLight, Vec3{0, 0, 1}));
        if (length(m_u) < 0.5)
            m_u = {1, 0, 0};
        m_v = cross(kLight, m_u);
        double lo[2] = {kInf, kInf}, hi[2] = {-kInf, -kInf};
        for (const Limb& limb : pose.limbs)
            for (size_t s = 0; s < limb.centre.size(); ++s) {
                const double a = dot(limb.centre[s], m_u), b = dot(limb.centre[s], m_v), r = limb.radius[s];
                lo[0] = std::min(lo[0], a - r);
                lo[1] = std::min(lo[1], b - r);
                hi[0] = std::max(hi[0], a + r);
                hi[1] = std::max(hi[1], b + r);
            }
        m_a0 = lo[0] - 4;
        m_b0 = lo[1] - 4;
        m_w = int((hi[0] - lo[0] + 8) / kCell) + 1;
        m_h = int((hi[1] - lo[1] + 8) / kCell) + 1;
        m_height.assign(size_t(m_w) * size_t(m_h), -kInf);
        m_limb.assign(m_height.size(), -1);
        for (size_t l = 0; l < pose.limbs.size(); ++l) {
            const Limb& limb = pose.limbs[l];
            for (size_t s = 0; s < limb.centre.size(); s += 2) {
                const Vec3 c = limb.centre[s];
                const double r = limb.radius[s];
                const double a = dot(c, m_u), b = dot(c, m_v), top = dot(c, kLight);
                const int i0 = std::max(0, int((a - r - m_a0) / kCell)), i1 = std::min(m_w - 1, int((a + r - m_a0) / kCell) + 1);
                const int j0 = std::max(0, int((b - r - m_b0) / kCell)), j1 = std::min(m_h - 1, int((b + r - m_b0) / kCell) + 1);
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i) {
                        const double da = m_a0 + i * kCell - a, db = m_b0 + j * kCell - b;
                        const double rho2 = da * da + db * db;
                        if (rho2 > r * r)
                            continue;
                        const double h = top + std::sqrt(r * r - rho2);
                        const size_t k = size_t(j) * size_t(m_w) + size_t(i);
                        if (h > m_height[k]) {
                            m_height[k] = h;
                            m_limb[k] = int(l);
                        }
                    }
            }
        }
    }

    // Share of the light reaching a point of limb `self`, softened over a
    // few millimetres as a window's light would be.
    double visibility(Vec3 p, int self) const
    {
        const double a = dot(p, m_u), b = dot(p, m_v), h = dot(p, kLight);
        int lit = 0, all = 0;
        for (int dj = -2; dj <= 2; ++dj)
            for (int di = -2; di <= 2; ++di) {
                ++all;
                const int i = int((a + di * 0.9 - m_a0) / kCell), j = int((b + dj * 0.9 - m_b0) / kCell);
                if (i < 0 || j < 0 || i >= m_w || j >= m_h) {
                    ++lit;
                    continue;
                }
                const size_t k = size_t(j) * size_t(m_w) + size_t(i);
                if (m_limb[k] == self || m_height[k] <= h + 1.0)
                    ++lit;
            }
        return lit / double(all);
    }

private:
    static constexpr double kCell = 0.5;
    Vec3 m_u, m_v;
    double m_a0 = 0, m_b0 = 0;
    int m_w = 0, m_h = 0;
    std::vector<double> m_height;
    std::vector<int> m_limb;
};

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
    void drawLimbs(Canvas& canvas, std::vector<float>& blur, const HandPose& pose) const;
    void defocus(Canvas& canvas, const std::vector<float>& blur) const;
    void finish(Canvas& small) const;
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
    drawLimbs(canvas, blur, pose);
    defocus(canvas, blur);
    Canvas small = halved(canvas);
    finish(small);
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

// Skin lit by the one light: light wraps round the edges of a finger, the
// edges and knuckles are redder, joints crease, nails shine.
Rgb shadeSkin(const Limb& limb, size_t i, Vec3 p, Vec3 n, Vec3 view, double lit)
{
    Rgb c = rgb8(226, 176, 148);
    const double facing = std::max(0.0, dot(n, view));
    c = mixRgb(c, rgb8(204, 120, 100), 0.45 * std::pow(1 - facing, 2));
    c = c * (0.93 + 0.12 * fbm(p.x * 0.35, p.y * 0.35 + p.z * 0.35, 91, 3));
    double specK = 0.10, specExp = 22;
    if (limb.finger) {
        const double arc = limb.arc[i];
        const Vec3 dorsal = limb.dorsal[i];
        const double back = dot(n, dorsal);
        c = mixRgb(c, rgb8(218, 134, 120), 0.28 * smoothstep(12.0, 1.0, arc));
        for (size_t j = 0; j < limb.joints.size(); ++j) {
            const double jx = limb.joints[j];
            c = mixRgb(c, rgb8(210, 132, 114), 0.22 * std::exp(-std::pow((arc - jx) / 4.0, 2)) * std::max(0.0, back));
            for (double off : {-1.3, 0.0, 1.3})
                c = c * (1.0 - 0.16 * std::exp(-std::pow((arc - jx - off) / 0.45, 2)) * std::max(0.0, back));
        }
        if (arc >= limb.nailStart - 3.0 && arc <= limb.nailEnd && back > 0.3) {
            // Pink over the nail bed, a pale free edge at the tip, a darker
            // fold of skin where the nail starts.
            const double inside = smoothstep(0.3, 0.5, back) * smoothstep(limb.nailEnd, limb.nailEnd - 1.2, arc);
            Rgb nail = mixRgb(rgb8(250, 244, 234), rgb8(236, 184, 176), smoothstep(limb.nailStart, limb.nailStart + 2.5, arc));
            nail = nail * (1.0 - 0.25 * smoothstep(limb.nailEnd - 2.5, limb.nailEnd - 0.5, arc));
            c = mixRgb(c, nail, inside);
            specK = mix(specK, 0.6, inside);
            specExp = mix(specExp, 60, inside);
        }
    }
    const double wrap = std::max(0.0, (dot(n, kLight) + 0.35) / 1.35);
    const double spec = std::pow(std::max(0.0, dot(normalized(kLight + view), n)), specExp) * specK;
    // Deep under the neck the hand is in the neck's own shade.
    const double under = 0.55 + 0.45 * smoothstep(-45, -5, p.z);
    const double ambient = (0.26 + 0.10 * n.z) * under;
    // The hand is the subject: exposed brightly against the dark wood.
    return c * ((ambient + 0.95 * wrap * lit * under) * 1.55) + Rgb{1, 0.97, 0.94} * (spec * lit);
}

void FrettedScene::drawLimbs(Canvas& canvas, std::vector<float>& blur, const HandPose& pose) const
{
    // Nearest sphere per pixel, in front of whatever is there already.
    std::vector<int> limbOf(canvas.colour.size(), -1);
    std::vector<int> sphereOf(canvas.colour.size(), -1);
    std::vector<double> tOf(canvas.colour.size(), kInf);
    for (size_t l = 0; l < pose.limbs.size(); ++l) {
        const Limb& limb = pose.limbs[l];
        for (size_t s = 0; s < limb.centre.size(); ++s) {
            const Vec3 c = limb.centre[s];
            const double r = limb.radius[s];
            double cx, cy, depth;
            if (!m_cam.project(c, &cx, &cy, &depth) || depth <= r)
                continue;
            const double pr = r * m_cam.focal / (depth - r) * 1.08 + 1.0, prv = pr * m_cam.squeeze;
            const int x0 = std::max(0, int(cx - pr)), x1 = std::min(kSize - 1, int(cx + pr));
            const int y0 = std::max(0, int(cy - prv)), y1 = std::min(kSize - 1, int(cy + prv));
            // The ray-sphere test with everything that does not depend on
            // the pixel worked out once.
            const Vec3 oc = m_cam.eye - c;
            const double cc = dot(oc, oc) - r * r;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const size_t i = size_t(y) * size_t(kSize) + size_t(x);
                    const Vec3& d = m_rays[i];
                    const double b = dot(oc, d), h = b * b - cc;
                    if (h < 0)
                        continue;
                    const double t = -b - std::sqrt(h);
                    if (t <= 0)
                        continue;
                    const double dd = t * dot(d, m_cam.forward);
                    if (dd < canvas.depth[i] && t < tOf[i]) {
                        tOf[i] = t;
                        limbOf[i] = int(l);
                        sphereOf[i] = int(s);
                    }
                }
        }
    }
    const LightMap light(pose);
    for (size_t i = 0; i < canvas.colour.size(); ++i) {
        if (limbOf[i] < 0)
            continue;
        const Limb& limb = pose.limbs[size_t(limbOf[i])];
        const size_t s = size_t(sphereOf[i]);
        const Vec3& d = m_rays[i];
        const Vec3 p = m_cam.eye + d * tOf[i];
        // Normals from the limb's axis rather than the sphere's own centre,
        // so the chain of spheres shades as one smooth surface; its two
        // ends stay round.
        const size_t last = limb.centre.size() - 1;
        const Vec3 axis = normalized(limb.centre[std::min(s + 1, last)] - limb.centre[s == 0 ? 0 : s - 1]);
        double along = dot(p - limb.centre[s], axis);
        if ((s == 0 && along < 0) || (s == last && along > 0))
            along = 0;
        const Vec3 n = normalized(p - (limb.centre[s] + axis * along));
        // Soft shadows of the other limbs.
        const double lit = light.visibility(p + n * 0.5, limbOf[i]);
        canvas.colour[i] = shadeSkin(limb, s, p, n, d * -1.0, lit);
        canvas.depth[i] = tOf[i] * dot(d, m_cam.forward);
        blur[i] = float(blurAt(p, m_lastX));
    }
}

void FrettedScene::defocus(Canvas& canvas, const std::vector<float>& blur) const
{
    // The picture at increasing blur radii (0, 1, 2, 4, 8 pixels); the wide
    // ones are worked out at half size, where they cost a quarter.
    const int half = kSize / 2;
    std::vector<Rgb> small(size_t(half) * size_t(half));
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            auto at = [&](int xx, int yy) { return canvas.colour[size_t(yy) * size_t(kSize) + size_t(xx)]; };
            small[size_t(y) * size_t(half) + size_t(x)]
                = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) * 0.25;
        }
    std::vector<Rgb> sharp1 = canvas.colour;
    blurColours(sharp1, kSize, kSize, 1);
    std::vector<std::vector<Rgb>> wide;
    for (int r : {1, 2, 4}) {
        std::vector<Rgb> v = small;
        blurColours(v, half, half, r);
        wide.push_back(std::move(v));
    }
    auto sampleWide = [&](const std::vector<Rgb>& v, int x, int y) {
        // Bilinear, from the half-size picture back to full size.
        const double fx = std::max(0.0, (x + 0.5) * 0.5 - 0.5), fy = std::max(0.0, (y + 0.5) * 0.5 - 0.5);
        const int x0 = std::min(int(fx), half - 1), y0 = std::min(int(fy), half - 1);
        const int x1 = std::min(x0 + 1, half - 1), y1 = std::min(y0 + 1, half - 1);
        const double tx = fx - x0, ty = fy - y0;
        auto p = [&](int xx, int yy) { return v[size_t(yy) * size_t(half) + size_t(xx)]; };
        return mixRgb(mixRgb(p(x0, y0), p(x1, y0), tx), mixRgb(p(x0, y1), p(x1, y1), tx), ty);
    };
    const double radii[] = {0, 1, 2, 4, 8};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const size_t i = size_t(y) * size_t(kSize) + size_t(x);
            const double coc = std::min(double(blur[i]), 8.0);
            size_t k = 0;
            while (k < 3 && radii[k + 1] < coc)
                ++k;
            auto level = [&](size_t j) {
                return j == 0 ? canvas.colour[i] : j == 1 ? sharp1[i] : sampleWide(wide[j - 2], x, y);
            };
            const double t = clamp01((coc - radii[k]) / (radii[k + 1] - radii[k]));
            canvas.colour[i] = t <= 0 ? level(k) : mixRgb(level(k), level(k + 1), t);
        }
}

void FrettedScene::finish(Canvas& small) const
{
    // The same grain on every photograph: they differ by what they show.
    const int seed = 1234567;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            const double fx = x / double(small.width) - 0.5, fy = y / double(small.height) - 0.55;
            const double vignette = 1.0 - 0.6 * std::pow(fx * fx + fy * fy, 1.2);
            const double grain = (hashUnit(x, y, seed) - 0.5) * 0.025;
            Rgb& c = small.at(x, y);
            // A warm grade, as under tungsten light.
            c = {c.r * 1.04 * vignette + grain, c.g * vignette + grain, c.b * 0.92 * vignette + grain};
        }
}

void FrettedScene::markUnplayed(QImage& img, const std::vector<int>& frets) const
{
    // A cross beside the string's nut, as the chord diagram marks it.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int c = 0; c < m_neck.courses(); ++c) {
        if (frets[size_t(c)] >= 0)
            continue;
        const double x = m_neck.isShort(c) ? m_neck.startX(c) - 7.0 : -m_neck.nutThickness() - 3.5;
        double px = 0, py = 0;
        if (!m_cam.project({x, m_neck.courseY(c, std::max(x, 0.0)), m_neck.nutTop()}, &px, &py))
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
    *error = QStringLiteral("the %1 is played on keys; its photographs are not drawn yet").arg(profile.id);
    return nullptr;
}

} // namespace photo
