// Reads a chord photograph as a player does at the size the page shows it:
// which frets are in view (the nut, or the number of the first fret beside
// the neck), the mark beside each string (a ring for a string that rings
// open, a cross for one not played), where each fingertip ends, on which
// string and in which fret space, and whether the string shows on both
// sides of it; for the piano, which keys carry the mark of a pressed key.
// Where the strings, frets, marks and keys lie in each picture comes from
// the layout the photograph generator writes beside the photographs;
// everything else is read from the picture's own pixels.
#pragma once

#include <QFile>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ChordPhotoReading {

struct Key {
    int pitchClass = 0;
    int octave = 0;  // 0 for the octave a chord is folded into
    bool pressed = false;  // as drawn; the reading goes by the chord
    QPolygonF top;
};

// Where a string's mark goes, and how far its strokes reach from there.
struct Mark {
    QPointF centre;
    double radius = 0;
};

// One photograph's layout, in the pixels of a picture `size` wide.
struct Layout {
    double size = 0;
    double aspect = 0;  // how much taller than wide a round thing on the board shows; 0 unknown
    QMap<int, QVector<QPolygonF>> strings;  // course -> the line of each of its strings
    QMap<int, QLineF> frets;                // fret -> its wire, treble end first; 0 the nut
    QVector<QPair<int, int>> barres;        // fret, the bass-most course it holds
    QMap<int, Mark> marks;                  // course -> where its mark goes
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
        } else if (what == QLatin1String("mark") && words.size() == 5) {
            bool okX = false, okY = false, okRadius = false;
            Mark mark;
            mark.centre = QPointF(words.at(2).toDouble(&okX), words.at(3).toDouble(&okY));
            mark.radius = words.at(4).toDouble(&okRadius);
            ok = okX && okY && okRadius;
            layout.marks.insert(words.at(1).toInt(), mark);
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
    int marks = 0;         // strings open or not played
    int marksRead = 0;     // ... of them read so from their marks
    QString landmark;      // what tells the frets in view: "the nut", "fret number 5"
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

// A picture's pixels as the reader looks at them, worked out once for the
// whole picture: each pixel's lightness and whether it is skin or a key's
// mark. (Looking each pixel up in the picture again for every question
// asked of it made reading a set of photographs take minutes.)
class Pixels
{
public:
    explicit Pixels(const QImage& picture)
    {
        const QImage img = picture.convertToFormat(QImage::Format_RGB32);
        m_width = img.width();
        m_height = img.height();
        const size_t n = size_t(m_width) * size_t(m_height);
        m_luma.resize(n);
        m_skin.resize(n);
        m_mark.resize(n);
        for (int y = 0; y < m_height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < m_width; ++x) {
                const size_t i = size_t(y) * size_t(m_width) + size_t(x);
                m_luma[i] = float(ChordPhotoReading::luma(line[x]));
                m_skin[i] = isSkin(line[x]) ? 1 : 0;
                m_mark[i] = isMark(line[x]) ? 1 : 0;
            }
        }
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool valid(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    double luma(int x, int y) const { return m_luma[index(x, y)]; }
    bool skin(int x, int y) const { return m_skin[index(x, y)] != 0; }
    bool mark(int x, int y) const { return m_mark[index(x, y)] != 0; }

    // Lightness between pixel centres; the nearest pixel beyond the edge.
    double lumaAt(double x, double y) const
    {
        const double fx = std::clamp(x - 0.5, 0.0, m_width - 1.0), fy = std::clamp(y - 0.5, 0.0, m_height - 1.0);
        const int x0 = int(fx), y0 = int(fy);
        const int x1 = std::min(x0 + 1, m_width - 1), y1 = std::min(y0 + 1, m_height - 1);
        const double tx = fx - x0, ty = fy - y0;
        const double top = luma(x0, y0) + (luma(x1, y0) - luma(x0, y0)) * tx;
        const double bottom = luma(x0, y1) + (luma(x1, y1) - luma(x0, y1)) * tx;
        return top + (bottom - top) * ty;
    }

private:
    size_t index(int x, int y) const { return size_t(y) * size_t(m_width) + size_t(x); }

    int m_width = 0, m_height = 0;
    std::vector<float> m_luma;
    std::vector<uint8_t> m_skin, m_mark;
};

class FrettedReader
{
public:
    FrettedReader(const Pixels& pixels, const Layout& layout)
        : m_px(pixels)
        , m_scale(pixels.width() / layout.size)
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
        // Every question the reader asks is asked of pixel columns: the
        // rows of each string there are worked out once.
        const int w = pixels.width();
        for (auto it = m_strings.cbegin(); it != m_strings.cend(); ++it) {
            QVector<QVector<double>>& rows = m_rows[it.key()];
            for (const QPolygonF& line : it.value()) {
                QVector<double> column(w);
                for (int px = 0; px < w; ++px)
                    column[px] = rowOn(line, px + 0.5);
                rows << column;
            }
        }
    }

    QList<int> courses() const { return m_strings.keys(); }
    int width() const { return m_px.width(); }
    double scale() const { return m_scale; }

    // Row of a course's string at column x (the middle of a paired course),
    // or NaN where the string does not run.
    double rowOf(int course, double x) const
    {
        // Asked of every column for every course, many times over: at a
        // pixel column's middle it is looked up without building a list.
        const int px = int(std::floor(x));
        const auto columns = m_rows.constFind(course);
        if (columns == m_rows.constEnd() || columns->isEmpty())
            return std::numeric_limits<double>::quiet_NaN();
        if (px < 0 || px >= width() || x != px + 0.5) {
            const QVector<double> rows = stringRows(course, x);
            double sum = 0;
            for (double y : rows) {
                if (std::isnan(y))
                    return std::numeric_limits<double>::quiet_NaN();
                sum += y;
            }
            return sum / rows.size();
        }
        double sum = 0;
        for (const QVector<double>& column : *columns) {
            const double y = column.at(px);
            if (std::isnan(y))
                return std::numeric_limits<double>::quiet_NaN();
            sum += y;
        }
        return sum / columns->size();
    }

    // The rows of each string of a course at column x.
    QVector<double> stringRows(int course, double x) const
    {
        QVector<double> rows;
        const int px = int(std::floor(x));
        const bool cached = px >= 0 && px < width() && x == px + 0.5;
        const QVector<QPolygonF>& lines = m_strings[course];
        const QVector<QVector<double>>& columns = m_rows[course];
        for (int i = 0; i < lines.size(); ++i)
            rows << (cached ? columns.at(i).at(px) : rowOn(lines.at(i), x));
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

    QList<int> wires() const { return m_frets.keys(); }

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
        return m_px.valid(px, py) && m_px.skin(px, py);
    }

    // The string shows at column x: a line brighter than the wood a little
    // to either side of it, not under skin; the outermost strings are seen
    // against the board on their inner side only, the edge of the board
    // being pale. A paired course shows when either of its strings does.
    bool stringShows(int course, double x, double gap) const
    {
        const double d = std::max(2.0, 0.3 * gap);
        bool outerAbove = true, outerBelow = true;
        const double own = rowOf(course, x);
        for (auto it = m_strings.cbegin(); it != m_strings.cend(); ++it) {
            const double other = rowOf(it.key(), x);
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
            if (!m_px.valid(px, r0) || !m_px.valid(px, r1))
                continue;
            const int onRow = m_px.luma(px, r0) > m_px.luma(px, r1) ? r0 : r1;
            const int above = int(std::floor(y - d)), below = int(std::floor(y + d));
            if (m_px.skin(px, onRow) || !m_px.valid(px, above) || !m_px.valid(px, below))
                continue;
            double around = 0;
            if (!outerAbove)
                around = std::max(around, m_px.luma(px, above));
            if (!outerBelow)
                around = std::max(around, m_px.luma(px, below));
            if (m_px.luma(px, onRow) - around >= 20)
                return true;
        }
        return false;
    }

    // The distance to the nearest other course at column x; 0 with none.
    double gapAt(int course, double x) const
    {
        const double y = rowOf(course, x);
        double gap = 0;
        for (auto it = m_strings.cbegin(); it != m_strings.cend(); ++it) {
            const double oy = rowOf(it.key(), x);
            if (it.key() != course && !std::isnan(oy) && (gap == 0 || std::abs(oy - y) < gap))
                gap = std::abs(oy - y);
        }
        return gap;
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

    const Pixels& m_px;
    double m_scale;
    QMap<int, QVector<QPolygonF>> m_strings;
    QMap<int, QVector<QVector<double>>> m_rows;  // course -> each string's row per column
    QMap<int, QLineF> m_frets;
};

inline QString courseName(int course) { return QStringLiteral("course %1").arg(course + 1); }

// ---------------------------------------------------------------- marks

enum class MarkKind { None, Ring, Cross };

inline QString markName(MarkKind kind)
{
    switch (kind) {
    case MarkKind::None: return QStringLiteral("no mark");
    case MarkKind::Ring: return QStringLiteral("a ring");
    case MarkKind::Cross: return QStringLiteral("a cross");
    }
    return QString();
}

// What a player sees where a string's mark goes, `radius` being how far
// its strokes reach: a ring is light all round at that distance and dark
// in its middle and out at its corners; a cross is light in its middle and
// out along its diagonals to the corners, and dark on its axes. A string
// running through, the nut or a fret wire is neither.
inline MarkKind readMark(const Pixels& px, QPointF centre, double radius)
{
    const double a = radius;
    auto at = [&](double dx, double dy) { return px.lumaAt(centre.x() + dx, centre.y() + dy); };
    auto lowest = [](std::initializer_list<double> v) { return *std::min_element(v.begin(), v.end()); };
    auto highest = [](std::initializer_list<double> v) { return *std::max_element(v.begin(), v.end()); };
    // Allow for the picture being read a little off the layout's place:
    // the best reading within a fifth of the radius.
    double ring = -1e9, cross = -1e9;
    const double step = 0.1 * a;
    for (double ox = -2 * step; ox <= 2 * step + 1e-9; ox += step)
        for (double oy = -2 * step; oy <= 2 * step + 1e-9; oy += step) {
            auto l = [&](double dx, double dy) { return at(ox + dx, oy + dy); };
            const double middle = l(0, 0);
            const double r = 0.8 * a;
            const double axes[4] = {l(r, 0), l(-r, 0), l(0, r), l(0, -r)};
            const double d = 0.9 * a;
            const double corners[4] = {l(d, d), l(-d, d), l(d, -d), l(-d, -d)};
            ring = std::max(ring, lowest({axes[0], axes[1], axes[2], axes[3]})
                                      - highest({middle, corners[0], corners[1], corners[2], corners[3]}));
            cross = std::max(cross, lowest({middle, corners[0], corners[1], corners[2], corners[3]})
                                        - highest({axes[0], axes[1], axes[2], axes[3]}));
        }
    if (ring >= 50 && ring > cross)
        return MarkKind::Ring;
    if (cross >= 50)
        return MarkKind::Cross;
    return MarkKind::None;
}

// ---------------------------------------------------------------- the frets in view

// The photographs' type for fret numbers (DejaVu Sans Bold): the reader
// knows the digits a player knows, drawn as the photographs draw them.
inline QFont numberFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A number read from the picture: the one that fits its ink best, and how
// well against the next best.
struct NumberReading {
    bool found = false;   // light ink in the place of a number
    int number = 0;
    double fit = 1;       // difference from the number drawn, as a share of a digit's box
    int nextBest = 0;
    double nextFit = 1;
    double apart = 1;     // how far the best and the next best lie apart as drawn
    QRectF ink;           // in the picture's pixels
};

// A number drawn at a height four times over in each direction, as how
// much of each small cell its ink covers, summed from the top left corner
// so that any box of cells is added up at once.
struct DrawnNumber {
    static constexpr int kFine = 4;
    int width = 0, height = 0;  // cells, plus one row and column of zeros
    QPointF inkCentre;          // in cells
    double inkWidth = 0;        // in pixels
    std::vector<double> sums;

    // How much of the pixel box [x0, x1) x [y0, y1), in cells from the
    // ink's centre, the number covers.
    double cover(int x0, int y0, int x1, int y1) const
    {
        auto at = [&](int x, int y) {
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
            return sums[size_t(y) * size_t(width) + size_t(x)];
        };
        return (at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0)) / (kFine * kFine);
    }
};

// The number n drawn with its ink `height` pixels tall (to a quarter pixel).
inline const DrawnNumber& drawnNumber(int n, double height)
{
    static QHash<QPair<int, int>, DrawnNumber> drawn;
    const int quarters = int(std::lround(height * 4));
    const auto key = qMakePair(n, quarters);
    const auto hit = drawn.constFind(key);
    if (hit != drawn.constEnd())
        return hit.value();
    QPainterPath path;
    path.addText(0, 0, numberFont(), QString::number(n));
    const QRectF ink = path.boundingRect();
    const double k = quarters / 4.0 * DrawnNumber::kFine / ink.height();
    QImage img(int(std::ceil(ink.width() * k)) + 2 * DrawnNumber::kFine, int(std::ceil(ink.height() * k)) + 2 * DrawnNumber::kFine,
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(DrawnNumber::kFine, DrawnNumber::kFine);
    p.scale(k, k);
    p.translate(-ink.topLeft());
    p.fillPath(path, Qt::white);
    p.end();
    DrawnNumber d;
    d.width = img.width() + 1;
    d.height = img.height() + 1;
    d.inkCentre = QPointF(DrawnNumber::kFine + 0.5 * ink.width() * k, DrawnNumber::kFine + 0.5 * ink.height() * k);
    d.inkWidth = ink.width() * quarters / 4.0 / ink.height();
    d.sums.assign(size_t(d.width) * size_t(d.height), 0.0);
    for (int y = 1; y < d.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y - 1));
        double row = 0;
        for (int x = 1; x < d.width; ++x) {
            row += qAlpha(line[x - 1]) / 255.0;
            d.sums[size_t(y) * size_t(d.width) + size_t(x)] = d.sums[size_t(y - 1) * size_t(d.width) + size_t(x)] + row;
        }
    }
    return drawn.insert(key, d).value();
}

// How well each number from 1 to 24, drawn at the height of a group of
// digits, fits the group's ink: the difference between how light each
// pixel is and how much of it the number covers, added up and taken as a
// share of one digit's box, at the best of a few placements a fraction of
// a pixel apart.
inline NumberReading readDigits(const Pixels& px, const QRect& group)
{
    NumberReading result;
    result.found = true;
    // The ink's box, as far as the antialiased edge reaches half way.
    result.ink = QRectF(group).adjusted(-0.5, -0.5, 0.5, 0.5);
    const QRect box = group.adjusted(-2, -2, 2, 2).intersected(QRect(0, 0, px.width(), px.height()));
    // The picture's own dark and light in the box stand for no ink and
    // full ink.
    std::vector<double> values;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            values.push_back(px.luma(x, y));
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const double dark = sorted[sorted.size() / 10], light = sorted[sorted.size() * 97 / 100];
    if (light - dark < 60)
        return result;
    std::vector<double> seen(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        seen[i] = std::clamp((values[i] - dark) / (light - dark), 0.0, 1.0);
    const int f = DrawnNumber::kFine;
    // Differences are counted against the box of one digit: a number of
    // two digits, one of them misread, is as unclear as a misread digit.
    const double digitArea = (result.ink.height() + 4) * (0.7 * result.ink.height() + 4);
    // The cells of a number drawn with its ink centred at `centre` that
    // fall on the box's pixel (x, y).
    auto coverAt = [&](const DrawnNumber& d, QPointF centre, int x, int y) {
        const int ox = int(std::lround((box.left() - centre.x()) * f + d.inkCentre.x()));
        const int oy = int(std::lround((box.top() - centre.y()) * f + d.inkCentre.y()));
        return d.cover(ox + x * f, oy + y * f, ox + (x + 1) * f, oy + (y + 1) * f);
    };
    auto fit = [&](const DrawnNumber& d, QPointF centre) {
        double sum = 0;
        size_t i = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x, ++i)
                sum += std::abs(seen[i] - coverAt(d, centre, x, y));
        return sum / digitArea;
    };
    struct Candidate {
        int number;
        double height;
        QPointF at;
    };
    QMap<double, Candidate> fits;
    const double height = result.ink.height();
    for (int n = 1; n <= 24; ++n) {
        // Numbers far wider or narrower than the ink are not it.
        const double width = drawnNumber(n, height).inkWidth;
        if (width > 1.4 * result.ink.width() + 2 || width < 0.6 * result.ink.width() - 2)
            continue;
        // Where it sits best at the ink's height, then how tall.
        Candidate c{n, height, result.ink.center()};
        double best = std::numeric_limits<double>::infinity();
        for (double dx : {-0.5, -0.25, 0.0, 0.25, 0.5})
            for (double dy : {-0.5, -0.25, 0.0, 0.25, 0.5}) {
                const double e = fit(drawnNumber(n, height), result.ink.center() + QPointF(dx, dy));
                if (e < best) {
                    best = e;
                    c.at = result.ink.center() + QPointF(dx, dy);
                }
            }
        for (double k : {0.92, 0.96, 1.04, 1.08}) {
            const double e = fit(drawnNumber(n, k * height), c.at);
            if (e < best) {
                best = e;
                c.height = k * height;
            }
        }
        fits.insert(best + n * 1e-9, c);
    }
    if (fits.isEmpty())
        return result;
    const Candidate first = fits.first();
    result.number = first.number;
    result.fit = fits.firstKey();
    if (fits.size() > 1) {
        const Candidate second = std::next(fits.begin()).value();
        result.nextBest = second.number;
        result.nextFit = std::next(fits.begin()).key();
        // How far the two numbers lie apart as drawn: the ink must lie
        // clearly nearer the one than the other.
        double apart = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                apart += std::abs(coverAt(drawnNumber(first.number, first.height), first.at, x, y)
                                  - coverAt(drawnNumber(second.number, second.height), second.at, x, y));
        result.apart = apart / digitArea;
    }
    return result;
}

// The number in the band of the picture below row `top[x]` of each column
// x, away from the places `elsewhere` (the strings' marks): of the groups
// of light ink there that stand upright side by side like digits, the one
// that reads best as a number from 1 to 24; not found where none is like
// any number.
inline NumberReading readNumber(const Pixels& px, const QVector<double>& top, const QVector<QRectF>& elsewhere = {})
{
    const int w = px.width(), h = px.height();
    int y0 = h;
    for (double t : top)
        y0 = std::min(y0, std::max(0, int(std::ceil(t))));
    auto ink = [&](int x, int y) {
        if (y < top.value(x, h) || px.luma(x, y) < 140 || px.skin(x, y))
            return false;
        for (const QRectF& r : elsewhere)
            if (r.contains(x + 0.5, y + 0.5))
                return false;
        return true;
    };
    // Light ink in connected pieces.
    std::vector<int> piece(size_t(w) * size_t(h), -1);
    std::vector<QRect> pieces;
    for (int y = y0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (piece[size_t(y) * size_t(w) + size_t(x)] >= 0 || !ink(x, y))
                continue;
            const int id = int(pieces.size());
            QRect box(x, y, 1, 1);
            std::vector<QPoint> stack{QPoint(x, y)};
            piece[size_t(y) * size_t(w) + size_t(x)] = id;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box = box.united(QRect(p, QSize(1, 1)));
                for (const QPoint& n : {QPoint(p.x() + 1, p.y()), QPoint(p.x() - 1, p.y()), QPoint(p.x(), p.y() + 1),
                                        QPoint(p.x(), p.y() - 1)}) {
                    if (n.x() < 0 || n.x() >= w || n.y() < y0 || n.y() >= h)
                        continue;
                    int& owner = piece[size_t(n.y()) * size_t(w) + size_t(n.x())];
                    if (owner < 0 && ink(n.x(), n.y())) {
                        owner = id;
                        stack.push_back(n);
                    }
                }
            }
            pieces.push_back(box);
        }
    // Digits stand upright, a twenty-fourth of the picture tall at least
    // (smaller, a player does not read them at a glance); the digits of one
    // number stand side by side at one height.
    const int smallest = std::max(4, int(std::lround(h / 24.0)));
    NumberReading best;
    QVector<QRect> tried;
    for (const QRect& seed : pieces) {
        if (seed.height() < smallest || seed.width() > 2 * seed.height())
            continue;
        QRect group = seed;
        for (bool grew = true; grew;) {
            grew = false;
            for (const QRect& r : pieces) {
                if (group.contains(r))
                    continue;
                const int overlap = std::min(r.bottom(), group.bottom()) - std::max(r.top(), group.top()) + 1;
                const int apart = std::max(r.left() - group.right(), group.left() - r.right());
                // Round digits reach a little above and below straight ones.
                if (overlap >= seed.height() / 2 && apart <= seed.height() / 2 + 1 && r.height() <= seed.height() * 6 / 5 + 1
                    && r.width() <= 2 * r.height()) {
                    group = group.united(r);
                    grew = true;
                }
            }
        }
        if (tried.contains(group))
            continue;
        tried << group;
        // Ink no number resembles (the nut's end, a peg) is no number.
        const NumberReading reading = readDigits(px, group);
        if (reading.fit <= 0.35 && (!best.found || reading.fit < best.fit))
            best = reading;
    }
    return best;
}

// The widest run of light pixels along a row between two columns: the
// width of a light bar crossing the row there.
inline int lightRun(const Pixels& px, double from, double to, double y)
{
    const int row = int(std::floor(y));
    int best = 0, run = 0;
    for (int c = int(std::floor(from)); c <= int(std::floor(to)); ++c) {
        const bool light = px.valid(c, row) && px.luma(c, row) >= 150 && !px.skin(c, row);
        run = light ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// What tells a player which frets are in view: the number beside the neck
// under a fret space, which holds that fret, or the nut, a light bar where
// the frets begin, thicker than a fret wire. Where both show they must
// agree. `offset` turns the layout's fret numbers into the frets a player
// reads.
struct Landmark {
    bool found = false;
    int offset = 0;
    QString what;
    QString problem;
};

inline Landmark readLandmark(const Pixels& px, const FrettedReader& reader, const Layout& layout)
{
    Landmark result;
    const QList<int> courses = reader.courses();
    const QList<int> wires = reader.wires();
    if (courses.size() < 2 || wires.size() < 2) {
        result.problem = QStringLiteral("no strings or frets to read");
        return result;
    }
    const int w = px.width();
    // The nut, between two strings: its light reaches back from its face at
    // least half as far again as a fret wire's is wide. Fingers near it may
    // hide most of it; a piece of it seen is enough.
    bool nut = false;
    if (layout.frets.contains(0)) {
        int seen = 0;
        for (int i = 0; i + 1 < courses.size(); ++i)
            for (double side : {0.3, 0.5, 0.7}) {
                const double x = reader.wireX(0, reader.rowOf(courses.at(i), 0.5 * w)) - 1.0;
                const double y0 = reader.rowOf(courses.at(i), x), y1 = reader.rowOf(courses.at(i + 1), x);
                if (std::isnan(y0) || std::isnan(y1))
                    continue;
                const double y = y0 + side * (y1 - y0);
                // The nut's face may lie in its own shadow: its light is
                // looked for up to half a fret space behind the face.
                const double face = reader.wireX(0, y), first = reader.wireX(wires.at(1), y);
                const int bar = lightRun(px, face - 0.5 * (first - face), face + 1.5, y);
                const int wire = lightRun(px, first - 2.5, first + 2.5, y);
                seen += bar >= std::max(2.0, 1.5 * wire) ? 1 : 0;
            }
        nut = seen >= 2;
    }
    // The number: under the neck, below the lowest string in each column
    // and clear of the strings' marks.
    QVector<double> below(w, -1);
    for (int column = 0; column < w; ++column) {
        for (int c : courses) {
            const double y = reader.rowOf(c, column + 0.5);
            if (!std::isnan(y))
                below[column] = std::max(below[column], y + std::max(2.0, 0.3 * reader.gapAt(c, column + 0.5)));
        }
        if (below[column] < 0)
            below[column] = px.height();
    }
    QVector<QRectF> marks;
    for (const Mark& mark : layout.marks) {
        const double a = mark.radius * reader.scale();
        marks << QRectF(mark.centre * reader.scale() - QPointF(1.8 * a, 1.4 * a), QSizeF(3.6 * a, 2.8 * a));
    }
    const NumberReading number = readNumber(px, below, marks);
    if (!number.found) {
        if (nut) {
            result.found = true;
            result.what = QStringLiteral("the nut");
        } else {
            result.problem = QStringLiteral("neither the nut nor a fret number is seen");
        }
        return result;
    }
    // Read when the digits match one number closely, and lie clearly nearer
    // it than the next best: the difference in fit at least a third of how
    // far the two numbers lie apart as drawn.
    if (number.fit > 0.2 || number.nextFit - number.fit < std::max(0.02, number.apart / 3)) {
        result.problem = QStringLiteral("the fret number beside the neck does not read clearly (%1 fits by %2, %3 by %4, "
                                        "the two %5 apart)")
                             .arg(number.number)
                             .arg(number.fit, 0, 'f', 2)
                             .arg(number.nextBest)
                             .arg(number.nextFit, 0, 'f', 2)
                             .arg(number.apart, 0, 'f', 2);
        return result;
    }
    const double x = number.ink.center().x();
    double lowest = -1;
    for (int c : courses)
        if (!std::isnan(reader.rowOf(c, x)))
            lowest = std::max(lowest, reader.rowOf(c, x));
    const int space = lowest < 0 ? -1 : reader.fretSpace(x, lowest);
    if (space < 1 || !layout.frets.contains(space - 1) || !layout.frets.contains(space)) {
        result.problem = QStringLiteral("the fret number %1 stands under no whole fret space").arg(number.number);
        return result;
    }
    if (nut && number.number != space) {
        result.problem = QStringLiteral("the fret number %1 stands under the nut's fret space %2").arg(number.number).arg(space);
        return result;
    }
    result.found = true;
    result.offset = number.number - space;
    result.what = QStringLiteral("fret number %1").arg(number.number);
    return result;
}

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
// every course from its fingertip to the treble edge; a finger crossing a
// string marked open or not played on its way to its own holds nothing
// there, and no barre lies across such a string.
// Frets are counted from what shows which frets are in view (see
// readLandmark); without it no note reads.
inline Reading readFretted(const QImage& picture, const Layout& layout, const QVector<int>& frets)
{
    Reading result;
    const Pixels pixels(picture);
    const FrettedReader reader(pixels, layout);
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
        // A speck of skin colour below (at an inlay's edge) is no deeper end.
        bool deepest = true;
        for (int q = std::max(0, px - window); q <= std::min(width - 1, px + window) && deepest; ++q)
            deepest = ends[size_t(q)].course < 0 || !ends[size_t(q)].fromAbove || ends[size_t(q)].row < e.row + 0.5;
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
            if (!std::isnan(y) && reader.stringShows(course, x, reader.gapAt(course, x)))
                return true;
        }
        return false;
    };

    // Each string's mark against the chord: a ring where it rings open, a
    // cross where it is not played, none where it is fretted.
    QMap<int, MarkKind> marks;
    for (int c : courses) {
        const int value = noteOf(c);
        const MarkKind wanted = value < 0 ? MarkKind::Cross : value == 0 ? MarkKind::Ring : MarkKind::None;
        if (!layout.marks.contains(c)) {
            result.problems << courseName(c) + QStringLiteral(": no place for its mark");
            continue;
        }
        const Mark mark = layout.marks.value(c);
        const MarkKind seen = readMark(pixels, mark.centre * reader.scale(), mark.radius * reader.scale());
        marks.insert(c, seen);
        if (value <= 0)
            ++result.marks;
        if (seen == wanted) {
            result.marksRead += value <= 0 ? 1 : 0;
            continue;
        }
        const QString what = value < 0 ? QStringLiteral("is not played") : value == 0 ? QStringLiteral("rings open")
                                                                                        : QStringLiteral("is fretted");
        result.problems << QStringLiteral("%1 %2 but shows %3").arg(courseName(c), what, markName(seen));
    }
    // A barre holds what it covers: no string under it may be marked open
    // or not played, or the player reads the finger as merely crossing.
    for (const auto& barre : layout.barres)
        for (int c : courses)
            if (c >= barre.second && marks.value(c, MarkKind::None) != MarkKind::None)
                result.problems << QStringLiteral("a barre at fret %1 lies across %2, which shows %3")
                                       .arg(barre.first)
                                       .arg(courseName(c), markName(marks.value(c)));

    const Landmark landmark = readLandmark(pixels, reader, layout);
    result.landmark = landmark.what;
    if (!landmark.found) {
        result.problems << landmark.problem;
        for (int c : courses)
            result.notes += noteOf(c) > 0 ? 1 : 0;
        return result;
    }
    // The layout's fret numbers as the player counts them.
    const int offset = landmark.offset;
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
        // The fret space the note lies in, by the layout's numbers.
        const int space = fret - offset;
        const auto key = qMakePair(c, space);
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
                if (barre.first == space && c >= barre.second && barreSeen.value(barre).columns >= minColumns) {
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
        else if (!showsBetween(c, std::max(right + 1, frontOf(c, space)), width))
            result.problems << where + ": the string is not seen in front of the fingertip";
        else
            ++result.read;
    }
    // Nothing on the strings where no note is.
    for (auto it = tips.cbegin(); it != tips.cend(); ++it)
        if (it.value().columns >= minColumns && noteOf(it.key().first) != it.key().second + offset)
            result.problems << QStringLiteral("a fingertip at fret %1 on %2, where no note is")
                                   .arg(it.key().second + offset)
                                   .arg(courseName(it.key().first));
    for (auto it = covered.cbegin(); it != covered.cend(); ++it)
        if (it.value() >= minColumns)
            result.problems << QStringLiteral("skin over %1 at fret %2 that ends at no fingertip")
                                   .arg(courseName(it.key().first))
                                   .arg(it.key().second + offset);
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
    const Pixels img(picture);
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
        const QRect box = top.boundingRect().toAlignedRect().intersected(QRect(0, 0, img.width(), img.height()));
        int marked = 0, inside = 0, dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (depthInside(top, QPointF(x + 0.5, y + 0.5)) < 1.0)
                    continue;
                marked += img.mark(x, y) ? 1 : 0;
                if (!img.skin(x, y)) {
                    ++inside;
                    dark += img.luma(x, y) < 90 ? 1 : 0;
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
