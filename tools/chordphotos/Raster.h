// Colours, noise and float pictures for the photograph renderer. Everything
// here is deterministic: the same input gives the same bytes on every build.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace photo {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mixRgb(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Colours are written as 8-bit values for readability and kept as 0..1.
inline Rgb rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
inline double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

uint32_t hash3(int x, int y, int seed);
double hashUnit(int x, int y, int seed);
double valueNoise(double x, double y, int seed);
double fbm(double x, double y, int seed, int octaves = 4);

// A picture in floating point with a depth per pixel (distance from the eye
// along the pixel's ray; "infinitely far" where nothing was hit).
struct Canvas {
    int width = 0, height = 0;
    std::vector<Rgb> colour;
    std::vector<double> depth;

    Canvas() = default;
    Canvas(int w, int h);
    Rgb& at(int x, int y) { return colour[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgb& at(int x, int y) const { return colour[size_t(y) * size_t(width) + size_t(x)]; }
    double& depthAt(int x, int y) { return depth[size_t(y) * size_t(width) + size_t(x)]; }
    double depthAt(int x, int y) const { return depth[size_t(y) * size_t(width) + size_t(x)]; }
};

// Three box passes: close to a gaussian of the given radius.
void blurColours(std::vector<Rgb>& px, int width, int height, int radius);

// Reduces a square picture to `size` pixels wide, each new pixel the mean
// of the area it covers; the depths are not carried over.
Canvas reduced(const Canvas& in, int size);

// Film-like response and 8-bit output.
QImage toImage(const Canvas& c);

} // namespace photo
