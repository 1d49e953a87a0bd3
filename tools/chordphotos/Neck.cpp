/*
 * Works out where frets, strings and edges of a fretted neck lie, then casts one ray per pixel to
 * paint the bare neck with its nut, headstock and pegs. In the shared millimetre frame x runs
 * along the neck from the nut's body-side face at 0, y grows towards the bass edge, and z rises
 * from the board's surface at 0. The constructor gives each course a slot and measures the
 * widening for short strings; the position methods turn these into coordinates for any x.
 * renderNeck tests its surfaces against each ray, keeps the nearest hit, shades it, and stores
 * colour, depth and the point hit.
 */
#include "Neck.h"

#include <limits>

namespace photo {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSideDepth = 22.0;      // visible depth of the neck's bass side, mm
constexpr double kHeadstockSlope = 0.22; // the headstock leans back from the nut
constexpr double kBackgroundZ = -260.0;  // the player's clothes, far below the neck

} // namespace

// Full-length strings get slots 0, 1, 2 and so on in spec order, and short ones hold -1 until the
// second pass ranks them. Five strings with only the first short end up with slots -1, 0, 1, 2, 3.
Neck::Neck(const FrettedSpec& spec)
    : m_spec(spec)
{
    int slot = 0;
    for (const StringSpec& s : spec.strings)
        m_slot.push_back(s.startFret > 0 ? -1 : slot++);
    m_fullCourses = slot;
    // Short strings lie beyond the bass-most full-length string, one string
    // spacing further out, on a widening of the board.
    int shortRank = 0;
    // Walking backwards gives -1 to the last short string in the spec and lower numbers to earlier
    // ones, so with two of them the first listed lies furthest out.
    for (size_t i = m_slot.size(); i-- > 0;)
        if (m_slot[i] < 0)
            m_slot[i] = -(++shortRank);
    if (shortRank > 0) {
        // The widening is placed by the short string that starts nearest the nut, so the board is
        // already wide enough for those starting higher up.
        int first = 99;
        for (const StringSpec& s : spec.strings)
            if (s.startFret > 0)
                first = std::min(first, s.startFret);
        // The spacing must match the one courseY uses at this x, since the board grows by one such
        // step for each short string.
        const double x = fretX(first);
        m_extensionX = x;
        const double usable = halfWidth(x) - spec.edgeMargin - spec.courseGap * 0.5;
        const double spacing = m_fullCourses > 1 ? 2 * usable / (m_fullCourses - 1) : 8.0;
        m_shortExtension = spacing * shortRank;
    }
}

// Equal temperament: each fret leaves 2^(-1/12) of the remaining string length, so fret 12 lies at
// exactly half the scale length. Zero and negative numbers both give the nut, which lets callers
// ask for fretX(f - 1) at fret 1.
double Neck::fretX(int n) const { return n <= 0 ? 0.0 : m_spec.scaleLength * (1.0 - std::pow(2.0, -n / 12.0)); }

// Half the width of the plain board, without the widening for short strings. It grows in a
// straight line through the nut and 12th-fret widths and goes on growing past fret 12; behind the
// nut it stays at the nut's width.
double Neck::halfWidth(double x) const
{
    const double at12 = fretX(12);
    return 0.5 * (m_spec.nutWidth + (m_spec.widthAt12 - m_spec.nutWidth) * std::max(x, 0.0) / at12);
}

double Neck::bassEdge(double x) const
{
    double e = halfWidth(x);
    // The widening begins 16 mm before the fret wire and is complete 3 mm before it. A short
    // string's own nut sits 1.4 mm before its wire, so it stands on the full width.
    if (m_shortExtension > 0)
        e += m_shortExtension * smoothstep(m_extensionX - 16, m_extensionX - 3, x);
    return e;
}

// The centre line of a course. Taking off half the course gap as well as the margin keeps the
// outer string of a pair inside the margin. With six full courses and a usable half-width of 20
// the spacing is 8, so slot 0 lies at 20, slot 5 at -20, and a short string in slot -1 at 28.
double Neck::courseY(int course, double x) const
{
    const double usable = halfWidth(x) - m_spec.edgeMargin - m_spec.courseGap * 0.5;
    const double spacing = m_fullCourses > 1 ? 2 * usable / (m_fullCourses - 1) : 0.0;
    // Slots count from the bass-most full-length string; short strings have
    // negative slots, further out on the bass side.
    return usable - m_slot[size_t(course)] * spacing;
}

// A lone full-length course has no neighbour to measure to, so the whole usable width is returned,
// where courseY uses a spacing of zero.
double Neck::courseSpacing(double x) const
{
    const double usable = halfWidth(x) - m_spec.edgeMargin - m_spec.courseGap * 0.5;
    return m_fullCourses > 1 ? 2 * usable / (m_fullCourses - 1) : 2 * usable;
}

// In a paired course string 0 lies half a gap towards the bass and the other half a gap towards
// the treble; a single string ignores k.
double Neck::stringY(int course, int k, double x) const
{
    const double y = courseY(course, x);
    if (stringsIn(course) == 1)
        return y;
    return y + (k == 0 ? 0.5 : -0.5) * m_spec.courseGap;
}

// Height of the string's centre, not its underside, which is why the radius is added. The string
// clears the fret crown by 0.45 mm at the nut and by 2.6 mm more at fret 12, rising evenly; behind
// the nut it stays level.
double Neck::restZ(int course, double x) const
{
    const double slope = 2.6 / fretX(12);
    return fretCrown() + 0.45 + stringRadius(course) + std::max(x, 0.0) * slope;
}

// A short string begins 1.4 mm on the nut side of its fret's wire, where renderNeck also puts its
// pip.
double Neck::startX(int course) const
{
    const int f = m_spec.strings[size_t(course)].startFret;
    return f > 0 ? fretX(f) - 1.4 : 0.0;
}

// From the first position the view takes in the nut and 14 mm behind it. Higher up it starts 35
// percent of a fret space before the first fret's wire, so that wire is itself in view.
double Neck::viewStartX() const
{
    if (m_spec.firstFret <= 0)
        return -nutThickness() - 14.0;
    const int f = m_spec.firstFret;
    return fretX(f) - 0.35 * (fretX(f) - fretX(f - 1));
}

double Neck::viewEndX() const
{
    // Room beyond the last fret for the hand's further fingers.
    const int f = m_spec.lastFret;
    return fretX(f) + 0.9 * (fretX(f + 1) - fretX(f));
}

// ---------------------------------------------------------------- rendering

namespace {

enum class Surface { None, Background, Board, Fret, Nut, Side, Headstock, PegShaft, PegButton, Pip };

// With t at infinity, the first surface a ray really meets replaces the empty hit.
struct Hit {
    double t = kInf;
    Surface what = Surface::None;
    Vec3 normal{0, 0, 1};
};

// A cylinder whose axis runs along y through (x0, z0); returns the nearer
// crossing or infinity.
double hitCylinderAlongY(Vec3 o, Vec3 d, double x0, double z0, double r)
{
    // The y parts drop out because the cylinder is endless along y; callers must cut it to length
    // themselves.
    const double ox = o.x - x0, oz = o.z - z0;
    const double a = d.x * d.x + d.z * d.z;
    const double b = 2 * (d.x * ox + d.z * oz);
    const double c = ox * ox + oz * oz - r * r;
    const double h = b * b - 4 * a * c;
    if (a <= 0 || h < 0)
        return kInf;
    // Only the nearer root counts, so an eye inside the cylinder gets infinity rather than the far
    // wall. A ray parallel to the axis has a = 0 and has already returned before this division.
    const double t = (-b - std::sqrt(h)) / (2 * a);
    return t > 0 ? t : kInf;
}

double hitEllipsoid(Vec3 o, Vec3 d, Vec3 c, Vec3 r, Vec3* normal)
{
    // Dividing origin and direction by the radii turns the ellipsoid into a unit sphere while
    // leaving t unchanged, so t can be compared with other hits on the same ray. The normal has to
    // come from the unscaled gradient. It is written only on a hit.
    const Vec3 oc{(o.x - c.x) / r.x, (o.y - c.y) / r.y, (o.z - c.z) / r.z};
    const Vec3 dd{d.x / r.x, d.y / r.y, d.z / r.z};
    const double a = dot(dd, dd), b = 2 * dot(oc, dd), cc = dot(oc, oc) - 1;
    const double h = b * b - 4 * a * cc;
    if (h < 0)
        return kInf;
    const double t = (-b - std::sqrt(h)) / (2 * a);
    if (t <= 0)
        return kInf;
    const Vec3 p = o + d * t;
    *normal = normalized({(p.x - c.x) / (r.x * r.x), (p.y - c.y) / (r.y * r.y), (p.z - c.z) / (r.z * r.z)});
    return t;
}

// Rosewood: long dark streaks along the neck, fine stripes, open pores.
double boardGrain(double x, double y)
{
    // The small factors on x and larger ones on y stretch the noise along the neck, which is what
    // makes streaks of it. One warp shifts both streaks and stripes, so they bend together.
    const double warp = fbm(x * 0.012, y * 0.15, 21) * 6.0;
    const double streak = fbm(x * 0.006, (y + warp) * 0.55, 23);
    const double fine = 0.5 + 0.5 * std::sin((y + warp * 1.7) * 2.6 + fbm(x * 0.03, y * 0.4, 29) * 4.0);
    double t = 0.22 + 0.58 * streak + 0.2 * fine;
    const double pore = valueNoise(x * 1.1, y * 7.0, 31);
    if (pore > 0.8)
        t -= (pore - 0.8) * 2.0;
    return clamp01(t);
}

// How much of the light reaches a point: brightest around the hand.
double lightPool(Vec3 p)
{
    // The pool is centred at x = 120, y = 0 and ignores height. It falls from 1.15 there towards
    // 0.70 far away, with about 0.97 left 150 mm along the neck; the 1.4 makes it fade faster
    // across the neck.
    const double dx = p.x - 120, dy = p.y * 1.4;
    return 0.70 + 0.45 * std::exp(-(dx * dx + dy * dy) / (2 * 150.0 * 150.0));
}

// A nickel surface seen along a ray: dim body colour, the room reflected,
// and the hot highlight where it mirrors the window, which is near enough
// that each fret catches it in one place only.
Rgb shadeMetal(Rgb base, Vec3 p, Vec3 n, Vec3 view, double pool)
{
    // The window has a real position instead of a mere direction, so the angle to it changes from
    // point to point and the glint stays local. n and view must be unit vectors, with view
    // pointing back to the eye, for r to be the mirrored direction.
    const Vec3 window = Vec3{80, -30, 0} + kLight * 420.0;
    const Vec3 toWindow = normalized(window - p);
    const Vec3 r = n * (2 * dot(n, view)) - view;
    const double diffuse = std::max(0.0, dot(n, toWindow));
    const double glint = smoothstep(0.96, 0.997, dot(r, toWindow));
    const double env = 0.14 + 0.30 * smoothstep(-0.2, 0.9, r.z) + 1.6 * glint;
    return base * ((0.10 + 0.25 * diffuse + env) * pool) + Rgb{1, 0.98, 0.94} * (0.8 * glint * pool);
}

} // namespace

StaticScene renderNeck(const Neck& neck, const Camera& cam)
{
    const FrettedSpec& spec = neck.spec();
    const NeckLook& look = spec.look;
    const int size = cam.size;
    StaticScene scene;
    scene.canvas = Canvas(size, size);
    // Pixels that no ray fills keep a zero point and a cleared receives flag.
    scene.surface.assign(size_t(size) * size_t(size), Vec3{});
    scene.receives.assign(size_t(size) * size_t(size), 0);

    // Board and frets go on past the end of the view instead of stopping at it.
    const double boardEnd = neck.viewEndX() + 120;
    const double nutT = neck.nutThickness();
    const int lastFret = spec.lastFret + 4;

    // Short strings: their peg, beside the neck just before their own nut,
    // and the pip that is that nut.
    struct Peg {
        double x, z, y0;
        Vec3 pip;
    };
    std::vector<Peg> pegs;
    for (int c = 0; c < neck.courses(); ++c)
        if (neck.isShort(c)) {
            // The pip's centre lies 1.25 mm below the string's centre line and its radius is 1.7,
            // so its top stands about 0.45 mm above that line. The peg takes the board edge at its
            // own x, which is still within the widening when its string is the one that set it.
            const double xs = neck.fretX(spec.strings[size_t(c)].startFret);
            Peg p;
            p.x = xs - 11;
            p.z = -6.5;
            p.y0 = neck.bassEdge(p.x);
            p.pip = {neck.startX(c), neck.courseY(c, neck.startX(c)), neck.restZ(c, xs) - 1.25};
            pegs.push_back(p);
        }

    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const Vec3 o = cam.eye;
            const Vec3 d = cam.ray(px + 0.5, py + 0.5);
            Hit hit;
            // The nearest surface wins whatever the order of the tests, and a tie keeps the
            // earlier one. An infinite t can never win, but a negative one would, so each test
            // must rule out hits behind the eye before calling this.
            auto take = [&](double t, Surface s, Vec3 n) {
                if (t < hit.t) {
                    hit.t = t;
                    hit.what = s;
                    hit.normal = n;
                }
            };

            // Only a ray going down can reach the board at z = 0 or the cloth below it. Both
            // distances are positive only while the eye is above the board.
            if (d.z < 0) {
                const double t = -o.z / d.z;
                const Vec3 p = o + d * t;
                if (p.x >= 0 && p.x <= boardEnd && p.y >= neck.trebleEdge(p.x) && p.y <= neck.bassEdge(p.x))
                    take(t, Surface::Board, {0, 0, 1});
                const double tb = (kBackgroundZ - o.z) / d.z;
                take(tb, Surface::Background, {0, 0, 1});
            }
            for (int n = 1; n <= lastFret; ++n) {
                const double xn = neck.fretX(n);
                // The wire is the top of a cylinder sunk into the board so that its highest point
                // is at fretCrown; the z >= 0 test drops the sunken part. Checking t first also
                // keeps an infinite distance out of the point calculation.
                const double zc = neck.fretCrown() - neck.fretRadius();
                const double t = hitCylinderAlongY(o, d, xn, zc, neck.fretRadius());
                if (t < hit.t) {
                    const Vec3 p = o + d * t;
                    if (p.z >= 0 && p.y >= neck.trebleEdge(xn) + 0.25 && p.y <= neck.bassEdge(xn) - 0.25)
                        take(t, Surface::Fret, normalized({p.x - xn, 0, p.z - zc}));
                }
            }
            // The nut: a box whose top, body-side face and bass-side face can be seen.
            {
                const double y0 = neck.trebleEdge(0), y1 = neck.bassEdge(0);
                const double lo[3] = {-nutT, y0, -kSideDepth}, hi[3] = {0, y1, neck.nutTop()};
                const double oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
                // Slab test: the ray is inside the box where its spans between the three pairs of
                // faces overlap. The last axis to raise tmin names the face it enters through. An
                // eye inside the box leaves axis at -1 and gives no hit.
                double tmin = 0, tmax = kInf;
                int axis = -1;
                bool inside = true;
                for (int a = 0; a < 3 && inside; ++a) {
                    if (std::abs(dd[a]) < 1e-12) {
                        inside = oo[a] >= lo[a] && oo[a] <= hi[a];
                        continue;
                    }
                    double t0 = (lo[a] - oo[a]) / dd[a], t1 = (hi[a] - oo[a]) / dd[a];
                    if (t0 > t1)
                        std::swap(t0, t1);
                    if (t0 > tmin) {
                        tmin = t0;
                        axis = a;
                    }
                    tmax = std::min(tmax, t1);
                    inside = tmin <= tmax;
                }
                if (inside && axis >= 0) {
                    // The normal faces against the ray: a ray falling in z enters through the top,
                    // so n.z is 1.
                    Vec3 n{0, 0, 0};
                    (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = dd[axis] < 0 ? 1 : -1;
                    take(tmin, Surface::Nut, n);
                }
            }
            // The headstock leans back from the nut and flares out.
            {
                // The plane passes through z = 0 at the nut's back face and drops 0.22 mm per
                // millimetre beyond it, 11 mm at 50 mm out. A denominator near zero means the ray
                // runs along the plane. The half-width grows 0.55 mm per millimetre, up to 46.
                const double denom = d.z - kHeadstockSlope * d.x;
                if (std::abs(denom) > 1e-9) {
                    const double t = -(o.z - kHeadstockSlope * (o.x + nutT)) / denom;
                    const Vec3 p = o + d * t;
                    const double hw = std::min(neck.halfWidth(0) + 0.55 * (-(p.x + nutT)), 46.0);
                    if (t > 0 && p.x < -nutT && std::abs(p.y) <= hw)
                        take(t, Surface::Headstock, normalized({-kHeadstockSlope, 0, 1}));
                }
            }
            // The neck's bass side, facing the eye.
            if (d.y < 0) {
                // The edge's y depends on x, which depends on where the ray meets the edge, so the
                // crossing is found by repeated substitution. Three rounds serve because the edge
                // runs nearly parallel to x; a much steeper widening would need more.
                double x = o.x, t = kInf;
                for (int k = 0; k < 3; ++k) {
                    t = (neck.bassEdge(x) - o.y) / d.y;
                    x = o.x + d.x * t;
                }
                const Vec3 p = o + d * t;
                if (t > 0 && p.z <= 0 && p.z >= -kSideDepth && p.x >= -nutT && p.x <= boardEnd) {
                    // The top edge is rounded off.
                    const double round = smoothstep(-1.4, 0.0, p.z);
                    take(t, Surface::Side, normalized({0, 1, round * 0.9}));
                }
            }
            // The shaft starts 2 mm inside the edge, so no gap shows at the wood, and ends 18 mm
            // out. The button spans 17 to 31 mm out and so overlaps the shaft's end by 1 mm.
            for (const Peg& peg : pegs) {
                const double t = hitCylinderAlongY(o, d, peg.x, peg.z, 2.4);
                if (t < hit.t) {
                    const Vec3 p = o + d * t;
                    if (p.y >= peg.y0 - 2 && p.y <= peg.y0 + 18)
                        take(t, Surface::PegShaft, normalized({p.x - peg.x, 0, p.z - peg.z}));
                }
                Vec3 n;
                const double tb = hitEllipsoid(o, d, {peg.x, peg.y0 + 24, peg.z}, {8.0, 7.0, 3.2}, &n);
                take(tb, Surface::PegButton, n);
                const double tp = hitSphere(o, d, peg.pip, 1.7);
                if (tp > 0) {
                    const Vec3 p = o + d * tp;
                    take(tp, Surface::Pip, normalized(p - peg.pip));
                }
            }

            if (hit.what == Surface::None)
                continue;
            const Vec3 p = o + d * hit.t;
            const Vec3 view = d * -1.0;
            const Vec3 n = hit.normal;
            const double pool = lightPool(p);
            const double diffuse = std::max(0.0, dot(n, kLight));
            const double ambient = 0.30 + 0.10 * n.z;
            Rgb c;
            bool receives = true;
            switch (hit.what) {
            case Surface::Board: {
                Rgb wood = mixRgb(look.boardDark, look.boardLight, boardGrain(p.x, p.y));
                // Measured to bassEdge rather than halfWidth, so the binding follows the widening
                // for short strings.
                const double fromTreble = p.y - neck.trebleEdge(p.x), fromBass = neck.bassEdge(p.x) - p.y;
                if (look.binding && std::min(fromTreble, fromBass) < 1.3)
                    wood = mixRgb(rgb8(214, 200, 166), rgb8(238, 228, 200), fbm(p.x * 0.05, p.y * 0.5, 61));
                // Position markers of mother-of-pearl.
                auto inlay = [&](double cx, double cy) {
                    const double dx = p.x - cx, dy = p.y - cy;
                    double inside;
                    if (look.inlayShape == InlayShape::Diamond) {
                        // The diamond reaches 9 mm along the neck and 6.5 mm across it, where e is
                        // 1. The smoothstep edges are given in falling order so that the result is
                        // 1 inside and fades to 0 at the rim.
                        const double e = std::abs(dx) / 9.0 + std::abs(dy) / 6.5;
                        inside = smoothstep(1.0, 0.96, e);
                    } else {
                        inside = smoothstep(3.3, 3.1, std::hypot(dx, dy));
                    }
                    if (inside > 0) {
                        const double sheen = fbm(p.x * 0.6, p.y * 0.6, 77);
                        const Rgb pearl = mixRgb(rgb8(226, 232, 228), rgb8(246, 226, 232), sheen);
                        wood = mixRgb(wood, mixRgb(pearl, rgb8(200, 226, 236), smoothstep(0.6, 0.9, sheen)), inside);
                    }
                };
                for (int f : look.inlayFrets)
                    inlay(0.5 * (neck.fretX(f - 1) + neck.fretX(f)), 0);
                // Each pair sits at 45 percent of the half-width either side of the centre line,
                // midway between the two wires.
                for (int f : look.doubleInlayFrets) {
                    const double cx = 0.5 * (neck.fretX(f - 1) + neck.fretX(f)), w = neck.halfWidth(cx) * 0.45;
                    inlay(cx, -w);
                    inlay(cx, w);
                }
                // Wood darkens in the corners beside each fret and the nut.
                double nearest = p.x;
                // Distance to the nearest wire's flank, with the nut's face at x = 0 as the
                // starting value. At 1.6 mm or more the wood keeps its full light; at a flank it
                // drops to 0.72. The loop must cover the same frets as the drawing loop, or some
                // would lack their shadow.
                for (int k = 1; k <= lastFret; ++k)
                    nearest = std::min(nearest, std::abs(p.x - neck.fretX(k)) - neck.fretRadius());
                const double ao = 0.72 + 0.28 * smoothstep(0.0, 1.6, nearest);
                // Within this case the name hides the FrettedSpec called spec outside. The
                // highlight compares the normal with the direction halfway between light and eye;
                // the higher powers used for nut, button and headstock make theirs smaller and
                // sharper.
                const double spec = std::pow(std::max(0.0, dot(normalized(kLight + view), n)), 12) * 0.06;
                c = wood * ((ambient + 0.9 * diffuse * pool) * ao) + Rgb{1, 0.95, 0.85} * (spec * pool);
                break;
            }
            case Surface::Fret:
                c = shadeMetal(rgb8(196, 194, 186), p, n, view, pool);
                break;
            case Surface::Pip:
                c = shadeMetal(rgb8(210, 208, 200), p, n, view, pool);
                break;
            case Surface::PegShaft:
                c = shadeMetal(rgb8(186, 184, 178), p, n, view, pool);
                break;
            case Surface::Nut: {
                const Rgb bone = mixRgb(rgb8(214, 204, 178), rgb8(240, 234, 214), fbm(p.y * 0.4, p.z * 2, 71));
                const double spec = std::pow(std::max(0.0, dot(normalized(kLight + view), n)), 30) * 0.25;
                c = bone * (ambient + 0.85 * diffuse * pool) + Rgb{1, 1, 1} * (spec * pool);
                break;
            }
            case Surface::Headstock: {
                // Here the noise changes faster along x than along y, so the figure runs across
                // the headstock, unlike the board's grain.
                const double warp = fbm(p.x * 0.02, p.y * 0.05, 41) * 8.0;
                const double t = clamp01(0.3 + 0.5 * fbm((p.x + warp) * 0.08, p.y * 0.02, 43)
                                         + 0.2 * std::sin((p.x + warp) * 0.9));
                const Rgb veneer = mixRgb(look.headstockDark, look.headstockLight, t);
                const double spec = std::pow(std::max(0.0, dot(normalized(kLight + view), n)), 40) * 0.3;
                c = veneer * (ambient + 0.9 * diffuse * pool) + Rgb{1, 0.96, 0.9} * (spec * pool);
                receives = false;
                break;
            }
            case Surface::Side: {
                Rgb wood = mixRgb(look.sideDark, look.sideLight,
                                  clamp01(0.45 + 0.4 * fbm(p.x * 0.02, p.z * 0.8, 51) + 0.15 * std::sin(p.x * 0.35 + p.z)));
                if (look.binding && p.z > -1.5)
                    wood = rgb8(226, 214, 184);
                // Side dots are 1.1 mm in radius and centred 3 mm below the board's surface. Only
                // inlayFrets is read, so a fret listed only among the double inlays gets no dot.
                for (int f : look.inlayFrets) {
                    const double cx = 0.5 * (neck.fretX(f - 1) + neck.fretX(f));
                    if (std::hypot(p.x - cx, p.z + 3.0) < 1.1)
                        wood = rgb8(16, 12, 10);
                }
                // The neck rounds away underneath into its own shade.
                const double under = 1.0 - 0.55 * smoothstep(-4, -kSideDepth, p.z);
                c = wood * ((ambient + 0.9 * diffuse * pool) * under);
                break;
            }
            case Surface::PegButton: {
                const double swirl = fbm(p.x * 0.3 + p.z, p.y * 0.3, 83);
                const Rgb pearl = mixRgb(look.pegButton, look.pegButton * 0.86, swirl);
                const double spec = std::pow(std::max(0.0, dot(normalized(kLight + view), n)), 30) * 0.5;
                c = pearl * (ambient + 0.85 * diffuse * pool) + Rgb{1, 1, 1} * (spec * pool);
                break;
            }
            case Surface::Background: {
                // Folds of dark cloth, far out of focus: only broad shapes matter.
                const double folds = std::sin(p.x * 0.011 + p.y * 0.017 + fbm(p.x * 0.003, p.y * 0.003, 7) * 5.0);
                const double t = clamp01(0.45 + 0.3 * folds * fbm(p.x * 0.004, p.y * 0.004, 11)
                                         + 0.25 * (fbm(p.x * 0.006, p.y * 0.006, 3) - 0.5));
                // The cloth takes no diffuse light, only the pool, and the offset softens that to
                // a factor between 0.90 and about 1.13.
                c = mixRgb(look.clothDark, look.clothLight, t) * (0.55 + 0.5 * pool);
                receives = false;
                break;
            }
            case Surface::None:
                break;
            }
            const size_t i = size_t(py) * size_t(size) + size_t(px);
            scene.canvas.colour[i] = c;
            // Depth is measured along the camera's forward axis, not along the ray, so points on a
            // plane square to the view share one depth. Anything compared with it must be measured
            // the same way.
            scene.canvas.depth[i] = dot(p - cam.eye, cam.forward);
            scene.surface[i] = p;
            scene.receives[i] = receives ? 1 : 0;
        }
    }
    return scene;
}

} // namespace photo
