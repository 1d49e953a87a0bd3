#include "Legibility.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace photo {

namespace {

class Reader
{
public:
    Reader(const Neck& neck, const Camera& cam, const std::vector<StringLine>& strings, const PixelOwners& owners)
        : m_neck(neck), m_cam(cam), m_strings(strings), m_owners(owners)
    {
    }

    // The pixels where a course's strings run at x, outside the picture left out.
    std::vector<int> pixelsOn(int course, double x) const
    {
        std::vector<int> pixels;
        for (const StringLine& line : m_strings) {
            if (line.course != course || line.pts.size() < 2 || x < line.pts.front().x || x > line.pts.back().x)
                continue;
            size_t k = 0;
            while (k + 2 < line.pts.size() && line.pts[k + 1].x < x)
                ++k;
            const Vec3 a = line.pts[k], b = line.pts[k + 1];
            const Vec3 p = lerp(a, b, b.x > a.x ? (x - a.x) / (b.x - a.x) : 0.0);
            double px = 0, py = 0;
            if (m_cam.project(p, &px, &py) && px >= 0 && py >= 0 && px < m_cam.size && py < m_cam.size)
                pixels.push_back(int(py) * m_cam.size + int(px));
        }
        return pixels;
    }

    // Some of the course's string shows at x: drawn there and not under
    // skin, allowing a pixel or two across the string.
    bool stringShows(int course, double x) const
    {
        for (const int i : pixelsOn(course, x))
            for (int dy = -2; dy <= 2; ++dy) {
                const int j = i + dy * m_cam.size;
                if (j < 0 || j >= int(m_owners.course.size()))
                    continue;
                if (m_owners.course[size_t(j)] == course && m_owners.limb[size_t(j)] < 0)
                    return true;
            }
        return false;
    }

    bool stringShowsAnywhere(int course, double from, double to) const
    {
        for (double x = from; x <= to; x += 0.4)
            if (stringShows(course, x))
                return true;
        return false;
    }

    // The limb lies over the course's string at x.
    bool covers(int limb, int course, double x) const
    {
        for (const int i : pixelsOn(course, x))
            if (m_owners.limb[size_t(i)] == limb)
                return true;
        return false;
    }

    // The picture's row where the course's string runs at x.
    double rowOf(int course, double x) const
    {
        double px = 0, py = 0;
        m_cam.project({x, m_neck.courseY(course, x), m_neck.restZ(course, x)}, &px, &py);
        return py;
    }

    // The lowest row (towards the bass edge) of the limb within a few
    // millimetres of x along the neck, or -1.
    double lowestRow(int limb, int course, double x) const
    {
        double px = 0, py = 0;
        m_cam.project({x, m_neck.courseY(course, x), m_neck.restZ(course, x)}, &px, &py);
        double pxa = 0, pxb = 0, dummy = 0;
        m_cam.project({x - 2.0, m_neck.courseY(course, x), m_neck.restZ(course, x)}, &pxa, &dummy);
        m_cam.project({x + 2.0, m_neck.courseY(course, x), m_neck.restZ(course, x)}, &pxb, &dummy);
        double lowest = -1;
        for (int col = std::max(0, int(std::min(pxa, pxb))); col <= std::min(m_cam.size - 1, int(std::max(pxa, pxb))); ++col)
            for (int row = m_cam.size - 1; row > lowest; --row)
                if (m_owners.limb[size_t(row) * size_t(m_cam.size) + size_t(col)] == limb) {
                    lowest = row;
                    break;
                }
        return lowest;
    }

    // Where the course's string starts: the nut, or a short string's own nut.
    double start(int course) const { return m_neck.isShort(course) ? m_neck.startX(course) : 0.0; }
    // Where it first shows: a full-length string comes over the nut from
    // the headstock.
    double firstSeen(int course) const
    {
        return m_neck.isShort(course) ? m_neck.startX(course) : std::max(m_neck.viewStartX(), -m_neck.nutThickness() - 8.0);
    }

private:
    const Neck& m_neck;
    const Camera& m_cam;
    const std::vector<StringLine>& m_strings;
    const PixelOwners& m_owners;
};

QString courseName(int course) { return QStringLiteral("course %1").arg(course + 1); }

} // namespace

QStringList readingProblems(const std::vector<int>& frets, const HandPose& pose, const Neck& neck, const Camera& cam,
                            const std::vector<StringLine>& strings, const PixelOwners& owners)
{
    QStringList problems;
    const Reader reader(neck, cam, strings, owners);
    std::set<int> busy;
    for (const Press& p : pose.presses)
        busy.insert(p.finger);

    for (int c = 0; c < int(frets.size()) && c < neck.courses(); ++c) {
        const int fret = frets[size_t(c)];
        if (fret <= 0)
            continue;
        // The press that sounds: a finger further up the neck than a barre
        // under it.
        const Press* held = nullptr;
        for (const Press& p : pose.presses)
            if (p.course == c && p.fret == fret)
                held = &p;
        const QString where = QStringLiteral("fret %1 on %2").arg(fret).arg(courseName(c));
        if (!held) {
            problems << where + " has no finger on it";
            continue;
        }
        const int limb = pose.fingerLimb[held->finger];
        const double tip = fingerTipRadius(held->finger, neck.spec().fingerSlim);
        const double behind = std::max(reader.start(c), neck.fretX(fret - 1));
        // The finger shows on its string: somewhere across the fingertip's
        // width, the string runs under this finger and no other ...
        bool onString = false;
        for (double x = held->x - 0.8 * tip; x <= held->x + 0.8 * tip && !onString; x += 0.4)
            onString = reader.covers(limb, c, x);
        if (!onString)
            problems << where + ": the finger on it is hidden";
        // ... and ends there, short of the next string towards the bass,
        // unless that string is under the same finger too (a barre): seen
        // from the player's side, the fingertip's end lies nearer its own
        // string than the next.
        int next = -1;
        for (int b = c - 1; b >= 0 && next < 0; --b)
            if (reader.start(b) <= held->x)
                next = b;
        bool barred = false;
        for (const Press& p : pose.presses)
            barred = barred || (p.course == next && p.finger == held->finger);
        if (next >= 0 && !barred) {
            const double own = reader.rowOf(c, held->x), other = reader.rowOf(next, held->x);
            const double end = reader.lowestRow(limb, c, held->x);
            if (end >= 0 && (end - own) > 0.4 * (other - own))
                problems << where + QStringLiteral(": the fingertip ends %1 of the way to %2")
                                        .arg(QString::number((end - own) / (other - own), 'f', 2), courseName(next));
        }
        // The string shows on both sides of the fingertip: coming over the
        // nut into it, and going on past the fret wire in front of it (a
        // finger on a neighbouring string may hide the stretch right beside
        // the fingertip, as it does on a real neck).
        if (!reader.stringShowsAnywhere(c, reader.firstSeen(c) + 0.5, held->x - tip - 0.5))
            problems << where + ": the string is hidden behind the fingertip";
        if (!reader.stringShowsAnywhere(c, neck.fretX(fret) + 0.8, neck.viewEndX()))
            problems << where + ": the string is hidden in front of the fingertip";
        // The fingertip lies within its fret space, clear of both wires.
        if (reader.covers(limb, c, neck.fretX(fret) + 0.3))
            problems << where + ": the fingertip lies over the fret wire in front of it";
        if (behind > 0 && reader.covers(limb, c, behind - 0.3))
            problems << where + ": the fingertip reaches back over the fret wire behind it";
    }

    // Fingers with nothing to hold stay clear of every string.
    for (int f = 0; f < 4; ++f) {
        if (busy.count(f) || pose.fingerLimb[f] < 0)
            continue;
        for (int c = 0; c < neck.courses(); ++c) {
            bool over = false;
            for (double x = std::max(reader.start(c), neck.viewStartX()); x <= neck.viewEndX() && !over; x += 1.0)
                over = reader.covers(pose.fingerLimb[f], c, x);
            if (over)
                problems << QStringLiteral("an idle finger covers the string of %1").arg(courseName(c));
        }
    }
    return problems;
}

} // namespace photo
