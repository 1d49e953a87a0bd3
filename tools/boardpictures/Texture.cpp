/*
 * Computes surfaces and shading from coordinates and a seed, with no stored state, so equal
 * arguments give equal results on whichever thread asks. A hash gives each lattice corner a
 * gradient, gradientNoise blends the four corners around a point, fractalNoise sums octaves of
 * that, and woodColour shapes several such layers into grain. Colours may leave 0..255 on the way;
 * opaque and premultiplied clamp them at the end. blurMask stands apart and changes its caller's
 * buffer.
 */
#include "Texture.h"

#include <algorithm>
#include <cmath>

float smoothstep(float edge0, float edge1, float x)
{
    // The edges must differ. Halfway between them t is 0.5 and the result 0.25 * 2 = 0.5; with
    // edge0 above edge1 the ramp falls instead of rising.
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

namespace {
int to8(float v) { return v <= 0 ? 0 : (v >= 255 ? 255 : int(v + 0.5f)); }

uint32_t mixBits(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

uint32_t latticeHash(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps, so cells with negative coordinates hash as well as the others.
    return mixBits(uint32_t(x) * 0x9e3779b1u ^ mixBits(uint32_t(y) + seed * 0x85ebca6bu));
}

float gradientDot(int ix, int iy, float dx, float dy, uint32_t seed)
{
    // Sixteen bits pick an angle below a full turn: 0x4000 is a quarter turn, which makes the
    // gradient (0, 1) and the result dy.
    const float angle = float(latticeHash(ix, iy, seed) & 0xffff) * (6.2831853f / 65536.0f);
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
} // namespace

QRgb opaque(Colour c) { return qRgb(to8(c.r), to8(c.g), to8(c.b)); }

QRgb premultiplied(Colour c, float alpha)
{
    // One clamped alpha scales all four channels, so no colour within 0..255 ends up above its
    // alpha, as premultiplied pixels require.
    const float a = clamp01(alpha);
    return qRgba(to8(c.r * a), to8(c.g * a), to8(c.b * a), to8(255 * a));
}

Colour colourOf(QRgb pixel) { return {float(qRed(pixel)), float(qGreen(pixel)), float(qBlue(pixel))}; }

float luminance(Colour c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

float cellRandom(int x, int y, uint32_t seed) { return float(latticeHash(x, y, seed) & 0xffffff) / float(0xffffff); }

float gradientNoise(float x, float y, uint32_t seed)
{
    // floor, not a plain cast, keeps cells even below zero: x = -0.25 lies in cell -1 at 0.75.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float a = gradientDot(ix, iy, fx, fy, seed);
    const float b = gradientDot(ix + 1, iy, fx - 1, fy, seed);
    const float c = gradientDot(ix, iy + 1, fx, fy - 1, seed);
    const float d = gradientDot(ix + 1, iy + 1, fx - 1, fy - 1, seed);
    const float u = fade(fx), v = fade(fy);
    // Unit gradients blend to at most about 0.707, at a cell's centre; 1.4 stretches that to about
    // 0.99.
    return 1.4f * mix(mix(a, b, u), mix(c, d, u), v);
}

float fractalNoise(float x, float y, uint32_t seed, int octaves)
{
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * gradientNoise(x, y, seed + uint32_t(i) * 7919u);
        norm += amplitude;
        // Rotate a little between octaves so the lattice never shows.
        const float nx = 1.7f * x + 0.9f * y, ny = -0.9f * x + 1.7f * y;
        // The turn above also scales by about 1.92. The shift moves the origin, where every octave
        // would otherwise be zero.
        x = nx + 3.1f;
        y = ny + 1.7f;
        amplitude *= 0.5f;
    }
    // Three octaves give a norm of 1.75; octaves must be at least 1, or this divides zero by zero.
    return sum / norm;
}

Colour woodColour(WoodKind kind, float u, float v, uint32_t seed)
{
    // The grain: noise stretched along u, bent a little by slower noise.
    const float bend = 6.0f * fractalNoise(u * 0.004f, v * 0.02f, seed + 11, 3);
    const float streak = fractalNoise(u * 0.006f, (v + bend) * 0.16f, seed, 4);
    const float fine = gradientNoise(u * 0.05f, (v + bend) * 1.1f, seed + 5);
    const float patch = fractalNoise(u * 0.0025f, v * 0.01f, seed + 23, 3);
    switch (kind) {
    case WoodKind::Rosewood: {
        const Colour base{78, 44, 30}, dark{40, 22, 16}, light{112, 66, 42};
        // Streaks darken above 0.05 and lighten below -0.1, so no spot gets both.
        Colour c = mix(base, dark, smoothstep(0.05f, 0.55f, streak));
        c = mix(c, light, 0.45f * smoothstep(0.1f, 0.7f, -streak));
        c = c * (1.0f + 0.10f * fine + 0.12f * patch);
        // Open pores: short dark dashes along the grain.
        const float pore = gradientNoise(u * 0.35f, (v + bend) * 2.6f, seed + 41);
        return c * (1.0f - 0.35f * smoothstep(0.55f, 0.8f, pore));
    }
    case WoodKind::Ebony: {
        const Colour base{34, 28, 25}, dark{16, 13, 12}, light{56, 46, 40};
        Colour c = mix(base, dark, smoothstep(0.0f, 0.6f, streak));
        c = mix(c, light, 0.35f * smoothstep(0.2f, 0.8f, -streak));
        return c * (1.0f + 0.08f * fine + 0.1f * patch);
    }
    case WoodKind::Maple: {
        const Colour base{214, 180, 130}, dark{180, 140, 92};
        Colour c = mix(base, dark, 0.5f * smoothstep(0.0f, 0.7f, streak));
        return c * (1.0f + 0.05f * fine + 0.06f * patch);
    }
    case WoodKind::Spruce:
    case WoodKind::VarnishedSpruce: {
        // Straight, closely spaced annual lines running with the grain.
        const float lines = std::fabs(std::sin((v + 2.0f * bend) * 0.42f + 0.8f * patch));
        // The sixth power leaves a thin line where the sine crosses zero, about every 7.5 units of
        // v: at a sine of 0.2 it is already down to 0.26.
        const float late = std::pow(1.0f - lines, 6.0f);
        const bool varnished = kind == WoodKind::VarnishedSpruce;
        const Colour base = varnished ? Colour{176, 86, 30} : Colour{224, 192, 140};
        const Colour lineColour = varnished ? Colour{112, 44, 14} : Colour{186, 140, 88};
        Colour c = mix(base, lineColour, 0.75f * late);
        return c * (1.0f + 0.05f * fine + 0.07f * patch);
    }
    case WoodKind::VarnishedMaple: {
        // Flamed maple: bright and dark bands across the grain.
        const float flame = std::sin(u * 0.09f + 5.0f * fractalNoise(u * 0.01f, v * 0.01f, seed + 3, 3));
        const Colour base{150, 64, 22}, light{196, 104, 44};
        Colour c = mix(base, light, 0.5f + 0.5f * flame);
        return c * (1.0f + 0.06f * fine + 0.08f * patch);
    }
    case WoodKind::BlackGloss:
        return Colour{22, 20, 20} * (1.0f + 0.15f * patch);
    }
    return {};
}

CylinderLight cylinderLight(float t, float gloss)
{
    const float across = std::sqrt(std::max(0.0f, 1 - t * t));
    // The highlight peaks at t = -0.35, towards the lit side, and narrows as gloss nears 1.
    const float highlight = std::exp(-((t + 0.35f) * (t + 0.35f)) / (0.05f + 0.1f * (1 - gloss)));
    return {0.35f + 0.65f * across, gloss * highlight};
}

void blurMask(std::vector<float>& mask, int width, int height, int radius)
{
    if (radius < 1)
        return;
    std::vector<float> line(size_t(std::max(width, height)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            const int lines = dir == 0 ? height : width;
            const int length = dir == 0 ? width : height;
            for (int l = 0; l < lines; ++l) {
                auto at = [&](int i) -> float& {
                    return dir == 0 ? mask[size_t(l) * size_t(width) + size_t(i)]
                                    : mask[size_t(i) * size_t(width) + size_t(l)];
                };
                // The window still needs the old values after at(i) has been overwritten, hence
                // the copy.
                for (int i = 0; i < length; ++i)
                    line[size_t(i)] = at(i);
                // Positions beyond an end repeat the end value: with radius 1, {0, 3, 0} starts at
                // 0 + 0 + 3 and one run gives {1, 1, 1}.
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += line[size_t(std::clamp(k, 0, length - 1))];
                const float n = float(2 * radius + 1);
                for (int i = 0; i < length; ++i) {
                    at(i) = sum / n;
                    // The window slides by one, taking in i + radius + 1 and dropping i - radius,
                    // so the cost does not grow with the radius.
                    sum += line[size_t(std::min(i + radius + 1, length - 1))]
                        - line[size_t(std::max(i - radius, 0))];
                }
            }
        }
    }
}
