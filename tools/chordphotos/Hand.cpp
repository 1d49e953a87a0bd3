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
// and over the back of the hand: a slender hand, so that the strings beside
// each fingertip stay in view.
const double kTipRadius = 6.7;
std::vector<double> fingerRadii(int f, double slim)
{
    const double w = kWidth[f] * slim;
    return {kTipRadius * w, 7.0 * w, 7.9 * w, 9.0 * w, 9.6 * w};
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

    // A barre covers from the treble edge down to the bass-most note at the
    // lowest fret; nothing it covers may be open, unplayed or lower.
    int atLow = 0, barreFrom = n;
    for (const Note& note : notes)
        if (note.fret == low) {
            ++atLow;
            barreFrom = std::min(barreFrom, note.course);
        }
    std::vector<Note> rest = notes;
    if (atLow >= 3 || (notes.size() > 4 && atLow >= 2)) {
        bool covered = true;
        for (int c = barreFrom; c < n; ++c)
            covered = covered && frets[size_t(c)] >= low;
        std::vector<Note> others;
        for (const Note& note : notes)
            if (!(note.fret == low && note.course >= barreFrom))
                others.push_back(note);
        if (covered && others.size() <= 3) {
            plan.push_back({0, low, barreFrom, true, 0});
            rest = others;
        }
    }
    const bool barre = !plan.empty();

    std::sort(rest.begin(), rest.end(), [](const Note& a, const Note& b) {
        return a.fret != b.fret ? a.fret < b.fret : a.course < b.course;
    });
    std::vector<int> fingers = barre ? std::vector<int>{1, 2, 3} : std::vector<int>{0, 1, 2, 3};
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
            behind += rest[j].fret == rest[i].fret && rest[j].course > rest[i].course ? 1 : 0;
        plan.push_back({best[i], rest[i].fret, rest[i].course, false, behind});
    }
    return plan;
}

namespace {

// Straight bones between the joints, each sampled densely enough that the
// spheres along it make a smooth surface; the spheres themselves round the
// joints off.
Limb sweep(const std::vector<Vec3>& pts, const std::vector<double>& radii)
{
    Limb limb;
    double arc = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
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
    const double slim = neck.spec().fingerSlim;
    for (const Placement& p : plan) {
        const double r = fingerTipRadius(p.finger, slim);
        // Each fingertip with another at its fret on its treble side stands
        // a fingertip's width further back.
        int widest = 0;
        for (const Placement& q : plan)
            if (q.fret == p.fret)
                widest = std::max(widest, q.behind);
        const double front = r + 1.2;
        const double space = neck.fretX(p.fret) - neck.fretX(p.fret - 1);
        const double room = std::max(0.0, 0.92 * space - front - r);
        const double step = std::min(2.2 * r, widest > 0 ? room / widest : 0.0);
        const double back = p.behind * step;
        const double x = neck.fretX(p.fret) - front - back;
        if (p.barre) {
            // The barre's end lies on the bass-most string it holds.
            const double y = neck.courseY(p.course, x) - 0.6 * r;
            tips.push_back({{x, y, crown + r * 0.8}, &p});
            for (int c = p.course; c < neck.courses(); ++c)
                pose.presses.push_back({c, x, p.fret, p.finger});
        } else {
            // The pad bulges round the string on the side the finger comes
            // from, so that seen from the player's side the fingertip ends on
            // its string rather than beyond it.
            const double y = neck.courseY(p.course, x) - 0.55 * r;
            tips.push_back({{x, y, crown + r * 0.78}, &p});
            pose.presses.push_back({p.course, x, p.fret, p.finger});
        }
    }

    // The knuckles lie in a row beyond the treble edge, a little above the
    // fingerboard. Each pressing finger's knuckle stands level with its
    // fingertip along the neck, so the finger comes straight across the
    // strings to its note and no finger lies along a string; the row keeps
    // a hand's spacing, and a finger whose note lies beyond the hand's
    // stretch leans to reach it.
    const double kMinGap = 15, kMaxGap = 30, kRestGap = 18;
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
    // Strings not played on the bass side are damped by the thumb hooked
    // over the neck; that grip brings the palm round the neck, the knuckles
    // closer to it and higher.
    int muted = 0;
    while (muted < int(frets.size()) && frets[size_t(muted)] < 0)
        ++muted;
    const double gripY = muted > 0 ? 6.0 : 0.0;
    const double gripZ = muted > 0 ? 8.0 : 0.0;
    auto knuckleOf = [&](int f) {
        const double x = std::max(knuckleX[f], neck.fretX(1) - 34);
        return Vec3{x, neck.trebleEdge(x) - 28.0 + gripY, -4.0 + 0.15 * meanReach + gripZ};
    };

    // The back of the hand runs from the knuckles down behind the neck to
    // the wrist, which swings under the neck with how far the fingers reach.
    HandFrame frame;
    frame.origin = knuckleOf(0);
    frame.yaw = std::atan2(knuckleOf(3).y - knuckleOf(0).y, knuckleOf(3).x - knuckleOf(0).x);
    const Vec3 wrist = frame.at(26, -24 + 1.2 * (meanReach - 14), -58);

    bool used[4] = {false, false, false, false};
    const Vec3 pole = normalized({0, 0.5, 1});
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
        // from above and the string shows on both sides of it.
        const double steep = 78.0 * M_PI / 180.0;
        const Vec3 up = normalized({(knuckle.x - t.centre.x) * 0.004, -std::cos(steep), std::sin(steep)});
        const Vec3 dip = t.centre + up * (kDistal[f] - fingerTipRadius(f, slim));
        pose.fingerLimb[f] = int(pose.limbs.size());
        pose.limbs.push_back(curledFinger(f, knuckle, dip, t.centre, pole, wrist, slim));
        pose.limbs.back().pressing = true;
    }
    // Fingers with nothing to hold are lifted off the neck, gently curled,
    // their tips raised above the treble edge, where they cover no string.
    for (int f = 0; f < 4; ++f) {
        if (used[f])
            continue;
        const Vec3 knuckle = knuckleOf(f);
        const Vec3 tip = knuckle + Vec3{-2.0, 0.0, 40.0};
        const Vec3 dip = tip + normalized({0, -0.45, -1.0}) * (kDistal[f] - fingerTipRadius(f, slim));
        pose.fingerLimb[f] = int(pose.limbs.size());
        pose.limbs.push_back(curledFinger(f, knuckle, dip, tip, normalized({0, 1, 0.3}), wrist, slim));
    }

    for (int f = 0; f < 4; ++f) {
        const Vec3 k = knuckleOf(f);
        const Vec3 w = wrist + Vec3{(f - 1.5) * 8.0, 0, 0};
        pose.limbs.push_back(sweep({k, lerp(k, w, 0.5), w}, {9.4 * kWidth[f], 11.0, 13.0}));
    }
    pose.limbs.push_back(sweep({wrist, frame.at(60, -10, -170)}, {24, 32}));

    // The thumb: behind the neck, only its tip showing at the bass edge, or
    // hooked over the edge with its pad on the silent strings, which it
    // damps; the cross at the nut says they are silent.
    {
        const Vec3 base = frame.at(4, 26, -50);
        const double x = frame.at(24, 0, 0).x;
        const double edge = neck.bassEdge(x);
        if (muted > 0) {
            // A short string that starts further up the neck is not under the
            // thumb; the thumb rests on the edge of the board there.
            const int inner = std::min(muted, neck.courses()) - 1;
            const double reachY = neck.isShort(inner) && x < neck.startX(inner) ? edge - 1.0 : neck.courseY(inner, x) - 1.0;
            const Vec3 mid{x - 6, edge - 8, -30}, joint{x - 1, edge + 6, -10}, tip{x + 2, reachY, crown + 5.5};
            pose.limbs.push_back(thumbLimb(tip, joint, mid, base, Vec3{0, 0.6, 0.8}));
        } else {
            const Vec3 mid{x - 4, edge - 14, -34}, joint{x, edge - 3, -22}, tip{x + 3, edge + 1.5, -10};
            pose.limbs.push_back(thumbLimb(tip, joint, mid, base, Vec3{0, 0.3, -1}));
        }
    }
    return pose;
}

double fingerTipRadius(int finger, double slim) { return kTipRadius * kWidth[finger] * slim; }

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
