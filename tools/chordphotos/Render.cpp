#include "Render.h"


#include <limits>

namespace photo {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- the hand's own shadows

// The hand seen from the light: for each point of a grid across the light's
// direction, how far towards the light the nearest surface reaches and which
// limb it belongs to. A point of skin lies in the shadow of another limb
// when something of that limb reaches further towards the light above it.
class LightMap
{
public:
    explicit LightMap(const std::vector<Limb>& limbs)
    {
        m_u = normalized(cross(kLight, Vec3{0, 0, 1}));
        if (length(m_u) < 0.5)
            m_u = {1, 0, 0};
        m_v = cross(kLight, m_u);
        double lo[2] = {kInf, kInf}, hi[2] = {-kInf, -kInf};
        for (const Limb& limb : limbs)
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
        for (size_t l = 0; l < limbs.size(); ++l) {
            const Limb& limb = limbs[l];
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

// Skin lit by the one light: light wraps round the edges of a finger, the
// edges and knuckles are redder, joints crease, nails shine.
Rgb shadeSkin(const Limb& limb, size_t i, Vec3 p, Vec3 n, Vec3 view, double lit)
{
    Rgb c = rgb8(228, 174, 146);
    const double facing = std::max(0.0, dot(n, view));
    c = mixRgb(c, rgb8(204, 120, 100), 0.45 * std::pow(1 - facing, 2));
    c = c * (0.93 + 0.12 * fbm(p.x * 0.35, p.y * 0.35 + p.z * 0.35, 91, 3));
    double specK = 0.10, specExp = 22;
    if (limb.finger) {
        const double arc = limb.arc[i];
        const Vec3 dorsal = limb.dorsal[i];
        const double back = dot(n, dorsal);
        c = mixRgb(c, rgb8(218, 134, 120), 0.28 * smoothstep(12.0, 1.0, arc));
        // A fingertip pressing a string down pales where the blood is
        // pressed out of it.
        if (limb.pressing)
            c = mixRgb(c, rgb8(246, 226, 204), 0.35 * smoothstep(9.0, 2.5, arc));
        for (size_t j = 0; j < limb.joints.size(); ++j) {
            const double jx = limb.joints[j];
            c = mixRgb(c, rgb8(210, 132, 114), 0.22 * std::exp(-std::pow((arc - jx) / 4.0, 2)) * std::max(0.0, back));
            for (double off : {-1.3, 0.0, 1.3})
                c = c * (1.0 - 0.07 * std::exp(-std::pow((arc - jx - off) / 0.7, 2)) * std::max(0.0, back));
        }
        if (arc >= limb.nailStart - 3.0 && arc <= limb.nailEnd && back > 0.3) {
            // Pink over the nail bed, a pale free edge at the tip, a darker
            // fold of skin where the nail starts.
            const double inside = smoothstep(0.3, 0.5, back) * smoothstep(limb.nailEnd, limb.nailEnd - 1.2, arc);
            Rgb nail = mixRgb(rgb8(236, 200, 184), rgb8(228, 168, 156), smoothstep(limb.nailStart, limb.nailStart + 2.5, arc));
            nail = nail * (1.0 - 0.25 * smoothstep(limb.nailEnd - 2.5, limb.nailEnd - 0.5, arc));
            c = mixRgb(c, nail, inside);
            specK = mix(specK, 0.3, inside);
            specExp = mix(specExp, 60, inside);
        }
    }
    const double wrap = std::max(0.0, (dot(n, kLight) + 0.25) / 1.25);
    const double spec = std::pow(std::max(0.0, dot(normalized(kLight + view), n)), specExp) * specK;
    // Deep under the neck the hand is in the neck's own shade, and the
    // light is aimed at the strings: the fingertips on them are the
    // brightest skin, the fingers above them fall off into the dark.
    const double under = (0.55 + 0.45 * smoothstep(-45, -5, p.z)) * (0.5 + 0.5 * smoothstep(50, 12, p.z));
    const double ambient = (0.34 + 0.08 * n.z) * under;
    // A finger's flanks turn away into shade, so each finger reads as a
    // solid shape against the wood and against its neighbours.
    const double flank = 0.7 + 0.3 * std::sqrt(facing);
    // A soft fill from the camera's side lights what the window leaves in
    // shade: the fingertips turned towards the player.
    const double fill = 0.35 * facing * under;
    return c * ((ambient + 0.6 * wrap * lit * under + fill) * flank * 0.92) + Rgb{1, 0.97, 0.94} * (spec * lit);
}
} // namespace

void drawLimbs(Canvas& canvas, const std::vector<Limb>& limbs, const Camera& cam, const std::vector<Vec3>& rays,
               double exposure, std::vector<int>* owner)
{
    // Nearest sphere per pixel, in front of whatever is there already. The
    // buffers stay with the thread: a photograph's worth of fresh pages
    // costs more than clearing them.
    thread_local std::vector<int> limbOf, sphereOf;
    thread_local std::vector<double> tOf;
    limbOf.assign(canvas.colour.size(), -1);
    sphereOf.assign(canvas.colour.size(), -1);
    tOf.assign(canvas.colour.size(), kInf);
    for (size_t l = 0; l < limbs.size(); ++l) {
        const Limb& limb = limbs[l];
        for (size_t s = 0; s < limb.centre.size(); ++s) {
            const Vec3 c = limb.centre[s];
            const double r = limb.radius[s];
            double cx, cy, depth;
            if (!cam.project(c, &cx, &cy, &depth) || depth <= r)
                continue;
            const double pr = r * cam.focal / (depth - r) * 1.08 + 1.0, prv = pr * cam.squeeze;
            const int x0 = std::max(0, int(cx - pr)), x1 = std::min(kSize - 1, int(cx + pr));
            const int y0 = std::max(0, int(cy - prv)), y1 = std::min(kSize - 1, int(cy + prv));
            // The ray-sphere test with everything that does not depend on
            // the pixel worked out once.
            const Vec3 oc = cam.eye - c;
            const double cc = dot(oc, oc) - r * r;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const size_t i = size_t(y) * size_t(kSize) + size_t(x);
                    const Vec3& d = rays[i];
                    const double b = dot(oc, d), h = b * b - cc;
                    if (h < 0)
                        continue;
                    const double t = -b - std::sqrt(h);
                    if (t <= 0)
                        continue;
                    const double dd = t * dot(d, cam.forward);
                    if (dd < canvas.depth[i] && t < tOf[i]) {
                        tOf[i] = t;
                        limbOf[i] = int(l);
                        sphereOf[i] = int(s);
                    }
                }
        }
    }
    if (owner)
        *owner = limbOf;
    const LightMap light(limbs);
    for (size_t i = 0; i < canvas.colour.size(); ++i) {
        if (limbOf[i] < 0)
            continue;
        const Limb& limb = limbs[size_t(limbOf[i])];
        const size_t s = size_t(sphereOf[i]);
        const Vec3& d = rays[i];
        const Vec3 p = cam.eye + d * tOf[i];
        // Normals from the limb's axis rather than the sphere's own centre,
        // so the chain of spheres shades as one smooth surface; its two
        // ends stay round.
        // Where a sphere shows far along the axis from its centre no
        // neighbour covers it: that is the rounded end of a finger, or the
        // outside of a bend, and there the sphere's own normal is the
        // surface's. A finger pointing at the camera would otherwise show
        // an end cap turned edge-on, as dark as a silhouette.
        const size_t last = limb.centre.size() - 1;
        const Vec3 axis = normalized(limb.centre[std::min(s + 1, last)] - limb.centre[s == 0 ? 0 : s - 1]);
        double along = dot(p - limb.centre[s], axis);
        if ((s == 0 && along < 0) || (s == last && along > 0))
            along = 0;
        const double end = smoothstep(0.35, 0.8, std::abs(along) / limb.radius[s]);
        const Vec3 n = normalized(p - (limb.centre[s] + axis * (along * (1 - end))));
        // Soft shadows of the other limbs.
        const double lit = light.visibility(p + n * 0.5, limbOf[i]);
        canvas.colour[i] = shadeSkin(limb, s, p, n, d * -1.0, lit) * exposure;
        canvas.depth[i] = tOf[i] * dot(d, cam.forward);
    }
}
void defocus(Canvas& canvas, const std::vector<float>& blur)
{
    // The picture at increasing blur radii (0, 1, 2, 4, 8, 16 pixels); the
    // wide ones are worked out at half size, where they cost a quarter.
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
    for (int r : {1, 2, 4, 8}) {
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
    const double radii[] = {0, 1, 2, 4, 8, 16};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const size_t i = size_t(y) * size_t(kSize) + size_t(x);
            const double coc = std::min(double(blur[i]), 16.0);
            size_t k = 0;
            while (k < 4 && radii[k + 1] < coc)
                ++k;
            auto level = [&](size_t j) {
                return j == 0 ? canvas.colour[i] : j == 1 ? sharp1[i] : sampleWide(wide[j - 2], x, y);
            };
            const double t = clamp01((coc - radii[k]) / (radii[k + 1] - radii[k]));
            canvas.colour[i] = t <= 0 ? level(k) : mixRgb(level(k), level(k + 1), t);
        }
}
void finishGrade(Canvas& small)
{
    // The same vignette and grain on every photograph: they differ by what
    // they show. Worked out once per size.
    struct Grade {
        int width = 0, height = 0;
        std::vector<double> vignette, grain;
    };
    thread_local Grade grade;
    if (grade.width != small.width || grade.height != small.height) {
        const int seed = 1234567;
        grade.width = small.width;
        grade.height = small.height;
        grade.vignette.resize(size_t(small.width) * size_t(small.height));
        grade.grain.resize(grade.vignette.size());
        for (int y = 0; y < small.height; ++y)
            for (int x = 0; x < small.width; ++x) {
                const double fx = x / double(small.width) - 0.5, fy = y / double(small.height) - 0.55;
                const size_t i = size_t(y) * size_t(small.width) + size_t(x);
                grade.vignette[i] = 1.0 - 0.6 * std::pow(fx * fx + fy * fy, 1.2);
                grade.grain[i] = (hashUnit(x, y, seed) - 0.5) * 0.025;
            }
    }
    for (size_t i = 0; i < small.colour.size(); ++i) {
        const double vignette = grade.vignette[i], grain = grade.grain[i];
        Rgb& c = small.colour[i];
        // A warm grade, as under tungsten light.
        c = {c.r * 1.04 * vignette + grain, c.g * vignette + grain, c.b * 0.92 * vignette + grain};
    }
}
} // namespace photo
