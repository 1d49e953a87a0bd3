// Small vector maths for the photograph renderer, and the pinhole camera.
//
// Scene space is the instrument's neck in millimetres: x runs along the neck
// from the nut (x = 0) towards the body, y across the fingerboard from the
// treble edge (negative, far from the player's eye) to the bass edge
// (positive, nearest the eye), z up from the fingerboard's face.
#pragma once

#include <algorithm>
#include <cmath>

namespace photo {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline Vec3 operator*(double k, Vec3 a) { return a * k; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a)
{
    const double l = length(a);
    return l > 0 ? a * (1.0 / l) : a;
}
inline Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }

inline double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double mix(double a, double b, double t) { return a + (b - a) * t; }
inline double smoothstep(double e0, double e1, double v)
{
    const double t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Looks at the scene from a point; pictures are square, `size` pixels wide.
struct Camera {
    Vec3 eye, right, up, forward;
    double focal = 1;  // pixels per unit of tangent
    int size = 1;
    double cx = 0, cy = 0;  // where the view axis meets the picture (a shifted crop)
    double squeeze = 1;     // vertical over horizontal scale, as through an anamorphic lens

    // The neck's axis comes out level in the picture, the treble edge on top.
    static Camera looking(Vec3 eye, Vec3 target, double focal, int size)
    {
        Camera c;
        c.eye = eye;
        c.forward = normalized(target - eye);
        const Vec3 along{1, 0, 0};
        c.right = normalized(along - c.forward * dot(along, c.forward));
        c.up = cross(c.right, c.forward);
        if (c.up.y > 0)
            c.up = c.up * -1.0;
        c.focal = focal;
        c.size = size;
        c.cx = c.cy = size * 0.5;
        return c;
    }

    // Picture position (pixels, y down) and depth along the view axis.
    bool project(Vec3 p, double* px, double* py, double* depth = nullptr) const
    {
        const Vec3 d = p - eye;
        const double z = dot(d, forward);
        if (z <= 1e-6)
            return false;
        *px = cx + focal * dot(d, right) / z;
        *py = cy - focal * squeeze * dot(d, up) / z;
        if (depth)
            *depth = z;
        return true;
    }

    // Unit ray through the centre of a picture position.
    Vec3 ray(double px, double py) const
    {
        return normalized(forward + right * ((px - cx) / focal) - up * ((py - cy) / (focal * squeeze)));
    }

    // Millimetres covered by one pixel at a given depth, across the picture's
    // rows (the finer direction when squeezed).
    double footprint(double depth) const { return depth / (focal * std::max(1.0, squeeze)); }
};

// Distance along a ray to a sphere, or a negative value when it misses.
inline double hitSphere(Vec3 origin, Vec3 dir, Vec3 centre, double radius)
{
    const Vec3 oc = origin - centre;
    const double b = dot(oc, dir);
    const double c = dot(oc, oc) - radius * radius;
    const double h = b * b - c;
    if (h < 0)
        return -1;
    return -b - std::sqrt(h);
}

} // namespace photo
