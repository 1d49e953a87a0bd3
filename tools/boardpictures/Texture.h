#pragma once

#include <QRgb>

#include <cstdint>
#include <vector>

// Procedural surfaces for the board pictures: gradient noise, wood, metal
// and the small colour arithmetic they need. Colours are 0..255 floats.

struct Colour
{
    float r = 0, g = 0, b = 0;
};

inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour operator*(Colour a, float f) { return {a.r * f, a.g * f, a.b * f}; }
inline Colour mix(Colour a, Colour b, float t) { return a * (1 - t) + b * t; }
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float smoothstep(float edge0, float edge1, float x);
QRgb opaque(Colour c);
// Premultiplied ARGB of a colour at some coverage.
QRgb premultiplied(Colour c, float alpha);
Colour colourOf(QRgb pixel);
float luminance(Colour c);

// Gradient noise in about -1..1; fractal sums of it in about -1..1.
float gradientNoise(float x, float y, uint32_t seed);
float fractalNoise(float x, float y, uint32_t seed, int octaves);
// A uniform number in 0..1 for a lattice cell.
float cellRandom(int x, int y, uint32_t seed);

// Wood as seen on a fingerboard or a top: u runs along the grain, v across.
enum class WoodKind { Rosewood, Ebony, Maple, Spruce, VarnishedSpruce, VarnishedMaple, BlackGloss };
Colour woodColour(WoodKind kind, float u, float v, uint32_t seed);

// A cylinder across its width, t from -1 (the lit side) to 1: the brightness
// factor and the specular part of a polished round surface lit from above.
struct CylinderLight
{
    float diffuse;
    float specular;
};
CylinderLight cylinderLight(float t, float gloss);

// A float mask the size of a picture, blurred in place (three box passes).
void blurMask(std::vector<float>& mask, int width, int height, int radius);
