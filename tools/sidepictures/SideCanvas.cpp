/*
 * Turns vector paths into per-pixel masks and blends float colours through them. shape() is the
 * common first step: both paint() and shadow() work from the Shape it returns, whose masks have
 * the size of the whole canvas and are indexed like m_pixels. Painting order is stacking order,
 * because each call blends over or darkens what m_pixels already holds, and image() converts the
 * result at the end. profileOutline() touches no canvas; it builds paths from tables of half
 * widths for callers to paint.
 */
#include "SideCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

SideCanvas::SideCanvas(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixels(size_t(width) * size_t(height))
{
}

SideCanvas::Shape SideCanvas::shape(const QPainterPath& path) const
{
    // Only the part of the picture the path can touch is rasterised.
    const QRect box = path.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2) & QRect(0, 0, m_width, m_height);
    // The masks cover the whole canvas although only the box is filled. The bounds start inside
    // out, left at the width and right at -1, so the first covered pixel sets them and an empty
    // shape keeps right < left, which makes the loops in paint() run zero times.
    Shape s;
    const size_t n = size_t(m_width) * size_t(m_height);
    s.coverage.assign(n, 0.0f);
    s.inside.assign(n, 0.0f);
    s.left = m_width;
    s.top = m_height;
    if (box.isEmpty())
        return s;
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-box.topLeft());
        painter.fillPath(path, Qt::white);
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        // The row pointer is shifted back by the box's left edge so that it can be indexed with
        // canvas x rather than mask x.
        const QRgb* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y - box.top())) - box.left();
        for (int x = box.left(); x <= box.right(); ++x) {
            const float c = float(qAlpha(line[x])) / 255.0f;
            if (c <= 0)
                continue;
            s.coverage[size_t(y) * size_t(m_width) + size_t(x)] = c;
            s.left = std::min(s.left, x);
            s.right = std::max(s.right, x);
            s.top = std::min(s.top, y);
            s.bottom = std::max(s.bottom, y);
        }
    }
    // Chamfer distance (3-4) to the nearest uncovered pixel; the picture's
    // border does not count as an edge, so a part running off the picture
    // stays round only where it is seen to end.
    const float big = 1.0e9f;
    // d is another name for s.inside, so both distance passes work in place on the result.
    std::vector<float>& d = s.inside;
    for (size_t i = 0; i < n; ++i)
        d[i] = s.coverage[i] >= 0.5f ? big : 0.0f;
    // A neighbour beyond the border reads as the nearest border pixel. At x = 0 the left neighbour
    // is then the pixel itself, and its own value plus 3 cannot lower it.
    auto get = [&](int x, int y) {
        x = std::clamp(x, 0, m_width - 1);
        y = std::clamp(y, 0, m_height - 1);
        return d[size_t(y) * size_t(m_width) + size_t(x)];
    };
    if (s.right < s.left)
        return s;
    // The first pass carries distances down and right, the second up and left; both are needed, or
    // a pixel would know only the edges behind it. A straight step costs 3 and a diagonal 4, so
    // pixels one and two steps in hold 3 and 6, which become 1 and 2 after the division.
    for (int y = s.top; y <= s.bottom; ++y)
        for (int x = s.left; x <= s.right; ++x) {
            float& v = d[size_t(y) * size_t(m_width) + size_t(x)];
            if (v == 0)
                continue;
            v = std::min({v, get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4});
        }
    for (int y = s.bottom; y >= s.top; --y)
        for (int x = s.right; x >= s.left; --x) {
            float& v = d[size_t(y) * size_t(m_width) + size_t(x)];
            if (v == 0)
                continue;
            v = std::min({v, get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
        }
    // A value still at big met no edge, as when the shape covers the whole picture; it becomes 0,
    // the same as on the outline.
    for (size_t i = 0; i < n; ++i)
        d[i] = d[i] >= big ? 0.0f : d[i] / 3.0f;
    return s;
}

void SideCanvas::paint(const Shape& s, const Material& material, float opacity)
{
    for (int y = s.top; y <= s.bottom; ++y)
        for (int x = s.left; x <= s.right; ++x) {
            // Pixels less than half covered are painted too, but the material receives an inside
            // of 0 for them.
            const size_t i = size_t(y) * size_t(m_width) + size_t(x);
            const float c = s.coverage[i] * opacity;
            if (c <= 0)
                continue;
            Colour& p = m_pixels[i];
            p = mix(p, material(x, y, s.inside[i]), c);
        }
}

void SideCanvas::paint(const QPainterPath& path, const Material& material, float opacity)
{
    paint(shape(path), material, opacity);
}

void SideCanvas::shadow(const QPainterPath& path, float dx, float dy, int blur, float strength)
{
    const Shape s = shape(path.translated(double(dx), double(dy)));
    if (s.right < s.left)
        return;
    // Blurred within the shape's box and the reach of the blur only.
    const int reach = 3 * blur + 2;
    const int x0 = std::max(0, s.left - reach), x1 = std::min(m_width - 1, s.right + reach);
    const int y0 = std::max(0, s.top - reach), y1 = std::min(m_height - 1, s.bottom + reach);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<float> mask(size_t(w) * size_t(h));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            mask[size_t(y - y0) * size_t(w) + size_t(x - x0)] = s.coverage[size_t(y) * size_t(m_width) + size_t(x)];
    blurMask(mask, w, h, blur);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Colour& p = m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
            // Multiplying can only darken: strength 0.6 under a full mask leaves 40 percent of the
            // colour.
            p = p * (1.0f - strength * mask[size_t(y - y0) * size_t(w) + size_t(x - x0)]);
        }
}

QImage SideCanvas::image() const
{
    QImage out(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < m_width; ++x)
            line[x] = opaque(m_pixels[size_t(y) * size_t(m_width) + size_t(x)]);
    }
    return out;
}

namespace {

// Expects the points in ascending t. Outside their range the end value holds, which also settles a
// list of one point.
float halfWidthAt(const std::vector<std::pair<float, float>>& p, float t, bool smooth)
{
    if (p.empty())
        return 0;
    if (t <= p.front().first)
        return p.front().second;
    if (t >= p.back().first)
        return p.back().second;
    size_t k = 0;
    // k stops at the last but one point, so p[k + 1] exists.
    while (k + 2 < p.size() && p[k + 1].first < t)
        ++k;
    const float t0 = p[k].first, t1 = p[k + 1].first;
    const float u = (t - t0) / std::max(1e-6f, t1 - t0);
    const float a = p[k].second, b = p[k + 1].second;
    if (!smooth)
        return mix(a, b, u);
    // At either end the missing neighbour is replaced by the end point itself. The slopes come
    // from the half widths alone and ignore uneven spacing in t.
    const float before = k > 0 ? p[k - 1].second : a;
    const float after = k + 2 < p.size() ? p[k + 2].second : b;
    const float m0 = 0.5f * (b - before), m1 = 0.5f * (after - a);
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b + (u3 - u2) * m1;
}

} // namespace

QPainterPath profileOutline(float cx, float y0, float y1, const std::vector<std::pair<float, float>>& profile,
                            bool smooth)
{
    const int steps = 240;
    QPolygonF left, right;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / steps;
        // The smooth curve can swing below zero near a point of no width; clamping keeps the left
        // side from crossing the right.
        const float w = std::max(0.0f, halfWidthAt(profile, t, smooth));
        const float y = mix(y0, y1, t);
        left << QPointF(double(cx - w), double(y));
        right << QPointF(double(cx + w), double(y));
    }
    QPolygonF outline = left;
    // The right side is walked backwards so that the polygon runs down one side and up the other.
    for (int i = right.size() - 1; i >= 0; --i)
        outline << right[i];
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}
