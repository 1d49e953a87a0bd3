#pragma once

#include "Texture.h"

#include <QImage>
#include <QPainterPath>

#include <functional>
#include <vector>

// A picture being painted in float colours, and the shapes painted on it:
// a shape is rasterised once into a coverage mask (antialiased), from which
// the distance to its edge is derived, so materials can round off, darken or
// light a part near its outline as the board pictures do.
class SideCanvas
{
public:
    SideCanvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Colour& at(int x, int y) { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }

    struct Shape
    {
        std::vector<float> coverage;  // 0..1 per pixel
        std::vector<float> inside;    // distance to the outline in pixels, 0 outside
        int left = 0, top = 0, right = -1, bottom = -1;  // bounding box of coverage
    };
    Shape shape(const QPainterPath& path) const;

    // material(x, y, inside) for every covered pixel, blended by coverage.
    using Material = std::function<Colour(int x, int y, float inside)>;
    void paint(const Shape& shape, const Material& material, float opacity = 1.0f);
    void paint(const QPainterPath& path, const Material& material, float opacity = 1.0f);
    // A soft shadow of the shape, offset and blurred, darkening what is there.
    void shadow(const QPainterPath& path, float dx, float dy, int blur, float strength);

    QImage image() const;

private:
    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

// A closed outline around a centre line x = cx from y0 down to y1, its half
// width interpolated along the way from (t, half width) points; smooth
// (Catmull-Rom) or straight between the points.
QPainterPath profileOutline(float cx, float y0, float y1, const std::vector<std::pair<float, float>>& profile,
                            bool smooth);
