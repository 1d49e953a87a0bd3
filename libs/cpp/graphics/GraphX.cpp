#include "GraphX.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace MGraphX {

int GraphX::s_sharedValueA = 0;
int GraphX::s_sharedValueB = 0;
bool GraphX::s_sharedFlag = false;

namespace {

// The midpoint circle walk shared by the circle and ellipse primitives:
// visit(i, y) runs once per step of the first octant. The filled circle
// lowers the error one more per step than the outline (`extraDecrement`),
// which is why it is not pixel for pixel the outline's interior. The walk
// runs in 64 bits so that large radii cannot overflow the error term.
template <typename Visit>
void walkCircle(int r, int extraDecrement, Visit visit)
{
    std::int64_t i = 0;
    std::int64_t y = r;
    std::int64_t e = r;
    while (y >= i) {
        if (e < 0) {
            --y;
            e += 2 * y;
        }
        visit(int(i), int(y));
        e -= 2 * i + 1 + extraDecrement;
        ++i;
    }
}

// Scales v by a 16.16 ratio; both are non-negative during the walks.
inline int scaled(int v, std::int64_t ratio)
{
    return int((std::int64_t(v) * ratio) >> 16);
}

// The circle walk of the larger half-axis, squashed along the other in
// 16.16 fixed point: visit(h, v) gets each step's two offsets from the
// centre, horizontal and vertical, as points or as the half-widths and rows
// of spans.
template <typename Visit>
void walkEllipse(int rx, int ry, Visit visit)
{
    if (rx > ry) {
        const std::int64_t ratio = (std::int64_t(ry) << 16) / rx;
        walkCircle(rx, 0, [&](int i, int y) {
            visit(i, scaled(y, ratio));
            visit(y, scaled(i, ratio));
        });
    } else {
        const std::int64_t ratio = (std::int64_t(rx) << 16) / ry;
        walkCircle(ry, 0, [&](int i, int y) {
            visit(scaled(i, ratio), y);
            visit(scaled(y, ratio), i);
        });
    }
}

} // namespace

GraphX::~GraphX() = default;

int GraphX::sharedValueA() const
{
    return s_sharedValueA;
}

int GraphX::sharedValueB() const
{
    return s_sharedValueB;
}

bool GraphX::sharedFlag() const
{
    return s_sharedFlag;
}

bool GraphX::contains(int, int) const
{
    return true;
}

void GraphX::drawLine(int x1, int y1, int x2, int y2, int colour)
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    if (std::abs(dx) > std::abs(dy)) {
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int ystep = y1 > y2 ? -1 : 1;
        const int ady = std::abs(y2 - y1);
        int e = x2 - x1;
        int y = y1;
        for (int x = x1; x <= x2; ++x) {
            setPixel(x, y, colour);
            e -= 2 * ady;
            if (e <= 0) {
                y += ystep;
                e += 2 * (x2 - x1);
            }
        }
    } else {
        if (y2 < y1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int xstep = x1 > x2 ? -1 : 1;
        const int adx = std::abs(x2 - x1);
        int e = y2 - y1;
        int x = x1;
        for (int y = y1; y <= y2; ++y) {
            setPixel(x, y, colour);
            e -= 2 * adx;
            if (e <= 0) {
                x += xstep;
                e += 2 * (y2 - y1);
            }
        }
    }
}

void GraphX::setSpan(int x1, int x2, int y, int colour)
{
    for (int x = x1; x < x2; ++x)
        setPixel(x, y, colour);
}

int GraphX::scanRow(int from, int to, int y, int colour, bool matching) const
{
    const int step = to >= from ? 1 : -1;
    for (int x = from;; x += step) {
        if ((contains(x, y) && pixel(x, y) == colour) != matching)
            return x;
        if (x == to)
            return to + step;
    }
}

void GraphX::drawHorizontalLine(int x1, int x2, int y, int colour)
{
    if (x1 < x2)
        setSpan(x1, x2, y, colour);
}

void GraphX::drawVerticalLine(int y1, int y2, int x, int colour)
{
    for (int y = y1; y < y2; ++y)
        setPixel(x, y, colour);
}

void GraphX::drawRect(int x, int y, int w, int h, int colour)
{
    drawHorizontalLine(x, x + w, y, colour);
    drawHorizontalLine(x, x + w, y + h - 1, colour);
    drawVerticalLine(y + 1, y + h, x, colour);
    drawVerticalLine(y + 1, y + h - 1, x + w - 1, colour);
}

void GraphX::fillRect(int x, int y, int w, int h, int colour)
{
    if (w <= 0)
        return;
    for (int row = y + h - 1; row >= y; --row)
        drawHorizontalLine(x, x + w, row, colour);
}

void GraphX::drawCircle(int cx, int cy, int r, int colour)
{
    walkCircle(r, 0, [&](int i, int y) {
        setPixel(cx + i, cy + y, colour);
        setPixel(cx - i, cy + y, colour);
        setPixel(cx + i, cy - y, colour);
        setPixel(cx - i, cy - y, colour);
        setPixel(cx + y, cy + i, colour);
        setPixel(cx - y, cy + i, colour);
        setPixel(cx + y, cy - i, colour);
        setPixel(cx - y, cy - i, colour);
    });
}

void GraphX::fillCircle(int cx, int cy, int r, int colour)
{
    walkCircle(r, 1, [&](int i, int y) {
        drawHorizontalLine(cx - y, cx + y, cy - i, colour);
        drawHorizontalLine(cx - y, cx + y, cy + i, colour);
        drawHorizontalLine(cx - i, cx + i, cy - y, colour);
        drawHorizontalLine(cx - i, cx + i, cy + y, colour);
    });
}

void GraphX::drawEllipse(int cx, int cy, int rx, int ry, int colour)
{
    if (rx < 0 || ry < 0)
        return;
    if (rx == 0 && ry == 0) {
        setPixel(cx, cy, colour);
        return;
    }
    walkEllipse(rx, ry, [&](int dx, int dy) {
        setPixel(cx + dx, cy + dy, colour);
        setPixel(cx - dx, cy + dy, colour);
        setPixel(cx + dx, cy - dy, colour);
        setPixel(cx - dx, cy - dy, colour);
    });
}

void GraphX::fillEllipse(int cx, int cy, int rx, int ry, int colour)
{
    if (rx < 0 || ry < 0 || (rx == 0 && ry == 0))
        return;
    walkEllipse(rx, ry, [&](int halfWidth, int dy) {
        drawHorizontalLine(cx - halfWidth, cx + halfWidth, cy - dy, colour);
        drawHorizontalLine(cx - halfWidth, cx + halfWidth, cy + dy, colour);
    });
}

void GraphX::floodFill(int x, int y, int colour)
{
    fillSpan(x, y, +1, x, x, colour);
}

int GraphX::fillSpan(int x, int y, int dir, int prevLeft, int prevRight, int colour)
{
    if (!contains(x, y))
        return x;
    const int old = pixel(x, y);
    // Painted pixels must differ from the region's colour, or the walk would
    // find them again; filling a region with its own colour changes nothing.
    if (old == colour)
        return x;
    // Scans stop one short of the int range, so "one step past" still fits.
    const int leftmost = std::numeric_limits<int>::min() + 1;
    const int rightmost = std::numeric_limits<int>::max() - 1;

    // Pending spans live on the heap rather than the call stack: a large
    // region of many short spans (a maze, a comb) would otherwise nest one
    // call per span and overflow the stack.
    struct Seed
    {
        int x, y, dir, prevLeft, prevRight;
    };
    std::vector<Seed> pending;
    // One seed per run of the region's colour in [from, to] on `row`; the
    // run is filled whole when its seed comes up.
    auto queueRuns = [&](int from, int to, int row, int rowDir, int left, int right) {
        for (int i = from; i <= to;) {
            i = scanRow(i, to, row, old, false);
            if (i > to)
                break;
            pending.push_back({i, row, rowDir, left, right});
            i = scanRow(i, to, row, old, true);
        }
    };

    int firstRight = x;
    pending.push_back({x, y, dir, prevLeft, prevRight});
    bool first = true;
    while (!pending.empty()) {
        const Seed s = pending.back();
        pending.pop_back();
        // Another span may have reached this run since it was queued.
        if (scanRow(s.x, s.x, s.y, old, true) == s.x)
            continue;
        const int left = scanRow(s.x, leftmost, s.y, old, true) + 1;
        const int right = scanRow(s.x, rightmost, s.y, old, true) - 1;
        setSpan(left, right + 1, s.y, colour);
        if (first) {
            firstRight = right;
            first = false;
        }
        queueRuns(left, right, s.y + s.dir, s.dir, left, right);
        // Back toward the row we came from, only where this span overhangs
        // the one already painted there; both ends of the overhang count, or
        // a pixel reachable only through the span's far end is missed.
        queueRuns(left, s.prevLeft - 1, s.y - s.dir, -s.dir, left, right);
        queueRuns(s.prevRight, right, s.y - s.dir, -s.dir, left, right);
    }
    return firstRight;
}

} // namespace MGraphX
