#pragma once

#include <graphics/GraphX.h>

#include <QMap>
#include <QPair>
#include <QPoint>
#include <QStringList>
#include <QVector>

#include <QRandomGenerator>

#include <algorithm>
#include <initializer_list>
#include <queue>

// Pixel sets compared as sorted lists, so a failing comparison names the
// first pixel that differs.
using Pixels = QVector<QPoint>;

inline Pixels sorted(Pixels pixels)
{
    std::sort(pixels.begin(), pixels.end(), [](const QPoint& a, const QPoint& b) {
        return qMakePair(a.y(), a.x()) < qMakePair(b.y(), b.x());
    });
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

// The eight mirror images of each (a, b) about the origin, as a circle
// outline is described.
inline Pixels octants(std::initializer_list<QPoint> firstOctant)
{
    Pixels all;
    for (const QPoint& p : firstOctant) {
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                all << QPoint(sx * p.x(), sy * p.y()) << QPoint(sx * p.y(), sy * p.x());
            }
        }
    }
    return sorted(all);
}

// The four mirror images of each (a, b), for ellipses.
inline Pixels quadrants(std::initializer_list<QPoint> firstQuadrant)
{
    Pixels all;
    for (const QPoint& p : firstQuadrant) {
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1})
                all << QPoint(sx * p.x(), sy * p.y());
        }
    }
    return sorted(all);
}

// Rows given as {y, first x, last x}, both ends included.
struct Row
{
    int y, x1, x2;
};
inline Pixels rows(std::initializer_list<Row> spans)
{
    Pixels all;
    for (const Row& r : spans) {
        for (int x = r.x1; x <= r.x2; ++x)
            all << QPoint(x, r.y);
    }
    return sorted(all);
}

// A canvas without bounds that remembers every pixel set and how often.
class RecordingCanvas : public MGraphX::GraphX
{
public:
    void setPixel(int x, int y, int colour) override
    {
        m_pixels[qMakePair(y, x)] = colour;
        ++m_writes;
    }
    int pixel(int x, int y) const override { return m_pixels.value(qMakePair(y, x), 0); }

    Pixels pixels() const
    {
        Pixels all;
        for (auto it = m_pixels.cbegin(); it != m_pixels.cend(); ++it)
            all << QPoint(it.key().second, it.key().first);
        return sorted(all);
    }
    int writes() const { return m_writes; }
    void clear()
    {
        m_pixels.clear();
        m_writes = 0;
    }

private:
    QMap<QPair<int, int>, int> m_pixels;
    int m_writes = 0;
};

// A bounded canvas drawn as text: '.' is colour 0, '#' colour 1 and 'o'
// colour 2. Outside it reads 0, as the planar buffers do, so a fill of '.'
// that reaches the border relies on contains() to stop.
class GridCanvas : public MGraphX::GraphX
{
public:
    explicit GridCanvas(const QStringList& lines)
        : m_lines(lines)
    {
    }
    bool contains(int x, int y) const override
    {
        return y >= 0 && y < m_lines.size() && x >= 0 && x < m_lines[y].size();
    }
    void setPixel(int x, int y, int colour) override
    {
        if (!contains(x, y)) {
            ++m_outsideWrites;
            return;
        }
        m_lines[y][x] = QLatin1Char(colour >= 0 && colour <= 2 ? ".#o"[colour] : '?');
    }
    int pixel(int x, int y) const override
    {
        if (!contains(x, y))
            return 0;
        const QChar c = m_lines[y][x];
        return c == '#' ? 1 : c == 'o' ? 2 : 0;
    }
    QStringList lines() const { return m_lines; }
    int outsideWrites() const { return m_outsideWrites; }

private:
    QStringList m_lines;
    int m_outsideWrites = 0;
};

// The 4-connected region of the seed's colour painted 'o', found breadth
// first: an independent answer for the span fill to match.
inline QStringList referenceFill(QStringList lines, QPoint seed)
{
    const QChar old = lines[seed.y()][seed.x()];
    std::queue<QPoint> open;
    open.push(seed);
    lines[seed.y()][seed.x()] = 'o';
    while (!open.empty()) {
        const QPoint p = open.front();
        open.pop();
        for (const QPoint& d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = p + d;
            if (n.y() < 0 || n.y() >= lines.size() || n.x() < 0 || n.x() >= lines[n.y()].size())
                continue;
            if (lines[n.y()][n.x()] != old)
                continue;
            lines[n.y()][n.x()] = 'o';
            open.push(n);
        }
    }
    return lines;
}

// A grid of '.' and '#' with about `walls` percent walls.
inline QStringList randomGrid(QRandomGenerator& random, int width, int height, int walls)
{
    QStringList grid;
    for (int y = 0; y < height; ++y) {
        QString line;
        for (int x = 0; x < width; ++x)
            line += random.bounded(100) < walls ? '#' : '.';
        grid << line;
    }
    return grid;
}
