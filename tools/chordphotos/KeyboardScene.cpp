// A right hand on a piano keyboard, seen from above the player's shoulder:
// one octave from C, its chord's keys held down by the fingertips and lit. A chord
// given over two octaves is folded into the one in view, as its photograph's
// name folds it.
//
// Keyboard space, in millimetres: x runs along the keyboard from the left
// edge of the C in view, y away from the player from the front edge of the
// white keys, z up from the top of a white key at rest.

#include "PhotoLayout.h"
#include "Render.h"
#include "Scene.h"

#include <limits>

namespace photo {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr double kWhite = 23.5;       // white key pitch
constexpr double kWhiteGap = 1.1;     // between two white keys
constexpr double kWhiteLength = 150;  // visible length, front edge to the fallboard
constexpr double kWhiteDepth = 20;    // thickness of a white key's front
constexpr double kBlackWidth = 12.6;
constexpr double kBlackStart = 52;    // where a black key's front is
constexpr double kBlackHeight = 11;   // above the white keys
constexpr double kPressDepth = 8;     // how far a held key goes down at the front
constexpr double kFallboard = 148;    // y of the fallboard's face
constexpr double kTipOnWhite = 34;    // y where a fingertip holds a white key
constexpr double kTipOnBlack = 86;    // ... a black key

// Pitch classes from C: white key index, or the black key's centre in
// white-key pitches.
const bool kIsBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
const double kPlace[12] = {0, 0.93, 1, 2.07, 2, 3, 3.9, 4, 5.0, 5, 6.1, 6};

struct Key {
    int pc;      // pitch class
    int octave;  // relative to the octave in view
    bool black;
    bool pressed;
    double x0, x1, y0, y1, top, bottom;
};

struct Hit {
    double t = kInf;
    Vec3 n{0, 0, 1};
    int what = 0;  // 0 nothing, 1 white key, 2 black key, 3 key bed, 4 fallboard
    bool pressed = false;
};

void hitBox(Vec3 o, Vec3 d, double x0, double x1, double y0, double y1, double z0, double z1, int what, bool pressed,
            Hit* best)
{
    double tmin = -kInf, tmax = kInf;
    Vec3 nmin{0, 0, 1};
    const double lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
    const double oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    for (int a = 0; a < 3; ++a) {
        if (std::abs(dd[a]) < 1e-12) {
            if (oo[a] < lo[a] || oo[a] > hi[a])
                return;
            continue;
        }
        double t0 = (lo[a] - oo[a]) / dd[a], t1 = (hi[a] - oo[a]) / dd[a];
        double sign = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > tmin) {
            tmin = t0;
            nmin = {a == 0 ? sign : 0, a == 1 ? sign : 0, a == 2 ? sign : 0};
        }
        tmax = std::min(tmax, t1);
    }
    if (tmin > tmax || tmin <= 0 || tmin >= best->t)
        return;
    best->t = tmin;
    best->n = nmin;
    best->what = what;
    best->pressed = pressed;
}

class KeyboardScene : public Scene
{
public:
    explicit KeyboardScene(const InstrumentProfile& profile)
        : m_lowestKey(profile.keyboard.lowestKey)
    {
        // From above the player's right shoulder, looking down on the octave.
        const Vec3 target{3.5 * kWhite, 80, 0};
        const Vec3 eye{3.5 * kWhite + 10, -40, 460};
        m_cam.eye = eye;
        m_cam.forward = normalized(target - eye);
        const Vec3 across{1, 0, 0};
        m_cam.right = normalized(across - m_cam.forward * dot(across, m_cam.forward));
        m_cam.up = cross(m_cam.right, m_cam.forward);
        if (m_cam.up.z < 0)
            m_cam.up = m_cam.up * -1.0;
        m_cam.size = kSize;
        m_cam.focal = kSize / (2 * std::tan(0.5 * 26.0 * M_PI / 180.0));
        m_cam.cx = kSize * 0.5;
        m_cam.cy = kSize * 0.5;
        m_rays.reserve(size_t(kSize) * size_t(kSize));
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                m_rays.push_back(m_cam.ray(x + 0.5, y + 0.5));
    }

    QImage render(const std::vector<int>& values, QStringList* layout) const override;

private:
    std::vector<Key> layKeys(const bool held[12]) const;
    std::vector<Limb> poseHand(const std::vector<Key>& keys) const;
    Rgb shade(const Hit& hit, Vec3 p, Vec3 d, const ShadowMap& shadows) const;
    QStringList describe(const std::vector<Key>& keys) const;

    int m_lowestKey;
    Camera m_cam;
    std::vector<Vec3> m_rays;
};

std::vector<Key> KeyboardScene::layKeys(const bool held[12]) const
{
    std::vector<Key> keys;
    // The octave in view and a few keys either side of it.
    for (int octave = -1; octave <= 1; ++octave)
        for (int pc = 0; pc < 12; ++pc) {
            const double place = kPlace[pc] + 7 * octave;
            if (place < -3.5 || place > 10.5)
                continue;
            Key k;
            k.pc = pc;
            k.octave = octave;
            k.black = kIsBlack[pc];
            k.pressed = octave == 0 && held[pc];
            const double drop = k.pressed ? kPressDepth : 0;
            if (k.black) {
                const double c = place * kWhite;
                k.x0 = c - 0.5 * kBlackWidth;
                k.x1 = c + 0.5 * kBlackWidth;
                k.y0 = kBlackStart;
                k.y1 = kFallboard + 2;
                k.top = kBlackHeight - drop;
                k.bottom = -drop;
            } else {
                k.x0 = place * kWhite + 0.5 * kWhiteGap;
                k.x1 = (place + 1) * kWhite - 0.5 * kWhiteGap;
                k.y0 = 0;
                k.y1 = kFallboard + 2;
                k.top = -drop;
                k.bottom = -kWhiteDepth - drop;
            }
            keys.push_back(k);
        }
    return keys;
}

std::vector<Limb> KeyboardScene::poseHand(const std::vector<Key>& keys) const
{
    // The held keys, lowest first, and which finger takes each: the thumb
    // (-1) on the lowest, the little finger (3) on the highest of three or
    // more, the others spread between as a pianist would.
    std::vector<const Key*> held;
    for (const Key& k : keys)
        if (k.pressed)
            held.push_back(&k);
    std::sort(held.begin(), held.end(), [](const Key* a, const Key* b) { return a->pc < b->pc; });
    static const std::vector<int> kFingering[6] = {{}, {1}, {-1, 2}, {-1, 1, 3}, {-1, 0, 1, 3}, {-1, 0, 1, 2, 3}};
    std::vector<int> fingers = held.size() < 6 ? kFingering[held.size()] : kFingering[5];
    if (held.size() > 5)
        held.resize(5);

    auto tipOn = [](const Key& k, int finger) {
        const double x = 0.5 * (k.x0 + k.x1);
        const double r = finger < 0 ? 7.2 : fingerTipRadius(finger);
        const double y = k.black ? kTipOnBlack : (finger < 0 ? kTipOnWhite - 10 : kTipOnWhite);
        return Vec3{x, y, k.top + 0.8 * r};
    };

    // The knuckles lie along the keyboard, as far apart as on any hand, and
    // the hand sits where the fingers' own knuckles would like it.
    const double knuckleX[4] = {0, 19, 37, 53};
    double originX = 0;
    int fingersUsed = 0;
    for (size_t i = 0; i < held.size(); ++i)
        if (fingers[i] >= 0) {
            originX += tipOn(*held[i], fingers[i]).x - knuckleX[fingers[i]] + 2.0;
            ++fingersUsed;
        }
    if (fingersUsed > 0)
        originX /= fingersUsed;
    else
        originX = tipOn(*held[0], -1).x + 30;
    // The palm settles over the middle of the chord, the fingers reaching
    // out from there to their keys.
    double centre = 0;
    for (const Key* k : held)
        centre += 0.5 * (k->x0 + k->x1) / double(held.size());
    originX = 0.5 * originX + 0.5 * (centre - 22);
    // Black keys under the fingers draw the hand further in.
    double inward = 0;
    for (const Key* k : held)
        inward += k->black ? 1.0 : 0.0;
    inward /= std::max<size_t>(1, held.size());
    const double knuckleY = kTipOnWhite - 50 + 30 * inward, knuckleZ = 56;
    const Vec3 wrist{originX + 30, knuckleY - 88, knuckleZ - 12};

    std::vector<Limb> limbs;
    bool used[4] = {false, false, false, false};
    Vec3 thumbTip{originX - 30, 16, 14};
    bool thumbDown = false;
    for (size_t i = 0; i < held.size(); ++i) {
        const Vec3 tip = tipOn(*held[i], fingers[i]);
        if (fingers[i] < 0) {
            thumbTip = tip;
            thumbDown = true;
            continue;
        }
        const int f = fingers[i];
        used[f] = true;
        const Vec3 knuckle{originX + knuckleX[f] + 0.25 * (tip.x - originX - knuckleX[f]), knuckleY + (f == 0 || f == 3 ? 4 : 0),
                           knuckleZ - (f == 3 ? 6 : 0)};
        // The last joint rises from the key, leaning back towards the player.
        const Vec3 dip = tip + normalized({0, -0.55, 1.0}) * 16.0;
        limbs.push_back(curledFingerLimb(f, knuckle, dip, tip, normalized({0, 0.4, 1}), wrist));
    }
    for (int f = 0; f < 4; ++f) {
        if (used[f])
            continue;
        // A finger with nothing to hold curls in under the hand, well clear
        // of the keys.
        const Vec3 knuckle{originX + knuckleX[f], knuckleY + 2, knuckleZ + 4};
        const Vec3 tip{knuckle.x + 2, knuckle.y + 14, 20};
        const Vec3 dip = tip + normalized({0, 0.5, 1.0}) * 15.0;
        limbs.push_back(curledFingerLimb(f, knuckle, dip, tip, normalized({0, 0.4, 1}), wrist));
    }
    for (int f = 0; f < 4; ++f) {
        const Vec3 k{originX + knuckleX[f], knuckleY, knuckleZ};
        const Vec3 w = wrist + Vec3{(f - 1.5) * 9.0, 0, 0};
        limbs.push_back(sweepLimb({k, lerp(k, w, 0.5), w}, {9.6 * (f == 3 ? 0.9 : 1.0), 11.5, 13.5}));
    }
    limbs.push_back(sweepLimb({wrist, wrist + Vec3{10, -180, -50}}, {24, 32}));
    // The thumb from the heel of the hand, its tip on the key it holds or
    // resting beside the others.
    {
        const Vec3 base{originX - 4, knuckleY - 60, knuckleZ - 16};
        const Vec3 tip = thumbTip;
        const Vec3 joint = tip + normalized(Vec3{6, -24, thumbDown ? 14.0 : 10.0}) * 22.0;
        const Vec3 mid = lerp(joint, base, 0.5) + Vec3{-6, 0, -2};
        limbs.push_back(thumbLimb(tip, joint, mid, base, normalized({-0.4, -0.3, 1})));
    }
    return limbs;
}

Rgb KeyboardScene::shade(const Hit& hit, Vec3 p, Vec3 d, const ShadowMap& shadows) const
{
    double direct = 1, sky = 1;
    shadows.lookup(p, &direct, &sky);
    const Vec3 n = hit.n;
    const Vec3 view = d * -1.0;
    const double diffuse = std::max(0.0, dot(n, kLight));
    const double halfway = std::max(0.0, dot(normalized(kLight + view), n));
    // The room's light falls off away from the window side.
    const double pool = 0.8 + 0.3 * std::exp(-std::pow((p.x - 40) / 260.0, 2));
    switch (hit.what) {
    case 1: {
        // Ivory-white keytops, a little worn and warm; fronts in their own shade.
        Rgb base = rgb8(236, 230, 214) * (0.96 + 0.05 * fbm(p.x * 0.08, p.y * 0.03, 17, 3));
        // A key held down lights up, as on a keyboard that teaches chords:
        // the chord reads at a glance even where the fingers hide the key.
        if (hit.pressed)
            base = rgb8(214, 58, 40) * (0.96 + 0.05 * fbm(p.x * 0.08, p.y * 0.03, 17, 3));
        if (n.z < 0.5)
            base = base * 0.82;
        const double spec = std::pow(halfway, 40) * 0.35;
        // The room's light fills a finger's shadow on the pale keytops, so a
        // fingertip never seems to end in a dark cap.
        return (base * (0.42 * (0.4 + 0.6 * sky) + 0.62 * diffuse * direct) + Rgb{1, 1, 1} * (spec * direct)) * pool;
    }
    case 2: {
        // Polished black: nearly all that shows is the room mirrored in it,
        // and a narrow glint; the tops stay dark against the white keys.
        const Vec3 r = n * (2 * dot(n, view)) - view;
        const double env = 0.02 + 0.06 * smoothstep(0.2, 0.95, r.z) * (n.z > 0.5 ? 1.0 : 0.6);
        const double spec = std::pow(halfway, 200) * 0.8 + std::pow(halfway, 12) * 0.03;
        const double sunk = hit.pressed ? 0.55 : 1.0;
        const Rgb base = hit.pressed ? rgb8(230, 62, 44) : rgb8(12, 10, 10);
        return (base * (0.4 + diffuse * direct) + Rgb{0.9, 0.9, 0.92} * (env * (0.4 + 0.6 * direct) * sunk)
                + Rgb{1, 0.98, 0.95} * (spec * direct))
               * pool;
    }
    case 3:  // the dark felt under the keys
        return rgb8(24, 8, 10) * (0.3 + 0.4 * direct);
    case 4: {
        // The fallboard: polished dark wood, a strip of red felt at the keys.
        if (p.z < 4 && n.y < -0.5)
            return rgb8(120, 20, 26) * (0.3 + 0.6 * direct * diffuse + 0.2 * sky);
        const double spec = std::pow(halfway, 50) * 0.6;
        return (rgb8(22, 12, 9) * (0.5 + 0.8 * diffuse * direct) + Rgb{1, 0.95, 0.9} * spec) * pool;
    }
    default:
        return rgb8(30, 18, 14) * (0.4 + 0.6 * diffuse);
    }
}

QImage KeyboardScene::render(const std::vector<int>& values, QStringList* layout) const
{
    // The keys of either octave, folded into the one in view.
    bool held[12] = {};
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == 0)
            held[(size_t(m_lowestKey) + i) % 12] = true;
    const std::vector<Key> keys = layKeys(held);
    const std::vector<Limb> limbs = poseHand(keys);

    ShadowMap shadows(-4 * kWhite, 12 * kWhite, -120, kFallboard + 10);
    for (const Limb& limb : limbs)
        shadows.addLimb(limb);

    Canvas canvas(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const size_t i = size_t(y) * size_t(kSize) + size_t(x);
            const Vec3& d = m_rays[i];
            const Vec3 o = m_cam.eye;
            Hit hit;
            // Only the keys under the stretch of the ray that passes through
            // their height can be hit.
            double xa = -kInf, xb = kInf;
            if (d.z < -1e-9) {
                const double ta = (kBlackHeight + 0.5 - o.z) / d.z, tb = (-kWhiteDepth - kPressDepth - 0.5 - o.z) / d.z;
                xa = std::min(o.x + d.x * ta, o.x + d.x * tb);
                xb = std::max(o.x + d.x * ta, o.x + d.x * tb);
            }
            for (const Key& k : keys)
                if (k.x1 >= xa && k.x0 <= xb)
                    hitBox(o, d, k.x0, k.x1, k.y0, k.y1, k.bottom, k.top, k.black ? 2 : 1, k.pressed, &hit);
            hitBox(o, d, -30 * kWhite, 30 * kWhite, -40, kFallboard + 1, -kWhiteDepth - 40, -kWhiteDepth - 2, 3, false, &hit);
            hitBox(o, d, -30 * kWhite, 30 * kWhite, kFallboard, kFallboard + 40, -kWhiteDepth - 40, 70, 4, false, &hit);
            if (hit.what == 0) {
                // The room beyond, dark and far out of focus.
                const double up = clamp01(0.5 + 0.5 * d.z);
                canvas.colour[i] = mixRgb(rgb8(18, 14, 14), rgb8(48, 40, 36), up);
                canvas.depth[i] = kInf;
                continue;
            }
            const Vec3 p = o + d * hit.t;
            // Thin dark seams where two keys meet, and a shadow down the
            // sides of a key that is held.
            Rgb c = shade(hit, p, d, shadows);
            canvas.colour[i] = c;
            canvas.depth[i] = hit.t * dot(d, m_cam.forward);
        }
    drawLimbs(canvas, limbs, m_cam, m_rays, 1.2, kShownLine * kSize / kShownSize);
    Canvas small = reduced(canvas, kPhotoSize);
    finishGrade(small);
    if (layout)
        *layout = describe(keys);
    return toImage(small);
}

QStringList KeyboardScene::describe(const std::vector<Key>& keys) const
{
    QStringList lines;
    lines << QStringLiteral("size %1").arg(kPhotoSize);
    auto at = [&](double x, double y, double z) {
        double px = 0, py = 0;
        m_cam.project({x, y, z}, &px, &py);
        return QPointF(px / kSuper, py / kSuper);
    };
    for (const Key& k : keys) {
        // A white key's top runs round the black keys beside it: its front
        // full width, its back between them.
        std::vector<QPointF> outline;
        if (k.black) {
            outline = {at(k.x0, k.y0, k.top), at(k.x1, k.y0, k.top), at(k.x1, k.y1, k.top), at(k.x0, k.y1, k.top)};
        } else {
            double back0 = k.x0, back1 = k.x1;
            for (const Key& b : keys)
                if (b.black && b.x1 > k.x0 && b.x0 < k.x1) {
                    if (b.x0 <= k.x0 + 0.5 * (k.x1 - k.x0))
                        back0 = std::max(back0, b.x1);
                    else
                        back1 = std::min(back1, b.x0);
                }
            outline = {at(k.x0, k.y0, k.top), at(k.x1, k.y0, k.top), at(k.x1, kBlackStart, k.top),
                       at(back1, kBlackStart, k.top), at(back1, k.y1, k.top), at(back0, k.y1, k.top),
                       at(back0, kBlackStart, k.top), at(k.x0, kBlackStart, k.top)};
        }
        lines << QStringLiteral("key %1 %2 %3").arg(k.pc).arg(k.octave).arg(k.pressed ? 1 : 0) + layoutPoints(outline);
    }
    return lines;
}

} // namespace

std::unique_ptr<Scene> makeKeyboardScene(const InstrumentProfile& profile)
{
    return std::make_unique<KeyboardScene>(profile);
}

} // namespace photo
