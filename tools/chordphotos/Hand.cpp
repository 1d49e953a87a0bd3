#include "Hand.h"

#include <algorithm>

namespace photo {

namespace {

// An adult hand, index to little finger, in millimetres.
const double kProximal[4] = {44, 49, 46, 36};
const double kMiddle[4] = {25, 29, 27, 20};
const double kDistal[4] = {22, 24, 23, 20};
const double kWidth[4] = {1.0, 1.04, 0.98, 0.86};  // relative thickness
const double kKnuckleX[4] = {0, 19, 37, 53};        // knuckles along the neck from the index's
// How far a finger's knuckle moves along the neck for each millimetre its
// tip reaches across it, and how far each knuckle gives from the hand's
// frame towards where its own finger wants it.
const double kLeanPerReach = 1.6;
const double kKnuckleGive = 0.85;
// Radii of the index finger at its tip, last joint, middle joint, knuckle
// and over the back of the hand: a slender hand, so that the strings beside
// each fingertip stay in view.
const double kTipRadius = 6.7;
std::vector<double> fingerRadii(int f)
{
    const double w = kWidth[f];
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
            plan.push_back({0, low, barreFrom, true, 4.0});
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
        // Fingers sharing a fret on neighbouring strings would collide:
        // counted from the treble side, each one next to another stands a
        // little further back from the wire; with a string between them
        // two fingertips fit side by side.
        double back = 4.5;
        int previous = -1;
        for (int c = int(frets.size()) - 1; c >= rest[i].course; --c) {
            bool here = false;
            for (size_t j = 0; j < k; ++j)
                here = here || (rest[j].fret == rest[i].fret && rest[j].course == c);
            if (!here)
                continue;
            if (previous >= 0)
                back += previous - c == 1 ? 8.0 : 2.0;
            previous = c;
        }
        plan.push_back({best[i], rest[i].fret, rest[i].course, false, back});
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
        const double step = std::max(0.5, std::min(radii[i], radii[i + 1]) * 0.2);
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
Limb fingerThrough(int f, Vec3 tip, Vec3 dip, Vec3 pip, Vec3 knuckle, Vec3 wrist, Vec3 outward)
{
    const Vec3 base = knuckle + normalized(wrist - knuckle) * 14.0;
    Limb limb = sweep({tip, dip, pip, knuckle, base}, fingerRadii(f));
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
Limb curledFinger(int f, Vec3 knuckle, Vec3 dip, Vec3 tip, Vec3 pole, Vec3 wrist)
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
    return fingerThrough(f, tip, dip, pip, knuckle, wrist, normalized(pip - 0.5 * (knuckle + dip)));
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

// Best rigid placement (shift and turn in the fingerboard's plane) of the
// template knuckles onto where each finger would like its knuckle.
HandFrame fitFrame(const std::vector<Vec3>& from, const std::vector<Vec3>& to)
{
    HandFrame frame;
    Vec3 a, b;
    for (size_t i = 0; i < from.size(); ++i) {
        a = a + from[i];
        b = b + to[i];
    }
    a = a * (1.0 / from.size());
    b = b * (1.0 / to.size());
    double dotSum = 0, crossSum = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        const Vec3 p = from[i] - a, q = to[i] - b;
        dotSum += p.x * q.x + p.y * q.y;
        crossSum += p.x * q.y - p.y * q.x;
    }
    frame.yaw = from.size() > 1 && std::hypot(dotSum, crossSum) > 1 ? std::atan2(crossSum, dotSum) : 0.0;
    frame.yaw = std::max(-0.45, std::min(0.45, frame.yaw));
    const double c = std::cos(frame.yaw), s = std::sin(frame.yaw);
    frame.origin = {b.x - (c * a.x - s * a.y), b.y - (s * a.x + c * a.y), b.z};
    return frame;
}

} // namespace

HandPose poseHand(const std::vector<int>& frets, const Neck& neck)
{
    HandPose pose;
    const std::vector<Placement> plan = planFingers(frets);
    const double crown = neck.fretCrown();

    // Where each placed finger's pad meets its string.
    struct Tip {
        Vec3 centre;
        const Placement* place;
    };
    std::vector<Tip> tips;
    for (const Placement& p : plan) {
        // A slant wider than the fret space is pressed together to fit it.
        double widest = 4.5;
        for (const Placement& q : plan)
            if (q.fret == p.fret)
                widest = std::max(widest, q.back);
        const double room = 0.6 * (neck.fretX(p.fret) - neck.fretX(p.fret - 1));
        const double back = widest > room ? 4.5 + (p.back - 4.5) * (room - 4.5) / (widest - 4.5) : p.back;
        const double x = neck.fretX(p.fret) - back;
        const double r = kTipRadius * kWidth[p.finger];
        if (p.barre) {
            const double y = neck.courseY(p.course, x) + 3.0;
            tips.push_back({{x, y, crown + r * 0.8}, &p});
            for (int c = p.course; c < neck.courses(); ++c)
                pose.presses.push_back({c, x});
        } else {
            const double y = neck.courseY(p.course, x);
            tips.push_back({{x, y, crown + r * 0.78}, &p});
            pose.presses.push_back({p.course, x});
        }
    }

    // Strings not played on the bass side are damped by the thumb hooked
    // over the edge of the neck; that grip turns the hand and brings the
    // palm closer to the neck.
    int muted = 0;
    while (muted < int(frets.size()) && frets[size_t(muted)] < 0)
        ++muted;
    const bool thumbOver = muted > 0;

    // Each finger would like its knuckle a hand's depth beyond its tip. The
    // arm comes from the body's side, so near the nut the fingers lean
    // back towards it and high up the neck they lean the other way; the
    // further a finger reaches across the neck, the more it leans.
    const double lean[4] = {6, 3, -1, -5};
    const double middle = 0.5 * (neck.viewStartX() + neck.viewEndX());
    std::vector<Vec3> from, to;  // template knuckles; wanted knuckles, with z the finger's reach
    for (const Tip& t : tips) {
        const int f = t.place->finger;
        const double reach = t.centre.y - neck.trebleEdge(t.centre.x);
        // A finger laid across as a barre keeps its knuckle by its fret.
        const double towardsMiddle = t.place->barre ? 0.0 : 0.5 + 0.5 * std::max(-1.0, std::min(1.0, (middle - t.centre.x) / 70.0));
        from.push_back({kKnuckleX[f], 0, 0});
        to.push_back({t.centre.x + lean[f] + kLeanPerReach * towardsMiddle * reach, t.centre.y - 46.0, reach});
    }
    HandFrame frame;
    if (tips.empty()) {
        frame.origin = {neck.fretX(2) - 26, neck.trebleEdge(0) - 30, 0};
    } else {
        frame = fitFrame(from, to);
    }
    double meanReach = 0;
    for (const Tip& t : tips)
        meanReach += (t.centre.y - neck.trebleEdge(t.centre.x)) / tips.size();
    // The knuckles stay beyond the treble edge, lower the less they reach.
    frame.origin.y = std::min(frame.origin.y, neck.trebleEdge(frame.origin.x) - 20.0);
    frame.origin.z = -18.0 + 0.2 * meanReach;
    if (thumbOver) {
        frame.yaw += 0.14 + 0.13 * muted;
        frame.origin.y += 2.0 + 7.0 * muted;
        frame.origin.z += 2.0 + 4.0 * muted;
    }
    frame.origin.x = std::max(frame.origin.x, neck.fretX(1) - 30);

    auto knuckleOf = [&](int f) { return frame.at(kKnuckleX[f], 0, 0); };
    // The wrist swings under the neck with how far the fingers reach.
    const Vec3 wrist = frame.at(26, -20 + 1.5 * (meanReach - 14), -50);

    bool used[4] = {false, false, false, false};
    const Vec3 pole = normalized({0, 0.5, 1});
    for (size_t i = 0; i < tips.size(); ++i) {
        const Tip& t = tips[i];
        const int f = t.place->finger;
        used[f] = true;
        // Knuckles give towards where their own finger wants them, a finger
        // reaching further than the others raising its knuckle.
        Vec3 knuckle = knuckleOf(f);
        const Vec3 wanted{to[i].x, to[i].y, knuckle.z + 0.4 * (to[i].z - meanReach)};
        knuckle = knuckle + (wanted - knuckle) * kKnuckleGive;
        if (t.place->barre) {
            // Laid flat across the strings, bending down over the treble edge.
            const double x = t.centre.x;
            const Vec3 dip{x - 0.5, t.centre.y - (kDistal[f] - kTipRadius), t.centre.z + 0.3};
            const Vec3 pip{x - 1.5, std::min(dip.y - kMiddle[f], neck.trebleEdge(x) + 1.0), t.centre.z + 1.6};
            pose.limbs.push_back(fingerThrough(f, t.centre, dip, pip, knuckle, wrist, {0, 0, 1}));
            continue;
        }
        // The last joint rises steeply from the string, leaning back over the
        // treble side, so the pad comes down on the string from above.
        const double steep = 72.0 * M_PI / 180.0;
        const Vec3 up = normalized({(knuckle.x - t.centre.x) * 0.006, -std::cos(steep), std::sin(steep)});
        const Vec3 dip = t.centre + up * (kDistal[f] - kTipRadius * kWidth[f]);
        pose.limbs.push_back(curledFinger(f, knuckle, dip, t.centre, pole, wrist));
    }
    // Fingers with nothing to hold curl in, their tips lifted beside the
    // treble edge where they cover no string.
    for (int f = 0; f < 4; ++f) {
        if (used[f])
            continue;
        const Vec3 knuckle = knuckleOf(f);
        const double r = kTipRadius * kWidth[f];
        const Vec3 tip{knuckle.x - 1.0, neck.trebleEdge(knuckle.x) - r - 5.0, 1.0};
        const Vec3 dip = tip + normalized({0, -0.35, 1.0}) * (kDistal[f] - r);
        pose.limbs.push_back(curledFinger(f, knuckle, dip, tip, normalized({0, -0.3, 1}), wrist));
    }

    // The back of the hand: one bundle per finger from its knuckle to the wrist.
    for (int f = 0; f < 4; ++f) {
        const Vec3 k = knuckleOf(f);
        const Vec3 w = wrist + Vec3{(f - 1.5) * 8.0, 0, 0};
        pose.limbs.push_back(sweep({k, lerp(k, w, 0.5), w}, {9.4 * kWidth[f], 11.0, 13.0}));
    }
    pose.limbs.push_back(sweep({wrist, frame.at(60, -10, -170)}, {24, 32}));

    // The thumb: behind the neck, only its tip showing at the bass edge, or
    // hooked over the edge with its pad on the silent strings.
    {
        const Vec3 base = frame.at(4, 26, -44);
        const double x = frame.at(24, 0, 0).x;
        const double edge = neck.bassEdge(x);
        Vec3 mid, joint, tip;
        if (thumbOver) {
            const int inner = std::min(muted, neck.courses()) - 1;  // the innermost silent string
            const double reachY = neck.isShort(inner) && x < neck.startX(inner) ? edge - 1.0 : neck.courseY(inner, x) - 1.0;
            mid = {x - 6, edge - 8, -30};
            joint = {x - 1, edge + 6, -10};
            tip = {x + 2, reachY, crown + 5.5};
        } else {
            mid = {x - 4, edge - 14, -34};
            joint = {x, edge - 3, -22};
            tip = {x + 3, edge + 1.5, -10};
        }
        pose.limbs.push_back(thumbLimb(tip, joint, mid, base, thumbOver ? Vec3{0, 0.6, 0.8} : Vec3{0, 0.3, -1}));
    }
    return pose;
}

double fingerTipRadius(int finger) { return kTipRadius * kWidth[finger]; }

Limb sweepLimb(const std::vector<Vec3>& pts, const std::vector<double>& radii) { return sweep(pts, radii); }

Limb curledFingerLimb(int finger, Vec3 knuckle, Vec3 dip, Vec3 tip, Vec3 pole, Vec3 wrist)
{
    return curledFinger(finger, knuckle, dip, tip, pole, wrist);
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
