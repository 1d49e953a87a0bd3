// Reads a chord photograph as a player does at the size the page shows it:
// where each fingertip ends, on which string and in which fret space, and
// whether the string shows on both sides of it; for the piano, which keys
// carry the mark of a pressed key. Where the strings, frets and keys lie in
// each picture comes from the layout the photograph generator writes beside
// the photographs; everything else is read from the picture's own pixels.
#pragma once

#include <QFile>
#include <QImage>
#include <QLineF>
#include <QMap>
#include <QPolygonF>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ChordPhotoReading {

struct Key {
    int pitchClass = 0;
    int octave = 0;  // 0 for the octave a chord is folded into
    bool pressed = false;  // as drawn; the reading goes by the chord
    QPolygonF top;
};

// One photograph's layout, in the pixels of a picture `size` wide.
struct Layout {
    double size = 0;
    double aspect = 0;  // how much taller than wide a round thing on the board shows; 0 unknown
    QMap<int, QVector<QPolygonF>> strings;  // course -> the line of each of its strings
    QMap<int, QLineF> frets;                // fret -> its wire, treble end first; 0 the nut
    QVector<QPair<int, int>> barres;        // fret, the bass-most course it holds
    QVector<Key> keys;
};

// layout.txt of one set of photographs: code -> layout.
inline QMap<QString, Layout> readLayouts(const QString& path, QString* error)
{
    QMap<QString, Layout> all;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + ": " + file.errorString();
        return all;
    }
    QTextStream in(&file);
    QString code;
    Layout layout;
    int lineNo = 0;
    auto points = [](const QStringList& words, int from, bool* ok) {
        QPolygonF poly;
        *ok = (words.size() - from) % 2 == 0 && words.size() > from;
        for (int i = from; *ok && i + 1 < words.size(); i += 2) {
            bool okX = false, okY = false;
            poly << QPointF(words.at(i).toDouble(&okX), words.at(i + 1).toDouble(&okY));
            *ok = okX && okY;
        }
        return poly;
    };
    while (!in.atEnd()) {
        const QStringList words = in.readLine().split(' ', Qt::SkipEmptyParts);
        ++lineNo;
        if (words.isEmpty())
            continue;
        const QString what = words.first();
        bool ok = true;
        if (what == QLatin1String("photo") && words.size() == 2 && code.isEmpty()) {
            code = words.at(1);
            layout = Layout();
        } else if (what == QLatin1String("end") && !code.isEmpty()) {
            all.insert(code, layout);
            code.clear();
        } else if (code.isEmpty()) {
            ok = false;
        } else if (what == QLatin1String("size") && words.size() == 2) {
            layout.size = words.at(1).toDouble(&ok);
        } else if (what == QLatin1String("aspect") && words.size() == 2) {
            layout.aspect = words.at(1).toDouble(&ok);
        } else if (what == QLatin1String("string") && words.size() >= 6) {
            layout.strings[words.at(1).toInt()] << points(words, 2, &ok);
        } else if (what == QLatin1String("fret") && words.size() == 6) {
            const QPolygonF ends = points(words, 2, &ok);
            if (ok)
                layout.frets.insert(words.at(1).toInt(), QLineF(ends.at(0), ends.at(1)));
        } else if (what == QLatin1String("barre") && words.size() == 3) {
            layout.barres << qMakePair(words.at(1).toInt(), words.at(2).toInt());
        } else if (what == QLatin1String("key") && words.size() >= 10) {
            Key key;
            key.pitchClass = words.at(1).toInt();
            key.octave = words.at(2).toInt();
            key.pressed = words.at(3) == QLatin1String("1");
            key.top = points(words, 4, &ok);
            layout.keys << key;
        } else {
            ok = false;
        }
        if (!ok || (what != QLatin1String("photo") && what != QLatin1String("end") && layout.size < 0)) {
            *error = QStringLiteral("%1:%2: cannot read the line").arg(path).arg(lineNo);
            return {};
        }
    }
    if (!code.isEmpty())
        *error = path + ": the last photograph has no end";
    return all;
}

// What one photograph shows a player.
struct Reading {
    int notes = 0;         // fretted notes (pressed keys) of the chord
    int read = 0;          // ... of them read from the picture
    QStringList problems;  // one sentence per misreading
};

// Lit skin: warm and clearly coloured, unlike the wood (dark), the strings,
// frets, nut, binding and inlays (pale and nearly grey, or golden: red and
// green close together) and the room.
inline bool isSkin(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return r >= 140 && r - g >= 25 && g > b && r - b >= 50 && (r - b) * 100 >= 22 * r;
}

// The mark of a pressed key: a strong red.
inline bool isMark(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return r >= 130 && r - g >= 70 && r - b >= 70;
}

inline double luma(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

class FrettedReader
{
public:
    FrettedReader(const QImage& picture, const Layout& layout)
        : m_img(picture.convertToFormat(QImage::Format_RGB32))
        , m_scale(picture.width() / layout.size)
    {
        for (auto it = layout.strings.cbegin(); it != layout.strings.cend(); ++it)
            for (const QPolygonF& line : it.value()) {
                QPolygonF scaled;
                for (const QPointF& p : line)
                    scaled << p * m_scale;
                m_strings[it.key()] << scaled;
            }
        for (auto it = layout.frets.cbegin(); it != layout.frets.cend(); ++it)
            m_frets.insert(it.key(), QLineF(it.value().p1() * m_scale, it.value().p2() * m_scale));
    }

    QList<int> courses() const { return m_strings.keys(); }
    int width() const { return m_img.width(); }

    // Row of a course's string at column x (the middle of a paired course),
    // or NaN where the string does not run.
    double rowOf(int course, double x) const
    {
        const QVector<QPolygonF> lines = m_strings.value(course);
        double sum = 0;
        int n = 0;
        for (const QPolygonF& line : lines) {
            const double y = rowOn(line, x);
            if (!std::isnan(y)) {
                sum += y;
                ++n;
            }
        }
        return n == lines.size() && n > 0 ? sum / n : std::numeric_limits<double>::quiet_NaN();
    }

    // The rows of each string of a course at column x.
    QVector<double> stringRows(int course, double x) const
    {
        QVector<double> rows;
        for (const QPolygonF& line : m_strings.value(course))
            rows << rowOn(line, x);
        return rows;
    }

    // The fret space a point of the board lies in: n for the space behind
    // fret n; -1 behind the nut or outside the frets in view.
    int fretSpace(double x, double y) const
    {
        int space = -1;
        for (auto it = m_frets.cbegin(); it != m_frets.cend(); ++it) {
            if (x < wireX(it.value(), y))
                return it == m_frets.cbegin() ? (it.key() == 0 ? -1 : it.key()) : it.key();
            space = it.key() + 1;
        }
        return space;
    }

    double wireX(int fret, double y) const
    {
        return m_frets.contains(fret) ? wireX(m_frets.value(fret), y) : std::numeric_limits<double>::quiet_NaN();
    }

    // Near a fret wire or the nut, where a string's row crosses metal.
    bool nearWire(double x, double y) const
    {
        for (const QLineF& wire : m_frets)
            if (std::abs(x - wireX(wire, y)) < 1.6)
                return true;
        return false;
    }

    bool skin(double x, double y) const
    {
        const int px = int(std::floor(x)), py = int(std::floor(y));
        return m_img.valid(px, py) && isSkin(m_img.pixel(px, py));
    }

    // The string shows at column x: a line brighter than the wood a little
    // to either side of it, not under skin; the outermost strings are seen
    // against the board on their inner side only, the edge of the board
    // being pale. A paired course shows when either of its strings does.
    bool stringShows(int course, double x, double gap) const
    {
        const double d = std::max(2.0, 0.3 * gap);
        bool outerAbove = true, outerBelow = true;
        for (auto it = m_strings.cbegin(); it != m_strings.cend(); ++it) {
            const double other = rowOf(it.key(), x), own = rowOf(course, x);
            if (it.key() == course || std::isnan(other) || std::isnan(own))
                continue;
            outerAbove = outerAbove && other > own;
            outerBelow = outerBelow && other < own;
        }
        for (double y : stringRows(course, x)) {
            if (std::isnan(y) || nearWire(x, y))
                continue;
            const int px = int(std::floor(x));
            // The brighter of the two rows nearest the line: a thin line
            // falls between rows.
            const int r0 = int(std::floor(y - 0.5)), r1 = r0 + 1;
            if (!m_img.valid(px, r0) || !m_img.valid(px, r1))
                continue;
            const QRgb on = luma(m_img.pixel(px, r0)) > luma(m_img.pixel(px, r1)) ? m_img.pixel(px, r0) : m_img.pixel(px, r1);
            const int above = int(std::floor(y - d)), below = int(std::floor(y + d));
            if (isSkin(on) || !m_img.valid(px, above) || !m_img.valid(px, below))
                continue;
            double around = 0;
            if (!outerAbove)
                around = std::max(around, luma(m_img.pixel(px, above)));
            if (!outerBelow)
                around = std::max(around, luma(m_img.pixel(px, below)));
            if (luma(on) - around >= 20)
                return true;
        }
        return false;
    }

private:
    static double rowOn(const QPolygonF& line, double x)
    {
        for (int i = 0; i + 1 < line.size(); ++i) {
            const QPointF a = line.at(i), b = line.at(i + 1);
            if (x >= std::min(a.x(), b.x()) && x <= std::max(a.x(), b.x()) && a.x() != b.x())
                return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
        }
        return std::numeric_limits<double>::quiet_NaN();
    }

    static double wireX(const QLineF& wire, double y)
    {
        const double dy = wire.y2() - wire.y1();
        return std::abs(dy) < 1e-9 ? wire.x1() : wire.x1() + (wire.x2() - wire.x1()) * (y - wire.y1()) / dy;
    }

    QImage m_img;
    double m_scale;
    QMap<int, QVector<QPolygonF>> m_strings;
    QMap<int, QLineF> m_frets;
};

inline QString courseName(int course) { return QStringLiteral("course %1").arg(course + 1); }

// A fretted photograph read against its fingering (one value per course:
// the fret, 0 open, -1 not played).
//
// A finger comes in over the strings from the treble edge; where it ends,
// in a column of the picture, skin covers a string but not the next string
// on the bass side. Its fingertip is the deepest point of that end, where
// it reaches further than in the columns beside it (the slanting side of a
// finger ends higher, column by column, and is not a fingertip of its
// own); it holds the string it ends on, in the fret space it lies in, when
// the skin reaches well past the string, so that the string runs through
// the fingertip rather than along its edge. A fingertip spans a few
// columns, as it does on the page.
// Skin over a string that ends at no fingertip below it (a thumb or a palm)
// holds nothing and hides the string. A finger laid across (a barre) holds
// every course from its fingertip to the treble edge.
inline Reading readFretted(const QImage& picture, const Layout& layout, const QVector<int>& frets)
{
    Reading result;
    const FrettedReader reader(picture, layout);
    const QList<int> courses = reader.courses();
    const int minColumns = std::max(2, int(std::lround(picture.width() / 95.0)));
    const int width = reader.width();

    // The deepest end of skin in each column: the course it ends on, its
    // fret space, its row and how far past the course it reaches.
    struct End {
        int course = -1, fret = -1;
        double row = -1, reach = 0;  // the end's row; how far past the course, in gaps to the next
        double past = 0;             // ... and in pixels
        bool fromAbove = false;
    };
    std::vector<End> ends(static_cast<size_t>(width));
    QMap<QPair<int, int>, int> covered;    // (course, fret) -> columns of skin ending at no fingertip
    struct Seen {
        int columns = 0;
        double left = 1e9, right = -1e9;
    };
    QMap<QPair<int, int>, Seen> barreSeen; // (fret, course) of each barre -> where it is seen whole

    for (int px = 0; px < width; ++px) {
        const double x = px + 0.5;
        QMap<int, double> row;
        for (int c : courses) {
            const double y = reader.rowOf(c, x);
            if (!std::isnan(y))
                row.insert(c, y);
        }
        if (row.size() < 2)
            continue;
        const QList<int> here = row.keys();
        // Bass side first: a finger's skin reaching down to its end
        // explains the skin over the strings above it in the column.
        bool explained = false;
        for (int i = 0; i < here.size(); ++i) {
            const int c = here.at(i);
            const double y = row.value(c);
            const double gap = std::abs(i + 1 < here.size() ? row.value(here.at(i + 1)) - y : y - row.value(here.at(i - 1)));
            const double next = i > 0 ? row.value(here.at(i - 1)) : y + gap;
            if (!reader.skin(x, y)) {
                explained = false;
                continue;
            }
            const int f = reader.fretSpace(x, y);
            const bool endsHere = !reader.skin(x, next);
            if (endsHere && f > 0) {
                double end = y;
                while (end < next && reader.skin(x, end + 1))
                    end += 1;
                // A finger comes down to its end from above; a speck of
                // skin colour at the edge of an inlay does not.
                const bool fromAbove = reader.skin(x, y - 0.3 * gap);
                // The deepest end in the column of a finger coming from
                // above; a speck below it does not hide it.
                End& deepest = ends[size_t(px)];
                if (deepest.course < 0 || (fromAbove && !deepest.fromAbove))
                    deepest = {c, f, end, (end + 1 - y) / (next - y), end + 1 - y, fromAbove};
                explained = true;
            } else if (!explained && f >= 0) {
                ++covered[qMakePair(c, f)];
            }
        }
        // A barre: every course from its own up to the treble edge covered.
        for (const auto& barre : layout.barres) {
            const int fret = barre.first, from = barre.second;
            if (!row.contains(from) || reader.fretSpace(x, row.value(from)) != fret)
                continue;
            bool whole = true;
            for (int c : here)
                if (c >= from)
                    whole = whole && reader.skin(x, row.value(c));
            if (whole) {
                Seen& seen = barreSeen[barre];
                ++seen.columns;
                seen.left = std::min(seen.left, x);
                seen.right = std::max(seen.right, x);
            }
        }
    }

    // Fingertips: the columns whose end lies deepest among their
    // neighbours (within half a pixel), each with the run of columns
    // ending on the same course round it. The slanting side of a finger
    // ends higher column by column towards its edge and holds no such
    // column.
    struct Tip {
        int columns = 0;
        double reach = 0, past = 0;
        double left = 1e9, right = -1e9;
    };
    QMap<QPair<int, int>, Tip> tips;  // (course, fret) -> its fingertip
    const int window = std::max(2, int(std::lround(picture.width() / 95.0)));
    for (int px = 0; px < width; ++px) {
        const End& e = ends[size_t(px)];
        if (e.course < 0 || !e.fromAbove)
            continue;
        bool deepest = true;
        for (int q = std::max(0, px - window); q <= std::min(width - 1, px + window) && deepest; ++q)
            deepest = ends[size_t(q)].course < 0 || ends[size_t(q)].row < e.row + 0.5;
        if (!deepest)
            continue;
        Tip& tip = tips[qMakePair(e.course, e.fret)];
        if (tip.columns > 0 && px - 0.5 <= tip.right + 1)
            continue;  // the same fingertip's flat end
        int from = px, to = px;
        while (from > 0 && ends[size_t(from - 1)].course == e.course && ends[size_t(from - 1)].fret == e.fret)
            --from;
        while (to + 1 < width && ends[size_t(to + 1)].course == e.course && ends[size_t(to + 1)].fret == e.fret)
            ++to;
        tip.columns = std::max(tip.columns, to - from + 1);
        tip.reach = std::max(tip.reach, e.reach);
        tip.past = std::max(tip.past, e.past);
        tip.left = std::min(tip.left, from + 0.5);
        tip.right = std::max(tip.right, to + 0.5);
    }

    auto noteOf = [&](int c) { return c < frets.size() ? frets.at(c) : -1; };
    // The string seen somewhere between two columns, away from wires.
    auto showsBetween = [&](int course, double from, double to) {
        for (double x = std::max(0.5, std::floor(from) + 0.5); x <= to && x < width; x += 1) {
            const double y = reader.rowOf(course, x);
            double gap = 0;
            for (int other : courses) {
                const double oy = reader.rowOf(other, x);
                if (other != course && !std::isnan(oy) && (gap == 0 || std::abs(oy - y) < gap))
                    gap = std::abs(oy - y);
            }
            if (!std::isnan(y) && reader.stringShows(course, x, gap))
                return true;
        }
        return false;
    };
    auto frontOf = [&](int course, int fret) {
        // The fret wire in front of the note, where the string comes out.
        for (double x = 0.5; x < width; x += 1) {
            const double y = reader.rowOf(course, x);
            if (!std::isnan(y) && reader.fretSpace(x, y) > fret)
                return x;
        }
        return double(width);
    };

    for (int c : courses) {
        const int fret = noteOf(c);
        if (fret <= 0)
            continue;
        ++result.notes;
        const QString where = QStringLiteral("fret %1 on %2").arg(fret).arg(courseName(c));
        const auto key = qMakePair(c, fret);
        double left = 0, right = 0;
        if (tips.value(key).columns >= minColumns) {
            // The string runs through the fingertip when the skin reaches
            // past it by half the fingertip's half height at least (the
            // height told by its width and the picture's aspect), and by a
            // fifth of the way to the next string; with no aspect known,
            // by a third of the way.
            const Tip tip = tips.value(key);
            const double halfHeight = 0.5 * tip.columns * layout.aspect;
            const bool through = layout.aspect > 0 ? tip.past >= 0.5 * halfHeight && tip.reach >= 0.2 : tip.reach >= 1.0 / 3;
            if (!through) {
                result.problems << where + QStringLiteral(": the string runs along the fingertip's edge (%1 pixels past it)")
                                               .arg(tip.past, 0, 'f', 1);
                continue;
            }
            left = tip.left;
            right = tip.right;
        } else {
            bool held = false;
            for (const auto& barre : layout.barres)
                if (barre.first == fret && c >= barre.second && barreSeen.value(barre).columns >= minColumns) {
                    held = true;
                    left = barreSeen.value(barre).left;
                    right = barreSeen.value(barre).right;
                }
            if (!held) {
                result.problems << where + ": no fingertip on it";
                continue;
            }
        }
        if (!showsBetween(c, 0, left - 1))
            result.problems << where + ": the string is not seen behind the fingertip";
        else if (!showsBetween(c, std::max(right + 1, frontOf(c, fret)), width))
            result.problems << where + ": the string is not seen in front of the fingertip";
        else
            ++result.read;
    }
    // Nothing on the strings where no note is.
    for (auto it = tips.cbegin(); it != tips.cend(); ++it)
        if (it.value().columns >= minColumns && noteOf(it.key().first) != it.key().second)
            result.problems << QStringLiteral("a fingertip at fret %1 on %2, where no note is")
                                   .arg(it.key().second)
                                   .arg(courseName(it.key().first));
    for (auto it = covered.cbegin(); it != covered.cend(); ++it)
        if (it.value() >= minColumns)
            result.problems << QStringLiteral("skin over %1 at fret %2 that ends at no fingertip")
                                   .arg(courseName(it.key().first))
                                   .arg(it.key().second);
    return result;
}

// How far a point lies inside a polygon: its distance to the nearest edge,
// negative outside.
inline double depthInside(const QPolygonF& polygon, const QPointF& p)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon.at(i), b = polygon.at((i + 1) % polygon.size());
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = len2 > 0 ? std::max(0.0, std::min(1.0, QPointF::dotProduct(p - a, ab) / len2)) : 0.0;
        nearest = std::min(nearest, QLineF(p, a + ab * t).length());
    }
    return polygon.containsPoint(p, Qt::OddEvenFill) ? nearest : -nearest;
}

// A piano photograph, against the pitch classes its chord presses (in the
// octave a chord is folded into): the keys lie as on a keyboard, each black key on the
// joint of the two white keys beside it (a little off it, as C sharp and D
// sharp are, but never inside a white key), its top dark where it is not
// pressed; each pressed key carries its mark on its own top, and no other
// key carries one. Pixels within a pixel of a key's outline belong to
// neither side.
inline Reading readKeyboard(const QImage& picture, const Layout& layout, const QSet<int>& pressedPitchClasses)
{
    Reading result;
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const double scale = img.width() / layout.size;
    const double area = img.width() / 190.0;
    const int enough = std::max(6, int(std::lround(6 * area * area)));
    // A pixel or two of red at the edge of a key beside a pressed one is
    // the picture's smoothing, not a mark.
    const int stray = std::max(2, int(std::lround(2 * area * area)));
    const QStringList names = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    auto nameOf = [&](const Key& key) {
        return names.value(key.pitchClass) + (key.octave == 0 ? QString() : QStringLiteral(" (octave %1)").arg(key.octave));
    };
    auto scaled = [&](const Key& key) {
        QPolygonF top;
        for (const QPointF& p : key.top)
            top << p * scale;
        return top;
    };
    auto find = [&](int pitchClass, int octave) -> const Key* {
        for (const Key& key : layout.keys)
            if (key.pitchClass == pitchClass && key.octave == octave)
                return &key;
        return nullptr;
    };
    // White keys' tops are written from their front corners round to the
    // corners where the black keys begin; black keys' from their front.
    QSet<int> misplaced;  // octave * 12 + pitch class of keys a misplaced black key cuts into
    for (const Key& key : layout.keys) {
        const bool black = key.top.size() == 4;
        if (!black)
            continue;
        const Key* left = find(key.pitchClass - 1, key.octave);
        const Key* right = find(key.pitchClass + 1, key.octave);
        if (!left || !right || left->top.size() != 8 || right->top.size() != 8)
            continue;
        const QPolygonF top = scaled(key), l = scaled(*left), r = scaled(*right);
        const double joint = 0.5 * (l.at(2).x() + r.at(7).x());
        const double white = 0.5 * ((l.at(2).x() - l.at(7).x()) + (r.at(2).x() - r.at(7).x()));
        const double centre = 0.5 * (top.at(0).x() + top.at(1).x());
        if (std::abs(centre - joint) > 0.2 * white) {
            result.problems << QStringLiteral("%1 lies %2 of a white key off the joint of %3 and %4")
                                   .arg(nameOf(key))
                                   .arg((centre - joint) / white, 0, 'f', 2)
                                   .arg(nameOf(*left), nameOf(*right));
            misplaced << key.octave * 12 + key.pitchClass << left->octave * 12 + left->pitchClass
                      << right->octave * 12 + right->pitchClass;
        }
    }
    for (const Key& key : layout.keys) {
        const QPolygonF top = scaled(key);
        const QRect box = top.boundingRect().toAlignedRect().intersected(img.rect());
        int marked = 0, inside = 0, dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (depthInside(top, QPointF(x + 0.5, y + 0.5)) < 1.0)
                    continue;
                const QRgb c = img.pixel(x, y);
                marked += isMark(c) ? 1 : 0;
                if (!isSkin(c)) {
                    ++inside;
                    dark += luma(c) < 90 ? 1 : 0;
                }
            }
        const bool black = key.top.size() == 4;
        const bool pressed = key.octave == 0 && pressedPitchClasses.contains(key.pitchClass);
        if (black && !pressed && inside > 0 && dark * 2 < inside)
            result.problems << QStringLiteral("%1 is not dark where its top should be").arg(nameOf(key));
        if (pressed) {
            ++result.notes;
            if (marked < enough)
                result.problems << QStringLiteral("%1 is pressed but %2 pixels of its top are marked").arg(nameOf(key)).arg(marked);
            else if (!misplaced.contains(key.octave * 12 + key.pitchClass))
                ++result.read;
        } else if (marked > stray) {
            result.problems << QStringLiteral("%1 is not pressed but %2 pixels of its top are marked").arg(nameOf(key)).arg(marked);
        }
    }
    return result;
}

} // namespace ChordPhotoReading
