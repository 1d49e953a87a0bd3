#include "Hand.h"

#include <algorithm>

namespace photo {

namespace {

// An adult hand, index to little finger, in millimetres.
const double kProximal[4] = {44, 49, 46, 36};
const double kMiddle[4] = {25, 29, 27, 20};
const double kDistal[4] = {22, 24, 23, 20};
const double kWidth[4] = {1.0, 1.04, 0.98, 0.86};  // relative thickness
// Radii of the index finger at its tip, last joint, middle joint, knuckle
// and over the back of the hand: a slender hand, the fingers hardly wider
// over the strings than at their tips, so that the strings beside each
// fingertip and the fingertips beside each finger stay in view.
const double kTipRadius = 6.7;
// How far, in fingertip radii, a fingertip stands behind the one on the
// string on its treble side at the same fret, at least: the finger crossing
// that string behind it leaves its middle in view.
const double kStagger = 1.8;
std::vector<double> fingerRadii(int f, double slim)
{
    const double w = kWidth[f] * slim;
    return {kTipRadius * w, 6.8 * w, 7.2 * w, 8.2 * w, 9.4 * w};
}

struct Note {
    int course, fret;
};

} // namespace

std::vector<Placement> planFingers(const std::vector<int>& frets)
{
    const int n = int(frets.size());
    std::vector<Note> notes;
    for (int c = 0; c < n; ++c)
        if (frets[size_t(c)] > 0)
            notes.push_back({c, frets[size_t(c)]});
    std::vector<Placement> plan;
    if (notes.empty())
        return plan;
    int low = 999;
    for (const Note& note : notes)
        low = std::min(low, note.fret);

    // A barre covers from the treble edge down to the bass-most note at its
    // fret; nothing it covers may be open, unplayed or lower. At the lowest
    // fret it takes three strings there (two, where the notes outnumber the
    // fingers); higher up, three strings at one fret are held by one finger
    // laid across rather than by three fingertips crowded into one fret
    // space, half hidden behind each other.
    std::vector<int> fretsUsed;
    for (const Note& note : notes)
        fretsUsed.push_back(note.fret);
    std::sort(fretsUsed.begin(), fretsUsed.end());
    fretsUsed.erase(std::unique(fretsUsed.begin(), fretsUsed.end()), fretsUsed.end());
    std::vector<Note> items = notes;  // what the fingers hold: notes, and the barre as one
    int barreIndex = -1;
    for (int f : fretsUsed) {
        int at = 0, from = n;
        for (const Note& note : notes)
            if (note.fret == f) {
                ++at;
                from = std::min(from, note.course);
            }
        const bool wanted = f == low ? at >= 3 || (notes.size() > 4 && at >= 2) : at >= 3;
        bool covered = true;
        for (int c = from; c < n; ++c)
            covered = covered && frets[size_t(c)] >= f;
        std::vector<Note> others;
        for (const Note& note : notes)
            if (!(note.fret == f && note.course >= from))
                others.push_back(note);
        if (wanted && covered && others.size() <= 3) {
            items = others;
            items.push_back({from, f});
            std::sort(items.begin(), items.end(), [](const Note& x, const Note& y) {
                return x.fret != y.fret ? x.fret < y.fret : x.course < y.course;
            });
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].fret == f && items[i].course == from)
                    barreIndex = int(i);
            break;
        }
    }

    std::vector<Note>& rest = items;
    if (barreIndex < 0)
        std::sort(rest.begin(), rest.end(), [](const Note& x, const Note& y) {
            return x.fret != y.fret ? x.fret < y.fret : x.course < y.course;
        });
    const std::vector<int> fingers = {0, 1, 2, 3};
    // More notes than fingers cannot be held; the highest ones are left out.
    if (rest.size() > fingers.size())
        rest.resize(fingers.size());

    // Fingers in rising order along the notes, each as near as it can be to
    // "one finger per fret" counted from the lowest fret.
    const size_t k = rest.size();
    std::vector<int> best;
    double bestCost = 1e9;
    std::vector<bool> pick(fingers.size(), false);
    std::fill(pick.begin(), pick.begin() + long(k), true);
    do {
        std::vector<int> chosen;
        for (size_t i = 0; i < fingers.size(); ++i)
            if (pick[i])
                chosen.push_back(fingers[i]);
        double cost = 0;
        for (size_t i = 0; i < k; ++i) {
            const double ideal = rest[i].fret - low;
            cost += (chosen[i] - ideal) * (chosen[i] - ideal);
        }
        if (cost < bestCost - 1e-9) {
            bestCost = cost;
            best = chosen;
        }
    } while (std::prev_permutation(pick.begin(), pick.end()));

    for (size_t i = 0; i < k; ++i) {
        int behind = 0;
        for (size_t j = 0; j < k; ++j)
            behind += rest[j].fret == rest[i].fret && rest[j].course > rest[i].course && int(j) != barreIndex ? 1 : 0;
        plan.push_back({best[i], rest[i].fret, rest[i].course, int(i) == barreIndex, behind});
    }
    // The barre first: the hand is placed round it.
    std::stable_sort(plan.begin(), plan.end(), [](const Placement& x, const Placement& y) { return x.barre && !y.barre; });
    return plan;
}

namespace {

// Straight bones between the joints, each sampled densely enough that the
// spheres along it make a smooth surface; the spheres themselves round the
// joints off.
Limb sweep(const std::vector<Vec3>& pts, const std::vector<double>& radii)
{
    Limb limb;
    limb.bone = pts;
    limb.boneRadius = radii;
    double arc = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        limb.boneArc.push_back(arc);
        const Vec3 a = pts[i], b = pts[i + 1];
        const double segLen = length(b - a);
        // Close enough that the spheres' silhouette does not scallop: a
        // third of a radius leaves bumps of a fiftieth of it.
        const double step = std::max(0.5, std::min(radii[i], radii[i + 1]) * 0.33);
        const int steps = std::max(1, int(std::ceil(segLen / step)));
        for (int s = 0; s < steps; ++s) {
            const double t = s / double(steps);
            limb.centre.push_back(lerp(a, b, t));
            limb.radius.push_back(mix(radii[i], radii[i + 1], t));
            limb.arc.push_back(arc + segLen * t);
        }
        arc += segLen;
    }
    limb.boneArc.push_back(arc);
    limb.centre.push_back(pts.back());
    limb.radius.push_back(radii.back());
    limb.arc.push_back(arc);
    limb.dorsal.assign(limb.centre.size(), Vec3{0, 0, 1});
    return limb;
}

// The back of a finger faces away from the inside of its curl: set where
// the curl is clearest, by the middle joint, and carried along the finger
// so that it turns smoothly with each bone.
void setDorsal(Limb& limb, Vec3 knuckle, Vec3 tip, Vec3 outward, double arcOfMiddleJoint)
{
    const Vec3 side = normalized(cross(tip - knuckle, outward));
    const size_t n = limb.centre.size();
    auto rawAt = [&](size_t i) {
        const size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, n - 1);
        return normalized(cross(normalized(limb.centre[b] - limb.centre[a]), side));
    };
    size_t mid = 0;
    while (mid + 1 < n && limb.arc[mid] < arcOfMiddleJoint)
        ++mid;
    Vec3 d = rawAt(mid);
    if (dot(d, outward) < 0)
        d = d * -1.0;
    limb.dorsal[mid] = d;
    for (size_t i = mid + 1; i < n; ++i) {
        Vec3 e = rawAt(i);
        limb.dorsal[i] = dot(e, limb.dorsal[i - 1]) < 0 ? e * -1.0 : e;
    }
    for (size_t i = mid; i-- > 0;) {
        Vec3 e = rawAt(i);
        limb.dorsal[i] = dot(e, limb.dorsal[i + 1]) < 0 ? e * -1.0 : e;
    }
}

// Middle joint of a two-bone chain from a to c, bending towards `pole`.
Vec3 bend(Vec3 a, Vec3 c, double la, double lb, Vec3 pole)
{
    const double dist = length(c - a);
    const double cosA = std::max(-1.0, std::min(1.0, (la * la + dist * dist - lb * lb) / (2 * la * dist)));
    const Vec3 axis = normalized(c - a);
    const Vec3 perp = normalized(pole - axis * dot(pole, axis));
    return a + axis * (la * cosA) + perp * (la * std::sqrt(1 - cosA * cosA));
}

// A finger through its joints, tip first, running on into the back of the
// hand towards the wrist; `outward` points away from the inside of its curl.
Limb fingerThrough(int f, Vec3 tip, Vec3 dip, Vec3 pip, Vec3 knuckle, Vec3 wrist, Vec3 outward, double slim = 1.0)
{
    const Vec3 base = knuckle + normalized(wrist - knuckle) * 14.0;
    Limb limb = sweep({tip, dip, pip, knuckle, base}, fingerRadii(f, slim));
    limb.finger = true;
    const double dDip = length(dip - tip), dPip = dDip + length(pip - dip), dKnuckle = dPip + length(knuckle - pip);
    limb.joints = {dDip, dPip, dKnuckle};
    limb.nailStart = 0.5;
    limb.nailEnd = std::min(10.5, dDip - 2.0);
    setDorsal(limb, knuckle, tip, outward, dPip);
    return limb;
}

// A curled finger from its knuckle to a tip whose last joint is given; the
// middle joint bends towards `pole`.
Limb curledFinger(int f, Vec3 knuckle, Vec3 dip, Vec3 tip, Vec3 pole, Vec3 wrist, double slim = 1.0)
{
    // Keep the knuckle within reach of the fingertip's last joint.
    const double reach = kProximal[f] + kMiddle[f];
    const double closest = std::abs(kProximal[f] - kMiddle[f]) + 6.0;
    const double dist = length(dip - knuckle);
    if (dist > reach - 1.0)
        knuckle = dip + normalized(knuckle - dip) * (reach - 1.0);
    else if (dist < closest)
        knuckle = dip + normalized(knuckle - dip) * closest;
    const Vec3 pip = bend(knuckle, dip, kProximal[f], kMiddle[f], pole);
    return fingerThrough(f, tip, dip, pip, knuckle, wrist, normalized(pip - 0.5 * (knuckle + dip)), slim);
}

// The hand as a rigid frame: knuckles along its x axis from the index's,
// its y axis pointing away from the neck, turned about the vertical.
struct HandFrame {
    Vec3 origin;  // the index finger's knuckle
    double yaw = 0;
    Vec3 at(double x, double y, double z) const
    {
        const double c = std::cos(yaw), s = std::sin(yaw);
        return {origin.x + c * x - s * y, origin.y + s * x + c * y, origin.z + z};
    }
};

} // namespace

HandPose poseHand(const std::vector<int>& frets, const Neck& neck)
{
    HandPose pose;
    const std::vector<Placement> plan = planFingers(frets);
    const double crown = neck.fretCrown();

    // Where each placed finger's pad meets its string: its front edge just
    // short of the fret wire, so the wire, and the fret it marks, stay in
    // view in front of the fingertip. Fingers staggered back from a shared
    // fret are pressed closer together where the fret space is short.
    struct Tip {
        Vec3 centre;
        const Placement* place;
    };
    std::vector<Tip> tips;
    // Fingertips sharing a short fret space are drawn more slender still,
    // so that each shows past the finger crossing behind it (see below).
    double slim = fingerSlimFor(neck);
    for (const Placement& p : plan) {
        int sharing = 0;
        for (const Placement& q : plan)
            sharing += q.fret == p.fret && !q.barre ? 1 : 0;
        if (sharing < 2)
            continue;
        const double space = neck.fretX(p.fret) - neck.fretX(p.fret - 1);
        const double fits = (space - std::max(1.2, 0.07 * space)) / (2.0 + kStagger * (sharing - 1));
        slim = std::min(slim, fits / fingerTipRadius(1));
    }
    for (const Placement& p : plan) {
        const double r = fingerTipRadius(p.finger, slim);
        // Each fingertip with another at its fret on its treble side stands
        // a fingertip's width further back.
        int widest = 0;
        for (const Placement& q : plan)
            if (q.fret == p.fret)
                widest = std::max(widest, q.behind);
        // Close behind the wire, yet clearly within the fret space at the
        // size the page shows it.
        const double front = r + std::max(1.2, 0.07 * (neck.fretX(p.fret) - neck.fretX(p.fret - 1)));
        // Fingertips sharing a fret stand in a slant, each further back
        // than the one on its treble side by enough that the finger
        // crossing that string behind it leaves its middle in view; the
        // last no further back than to touch the wire behind.
        const double space = neck.fretX(p.fret) - neck.fretX(p.fret - 1);
        const double room = std::max(0.0, space - front - r);
        const double step = std::min(2.2 * r, widest > 0 ? std::max(kStagger * r, room / widest) : 0.0);
        const double back = p.behind * step;
        const double x = neck.fretX(p.fret) - front - back;
        // The fingertip's middle over its string, as the picture shows it
        // from a little over the bass side (see FrettedScene.cpp), the pad
        // a little past it: the end of the finger reaches well past the
        // string, so the string runs through the fingertip and not along its
        // edge. A barre's end lies on the bass-most string it holds.
        // A slender fingertip crowded into a short fret space sits further
        // past its string, still over it, so that its end reaches as far.
        const double z = crown + r * 0.8;
        const double gap = neck.courseSpacing(x);
        const double past = std::max(0.15 * r, std::min(0.45 * gap - r, 0.65 * r));
        const double y = neck.courseY(p.course, x) + kTipLead * (z - neck.restZ(p.course, x)) + past;
        tips.push_back({{x, y, z}, &p});
        if (p.barre) {
            for (int c = p.course; c < neck.courses(); ++c)
                pose.presses.push_back({c, x, p.fret, p.finger});
        } else {
            pose.presses.push_back({p.course, x, p.fret, p.finger});
        }
    }

    // The knuckles lie in a row beyond the treble edge, a little above the
    // fingerboard. Each pressing finger's knuckle stands level with its
    // fingertip along the neck, so the finger comes straight across the
    // strings to its note and no finger lies along a string; the row keeps
    // a hand's spacing, and a finger whose note lies beyond the hand's
    // stretch leans to reach it.
    // Knuckles no closer than the fingers are thick there.
    const double kMinGap = 16.5 * slim, kMaxGap = 30, kRestGap = 18;
    double knuckleX[4];
    bool placed[4] = {false, false, false, false};
    for (const Tip& t : tips) {
        const int f = t.place->finger;
        knuckleX[f] = t.centre.x - (t.place->barre ? 0.0 : 2.0);
        placed[f] = true;
    }
    int anchor = -1;
    for (int f = 0; f < 4 && anchor < 0; ++f)
        if (placed[f])
            anchor = f;
    if (anchor < 0) {
        anchor = 0;
        knuckleX[0] = neck.fretX(2) - 20;
        placed[0] = true;
    }
    for (int f = anchor - 1; f >= 0; --f)
        if (!placed[f])
            knuckleX[f] = knuckleX[f + 1] - kRestGap;
    for (int f = anchor + 1; f < 4; ++f)
        if (!placed[f])
            knuckleX[f] = knuckleX[f - 1] + kRestGap;
    for (int round = 0; round < 8; ++round)
        for (int f = 0; f + 1 < 4; ++f) {
            const double gap = knuckleX[f + 1] - knuckleX[f];
            const double want = std::max(kMinGap, std::min(kMaxGap, gap));
            const double shift = 0.5 * (want - gap);
            knuckleX[f] -= shift;
            knuckleX[f + 1] += shift;
        }
    double meanReach = 0;
    for (const Tip& t : tips)
        meanReach += (t.centre.y - neck.trebleEdge(t.centre.x)) / double(tips.size());
    auto knuckleOf = [&](int f) {
        const double x = std::max(knuckleX[f], neck.fretX(1) - 34);
        return Vec3{x, neck.trebleEdge(x) - 28.0, -4.0 + 0.15 * meanReach};
    };

    // The back of the hand runs from the knuckles down behind the neck to
    // the wrist, which swings under the neck with how far the fingers reach.
    Vec3 knuckles[4];
    for (int f = 0; f < 4; ++f)
        knuckles[f] = knuckleOf(f);
    HandFrame frame;
    frame.origin = knuckleOf(0);
    frame.yaw = std::atan2(knuckleOf(3).y - knuckleOf(0).y, knuckleOf(3).x - knuckleOf(0).x);
    const Vec3 wrist = frame.at(26, -24 + 1.2 * (meanReach - 14), -58);

    bool used[4] = {false, false, false, false};
    for (const Tip& t : tips) {
        const int f = t.place->finger;
        used[f] = true;
        const Vec3 knuckle = knuckleOf(f);
        if (t.place->barre) {
            // Laid flat across the strings, bending down over the treble edge.
            const double x = t.centre.x;
            const Vec3 dip{x - 0.5, t.centre.y - (kDistal[f] - fingerTipRadius(f, slim)), t.centre.z + 0.3};
            const Vec3 pip{x - 1.5, std::min(dip.y - kMiddle[f], neck.trebleEdge(x) + 1.0), t.centre.z + 1.6};
            pose.fingerLimb[f] = int(pose.limbs.size());
            pose.limbs.push_back(fingerThrough(f, t.centre, dip, pip, knuckle, wrist, {0, 0, 1}, slim));
            pose.limbs.back().pressing = true;
            continue;
        }
        // The last joint stands nearly upright on the string, leaning back
        // a little over the treble side, so the pad comes down on the string
        // from above and the string shows on both sides of it. The middle
        // bone goes on across the strings in the same plane, rising towards
        // the treble edge: over the strings the finger runs straight to its
        // fingertip, and bends towards its knuckle only further up, so that
        // its side never ends on a string like a fingertip of its own.
        const double steep = 78.0 * M_PI / 180.0;
        const Vec3 up = normalized({0, -std::cos(steep), std::sin(steep)});
        const Vec3 dip = t.centre + up * (kDistal[f] - fingerTipRadius(f, slim));
        const Vec3 pip = dip + normalized({0, -0.85, 0.55}) * kMiddle[f];
        knuckles[f] = pip + normalized(knuckle - pip) * kProximal[f];
        pose.fingerLimb[f] = int(pose.limbs.size());
        pose.limbs.push_back(fingerThrough(f, t.centre, dip, pip, knuckles[f], wrist,
                                           normalized(pip - 0.5 * (knuckles[f] + dip)), slim));
        pose.limbs.back().pressing = true;
    }
    // Fingers with nothing to hold curl in towards the palm beyond the
    // treble edge, where they cover no string and stand out of the way.
    for (int f = 0; f < 4; ++f) {
        if (used[f])
            continue;
        const Vec3 knuckle = knuckleOf(f);
        const Vec3 tip = knuckle + Vec3{0.0, -12.0, 20.0};
        const Vec3 dip = tip + normalized({0, 0.2, 1.0}) * (kDistal[f] - fingerTipRadius(f, slim));
        pose.fingerLimb[f] = int(pose.limbs.size());
        pose.limbs.push_back(curledFinger(f, knuckle, dip, tip, normalized({0, 1, 0.3}), wrist, slim));
    }

    for (int f = 0; f < 4; ++f) {
        const Vec3 k = knuckles[f];
        const Vec3 w = wrist + Vec3{(f - 1.5) * 8.0, 0, 0};
        pose.limbs.push_back(sweep({k, lerp(k, w, 0.5), w}, {9.4 * kWidth[f], 11.0, 13.0}));
    }
    pose.limbs.push_back(sweep({wrist, frame.at(60, -10, -170)}, {24, 32}));

    // The thumb behind the neck, out of sight under the board: over the
    // bass edge it would lie across the strings like a stop. A string not
    // played is marked by its cross at the nut.
    {
        const Vec3 base = frame.at(4, 26, -50);
        const double x = frame.at(24, 0, 0).x;
        const double edge = neck.bassEdge(x);
        const Vec3 mid{x - 4, edge - 18, -36}, joint{x, edge - 10, -26}, tip{x + 3, edge - 7, -16};
        pose.limbs.push_back(thumbLimb(tip, joint, mid, base, Vec3{0, 0.3, -1}));
    }
    return pose;
}

double fingerTipRadius(int finger, double slim) { return kTipRadius * kWidth[finger] * slim; }

double fingerSlimFor(const Neck& neck)
{
    // The fingertip's width against the strings' spacing where the chord
    // is held: a fingertip centred on its string ends a little past half
    // way to the next. Short fret spaces, where fingers crowd at one fret,
    // ask for slenderer fingers still.
    const FrettedSpec& spec = neck.spec();
    const double spacing = neck.courseSpacing(0.5 * (std::max(0.0, neck.viewStartX()) + neck.viewEndX()));
    const double space = neck.fretX(spec.lastFret) - neck.fretX(spec.lastFret - 1);
    return std::min(spec.fingerSlim, std::min(kTipShare * spacing, kTipOfSpace * space) / kTipRadius);
}

Limb sweepLimb(const std::vector<Vec3>& pts, const std::vector<double>& radii) { return sweep(pts, radii); }

Limb curledFingerLimb(int finger, Vec3 knuckle, Vec3 dip, Vec3 tip, Vec3 pole, Vec3 wrist, double slim)
{
    return curledFinger(finger, knuckle, dip, tip, pole, wrist, slim);
}

Limb thumbLimb(Vec3 tip, Vec3 joint, Vec3 mid, Vec3 base, Vec3 outward)
{
    Limb thumb = sweep({tip, joint, mid, base}, {7.2, 8.0, 10.0, 13.0});
    thumb.finger = true;
    thumb.joints = {length(joint - tip), length(joint - tip) + length(mid - joint)};
    thumb.nailStart = 0.5;
    thumb.nailEnd = 11.0;
    setDorsal(thumb, base, tip, outward, thumb.joints[0]);
    return thumb;
}

} // namespace photo
