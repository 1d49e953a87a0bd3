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

// Where a ray first meets a cone with rounded ends, the convex hull of the
// spheres (pa, ra) and (pb, rb): its distance and the surface normal there,
// or a negative distance for a miss. The ray's direction has unit length.
double hitRoundCone(Vec3 ro, Vec3 rd, Vec3 pa, Vec3 pb, double ra, double rb, Vec3* normal)
{
    const Vec3 ba = pb - pa, oa = ro - pa, ob = ro - pb;
    const double rr = ra - rb;
    const double m0 = dot(ba, ba), m1 = dot(ba, oa), m2 = dot(ba, rd), m3 = dot(rd, oa), m5 = dot(oa, oa);
    const double m6 = dot(ob, rd), m7 = dot(ob, ob);
    // The cone's side: a quadratic in the distance along the ray.
    const double d2 = m0 - rr * rr;
    const double k2 = d2 - m2 * m2;
    const double k1 = d2 * m3 - m1 * m2 + m2 * rr * ra;
    const double k0 = d2 * m5 - m1 * m1 + m1 * rr * ra * 2.0 - m0 * ra * ra;
    const double h = k1 * k1 - k0 * k2;
    if (h < 0)
        return -1;
    const double t = (-std::sqrt(h) - k1) / k2;
    const double y = m1 - ra * rr + t * m2;
    if (y > 0 && y < d2) {
        *normal = normalized((oa + rd * t) * d2 - ba * y);
        return t;
    }
    // Otherwise one of the two end spheres.
    const double h1 = m3 * m3 - m5 + ra * ra, h2 = m6 * m6 - m7 + rb * rb;
    double best = -1;
    if (h1 > 0) {
        best = -m3 - std::sqrt(h1);
        *normal = (oa + rd * best) * (1.0 / ra);
    }
    if (h2 > 0) {
        const double t2 = -m6 - std::sqrt(h2);
        if (best < 0 || t2 < best) {
            best = t2;
            *normal = (ob + rd * t2) * (1.0 / rb);
        }
    }
    return best;
}

// Skin lit by the one light and a soft fill from the camera's side; nails
// shine. The shading is kept simple and even, so that at the size the page
// shows the photograph a finger reads as one solid shape: its own edges
// darken, and no pattern on it looks like the edge of another finger.
Rgb shadeSkin(const Limb& limb, double arc, Vec3 dorsal, Vec3 p, Vec3 n, Vec3 view, double lit)
{
    Rgb c = rgb8(230, 172, 140);
    const double facing = std::max(0.0, dot(n, view));
    c = c * (0.95 + 0.08 * fbm(p.x * 0.35, p.y * 0.35 + p.z * 0.35, 91, 3));
    double specK = 0.05, specExp = 20;
    if (limb.finger) {
        const double back = dot(n, dorsal);
        c = mixRgb(c, rgb8(226, 146, 126), 0.25 * smoothstep(12.0, 1.0, arc));
        if (arc >= limb.nailStart - 3.0 && arc <= limb.nailEnd && back > 0.3) {
            // Pink over the nail bed, a little paler at the tip: still the
            // colour of skin, so that the fingertip reads as part of its
            // finger at the size shown.
            const double inside = smoothstep(0.3, 0.5, back) * smoothstep(limb.nailEnd, limb.nailEnd - 1.2, arc);
            Rgb nail = mixRgb(rgb8(238, 182, 162), rgb8(230, 160, 146), smoothstep(limb.nailStart, limb.nailStart + 2.5, arc));
            c = mixRgb(c, nail, inside);
            specK = mix(specK, 0.3, inside);
            specExp = mix(specExp, 60, inside);
        }
    }
    const double wrap = std::max(0.0, (dot(n, kLight) + 0.3) / 1.3);
    const double spec = std::pow(std::max(0.0, dot(normalized(kLight + view), n)), specExp) * specK;
    // Deep under the neck the hand is in the neck's own shade; what is over
    // the strings is lit, by the window and by a broad fill from the
    // camera's side, so that a fingertip turned towards the player is as
    // bright as the back of a finger.
    const double under = 0.45 + 0.55 * smoothstep(-40, -5, p.z);
    // Evenly lit, neither so dark in another finger's shadow that a
    // fingertip sinks into the wood, nor so bright that it pales.
    const double light = 0.52 + 0.26 * wrap * (0.5 + 0.5 * lit) + 0.26 * smoothstep(-0.1, 0.6, facing);
    // Flanks turn away into shade only at the very edge, so each finger is
    // rounded against the wood and its neighbours, and a fingertip seen
    // from its side is still lit skin.
    const double flank = 0.65 + 0.35 * smoothstep(0.0, 0.3, facing);
    return c * (light * flank * under) + Rgb{1, 0.97, 0.94} * (spec * lit);
}
} // namespace

void drawLimbs(Canvas& canvas, const std::vector<Limb>& limbs, const Camera& cam, const std::vector<Vec3>& rays,
               double exposure, double edgeWidth)
{
    // Nearest bone per pixel, in front of whatever is there already. The
    // buffers stay with the thread: a photograph's worth of fresh pages
    // costs more than clearing them.
    thread_local std::vector<int> limbOf, boneOf;
    thread_local std::vector<double> tOf;
    thread_local std::vector<Vec3> normalOf;
    limbOf.assign(canvas.colour.size(), -1);
    boneOf.assign(canvas.colour.size(), -1);
    tOf.assign(canvas.colour.size(), kInf);
    normalOf.resize(canvas.colour.size());
    for (size_t l = 0; l < limbs.size(); ++l) {
        const Limb& limb = limbs[l];
        for (size_t b = 0; b + 1 < limb.bone.size(); ++b) {
            const Vec3 pa = limb.bone[b], pb = limb.bone[b + 1];
            const double ra = limb.boneRadius[b], rb = limb.boneRadius[b + 1];
            // The picture's box round both end spheres.
            double lo[2] = {kInf, kInf}, hi[2] = {-kInf, -kInf};
            bool seen = true;
            for (int e = 0; e < 2; ++e) {
                const Vec3 c = e == 0 ? pa : pb;
                const double r = e == 0 ? ra : rb;
                double cx, cy, depth;
                if (!cam.project(c, &cx, &cy, &depth) || depth <= r) {
                    seen = false;
                    break;
                }
                const double pr = r * cam.focal / (depth - r) * 1.08 + 1.0, prv = pr * cam.squeeze;
                lo[0] = std::min(lo[0], cx - pr);
                hi[0] = std::max(hi[0], cx + pr);
                lo[1] = std::min(lo[1], cy - prv);
                hi[1] = std::max(hi[1], cy + prv);
            }
            if (!seen)
                continue;
            const int x0 = std::max(0, int(lo[0])), x1 = std::min(kSize - 1, int(hi[0]));
            const int y0 = std::max(0, int(lo[1])), y1 = std::min(kSize - 1, int(hi[1]));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const size_t i = size_t(y) * size_t(kSize) + size_t(x);
                    Vec3 n;
                    const double t = hitRoundCone(cam.eye, rays[i], pa, pb, ra, rb, &n);
                    if (t <= 0 || t >= tOf[i] || t * dot(rays[i], cam.forward) >= canvas.depth[i])
                        continue;
                    tOf[i] = t;
                    limbOf[i] = int(l);
                    boneOf[i] = int(b);
                    normalOf[i] = n;
                }
        }
    }
    const LightMap light(limbs);
    thread_local std::vector<double> depthOf;
    depthOf.assign(canvas.colour.size(), kInf);
    for (size_t i = 0; i < canvas.colour.size(); ++i) {
        if (limbOf[i] < 0)
            continue;
        const Limb& limb = limbs[size_t(limbOf[i])];
        const size_t b = size_t(boneOf[i]);
        const Vec3& d = rays[i];
        const Vec3 p = cam.eye + d * tOf[i];
        const Vec3 n = normalOf[i];
        // How far along the limb: the bone's own stretch of arc.
        const Vec3 ba = limb.bone[b + 1] - limb.bone[b];
        const double along = clamp01(dot(p - limb.bone[b], ba) / std::max(1e-9, dot(ba, ba)));
        const double arc = mix(limb.boneArc[b], limb.boneArc[b + 1], along);
        size_t k = 0;
        while (k + 1 < limb.arc.size() && limb.arc[k + 1] < arc)
            ++k;
        const double lit = light.visibility(p + n * 0.5, limbOf[i]);
        canvas.colour[i] = shadeSkin(limb, arc, limb.dorsal[k], p, n, d * -1.0, lit) * exposure;
        depthOf[i] = tOf[i] * dot(d, cam.forward);
    }
    // A clear edge wherever a limb stands in front of something further
    // off, another finger included: a finger over its neighbours reads as
    // the nearer one, not as two shapes seen through each other.
    const int reach = int(std::ceil(edgeWidth));
    // Most of a limb is inside it, where every pixel within reach is the same
    // limb and so none is behind: such pixels are told by whether each row's
    // stretch around them is one limb, not by looking at every neighbour.
    thread_local std::vector<char> rowAlike;
    rowAlike.assign(canvas.colour.size(), 0);
    for (int y = 0; y < kSize; ++y) {
        const size_t row = size_t(y) * size_t(kSize);
        for (int start = 0; start < kSize;) {
            int end = start;
            while (end + 1 < kSize && limbOf[row + size_t(end + 1)] == limbOf[row + size_t(start)])
                ++end;
            for (int x = start; x <= end; ++x)
                rowAlike[row + size_t(x)] = std::max(0, x - reach) >= start && std::min(kSize - 1, x + reach) <= end;
            start = end + 1;
        }
    }
    const auto amidItsOwnLimb = [&](int x, int y, int limb) {
        for (int yy = std::max(0, y - reach); yy <= std::min(kSize - 1, y + reach); ++yy) {
            const size_t j = size_t(yy) * size_t(kSize) + size_t(x);
            if (!rowAlike[j] || limbOf[j] != limb)
                return false;
        }
        return true;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const size_t i = size_t(y) * size_t(kSize) + size_t(x);
            if (limbOf[i] < 0 || amidItsOwnLimb(x, y, limbOf[i]))
                continue;
            const double depth = depthOf[i];
            double nearest = kInf;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= kSize || yy >= kSize)
                        continue;
                    const size_t j = size_t(yy) * size_t(kSize) + size_t(xx);
                    // Two fingers side by side at one depth both take the
                    // edge: touching fingertips part by a line.
                    bool behind = false;
                    if (limbOf[j] < 0)
                        behind = canvas.depth[j] > depth + 2.0;
                    else if (limbOf[j] != limbOf[i])
                        behind = depthOf[j] > depth + 4.0
                                 || (limbs[size_t(limbOf[j])].finger && limbs[size_t(limbOf[i])].finger && depthOf[j] > depth - 4.0);
                    if (behind)
                        nearest = std::min(nearest, std::sqrt(double(dx * dx + dy * dy)));
                }
            if (nearest < kInf)
                canvas.colour[i] = canvas.colour[i] * mix(0.25, 1.0, smoothstep(0.65 * edgeWidth, 1.1 * edgeWidth, nearest));
        }
    for (size_t i = 0; i < canvas.colour.size(); ++i)
        if (limbOf[i] >= 0)
            canvas.depth[i] = depthOf[i];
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
