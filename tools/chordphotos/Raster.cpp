/*
 * Makes repeatable noise from integer hashes, and blurs, shrinks and converts floating-point
 * pictures. The noise builds up in layers: hash3 feeds hashUnit, which gives valueNoise its
 * lattice values, and fbm sums several scales of that. No state is kept between calls, so results
 * depend on the arguments alone. Colours stay unclamped until toImage, which compresses highlights
 * before rounding to 8 bits.
 */
#include "Raster.h"

#include "Geometry.h"

#include <limits>

namespace photo {

uint32_t hash3(int x, int y, int seed)
{
    // Unsigned arithmetic wraps, so negative coordinates and overflowing products are well
    // defined.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double hashUnit(int x, int y, int seed) { return (hash3(x, y, seed) & 0xffffff) / double(0xffffff); }

double valueNoise(double x, double y, int seed)
{
    // Floor, not truncation, keeps fx and fy within 0..1 for negative coordinates too: -0.25 gives
    // cell -1 and fraction 0.75.
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    // These weights have zero slope at both ends, so neighbouring cells join without a crease.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hashUnit(xi, yi, seed), b = hashUnit(xi + 1, yi, seed);
    const double c = hashUnit(xi, yi + 1, seed), d = hashUnit(xi + 1, yi + 1, seed);
    return mix(mix(a, b, sx), mix(c, d, sx), sy);
}

double fbm(double x, double y, int seed, int octaves)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 101);
        // Four octaves add up to 0.9375; dividing by that total keeps the result in 0..1. At least
        // one octave is needed, or the division is 0/0.
        norm += amp;
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
        amp *= 0.5;
    }
    return sum / norm;
}

Canvas::Canvas(int w, int h)
    : width(w)
    , height(h)
    , colour(size_t(w) * size_t(h))
    , depth(size_t(w) * size_t(h), std::numeric_limits<double>::infinity())
{
}

void blurColours(std::vector<Rgb>& px, int width, int height, int radius)
{
    if (radius < 1)
        return;
    // Holds the unblurred line, since px is overwritten while later pixels still need the old
    // values.
    std::vector<Rgb> line(size_t(std::max(width, height)));
    const double n = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            const int lines = dir == 0 ? height : width, len = dir == 0 ? width : height;
            for (int l = 0; l < lines; ++l) {
                auto index = [&](int i) {
                    return dir == 0 ? size_t(l) * size_t(width) + size_t(i) : size_t(i) * size_t(width) + size_t(l);
                };
                for (int i = 0; i < len; ++i)
                    line[size_t(i)] = px[index(i)];
                Rgb sum;
                for (int k = -radius; k <= radius; ++k)
                    sum = sum + line[size_t(std::min(std::max(k, 0), len - 1))];
                for (int i = 0; i < len; ++i) {
                    px[index(i)] = sum * (1.0 / n);
                    // The window slides by one pixel, so the cost per pixel does not grow with the
                    // radius. With radius 1, the sum at pixel 0 is p0+p0+p1; dropping p0 and
                    // adding p2 gives p0+p1+p2 for pixel 1.
                    const Rgb& out = line[size_t(std::max(i - radius, 0))];
                    const Rgb& in = line[size_t(std::min(i + radius + 1, len - 1))];
                    sum = {sum.r + in.r - out.r, sum.g + in.g - out.g, sum.b + in.b - out.b};
                }
            }
        }
    }
}

Canvas reduced(const Canvas& in, int size)
{
    // One pass along the rows, one down the columns: each new pixel takes
    // the old ones it covers, weighted by how much of each it covers.
    const double scale = double(in.width) / size;
    // From 5 pixels to 2 the scale is 2.5: new pixel 1 covers 2.5 to 5, so first is 2 and the
    // weights are 0.2, 0.4, 0.4. Rows and columns share this scale and limit, hence the need for a
    // square picture.
    auto weights = [&](int i, int* first, std::vector<double>* w) {
        const double a = i * scale, b = (i + 1) * scale;
        *first = int(std::floor(a));
        w->clear();
        for (int k = *first; k < b && k < in.width; ++k)
            w->push_back((std::min(b, k + 1.0) - std::max(a, double(k))) / scale);
    };
    std::vector<Rgb> rows(size_t(size) * size_t(in.height));
    // Row by row, so that the old picture is read in the order it is kept.
    std::vector<int> firsts(static_cast<size_t>(size), 0);
    std::vector<std::vector<double>> columnWeights(static_cast<size_t>(size));
    for (int x = 0; x < size; ++x)
        weights(x, &firsts[size_t(x)], &columnWeights[size_t(x)]);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < size; ++x) {
            const std::vector<double>& cw = columnWeights[size_t(x)];
            Rgb sum;
            for (size_t k = 0; k < cw.size(); ++k)
                sum = sum + in.at(firsts[size_t(x)] + int(k), y) * cw[k];
            rows[size_t(y) * size_t(size) + size_t(x)] = sum;
        }
    Canvas out(size, size);
    std::vector<double> w;
    int first = 0;
    for (int y = 0; y < size; ++y) {
        weights(y, &first, &w);
        for (int x = 0; x < size; ++x) {
            Rgb sum;
            for (size_t k = 0; k < w.size(); ++k)
                sum = sum + rows[size_t(first + int(k)) * size_t(size) + size_t(x)] * w[k];
            out.at(x, y) = sum;
        }
    }
    return out;
}

namespace {

// Soft shoulder so that highlights roll off instead of clipping flat.
double film(double v)
{
    v = std::max(v, 0.0);
    // Both branches meet at 0.8 with slope 1, so no band shows there; an input of 1.0 gives about
    // 0.926.
    return v < 0.8 ? v : 0.8 + 0.2 * (1.0 - std::exp(-(v - 0.8) / 0.2));
}

int to8(double v) { return v <= 0 ? 0 : (v >= 1 ? 255 : int(v * 255 + 0.5)); }

} // namespace

QImage toImage(const Canvas& c)
{
    QImage img(c.width, c.height, QImage::Format_RGB32);
    for (int y = 0; y < c.height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < c.width; ++x) {
            const Rgb& p = c.at(x, y);
            line[x] = qRgb(to8(film(p.r)), to8(film(p.g)), to8(film(p.b)));
        }
    }
    return img;
}

} // namespace photo
