// What every photograph shares, whatever the instrument: the picture drawn
// larger than its size, skin lit by the one light with the hand's own soft
// shadows, the lens's depth of field and the grade of the finished picture.
#pragma once

#include "Geometry.h"
#include "Hand.h"
#include "Raster.h"
#include "Scene.h"

#include <limits>
#include <vector>

namespace photo {

// The picture is drawn half as large again as it is written, and reduced,
// which smooths every edge; twice as large would cost nearly twice as much
// for edges the eye cannot tell apart at the photograph's size.
constexpr double kSuper = 1.5;
constexpr int kSize = int(kPhotoSize * kSuper);

// How much of the light reaches points of the fingerboard's plane: the hand
// casts soft shadows that widen with its height, and darkens the wood right
// under a pressing fingertip.
class ShadowMap
{
public:
    ShadowMap(double x0, double x1, double y0, double y1)
        : m_x0(x0), m_y0(y0)
        , m_w(int((x1 - x0) / kCell) + 1), m_h(int((y1 - y0) / kCell) + 1)
        , m_occlusion(size_t(m_w) * size_t(m_h), 0.0), m_ambient(size_t(m_w) * size_t(m_h), 0.0)
    {
    }

    void addLimb(const Limb& limb)
    {
        for (size_t i = 0; i < limb.centre.size(); i += 2) {
            const Vec3 c = limb.centre[i];
            const double r = limb.radius[i];
            if (c.z + r < 0)
                continue;
            const double height = std::max(c.z, 0.0);
            const Vec3 foot = c - kLight * (height / kLight.z);
            const double reach = (r + 1.0 + 0.12 * height) / kLight.z + 4.0;
            const int ix0 = std::max(0, int((foot.x - reach - m_x0) / kCell));
            const int ix1 = std::min(m_w - 1, int((foot.x + reach - m_x0) / kCell) + 1);
            const int iy0 = std::max(0, int((foot.y - reach - m_y0) / kCell));
            const int iy1 = std::min(m_h - 1, int((foot.y + reach - m_y0) / kCell) + 1);
            for (int iy = iy0; iy <= iy1; ++iy)
                for (int ix = ix0; ix <= ix1; ++ix) {
                    const Vec3 q{m_x0 + ix * kCell, m_y0 + iy * kCell, 0};
                    const Vec3 toC = c - q;
                    const double along = dot(toC, kLight);
                    const size_t k = size_t(iy) * size_t(m_w) + size_t(ix);
                    if (along > 0) {
                        const double miss = length(toC - kLight * along);
                        const double penumbra = 0.6 + 0.10 * along;
                        m_occlusion[k] = std::max(m_occlusion[k], smoothstep(r + penumbra, r - penumbra, miss));
                    }
                    // Skylight blocked by a fingertip close above the wood.
                    const double d2 = dot(toC, toC);
                    if (c.z > 0 && d2 < 9 * r * r)
                        m_ambient[k] += r * r * c.z / (d2 * std::sqrt(d2)) * 0.5;
                }
        }
    }

    // Fraction of the direct light reaching a point, and of the sky's light.
    void lookup(Vec3 p, double* direct, double* sky) const
    {
        const Vec3 q = p - kLight * (p.z / kLight.z);
        const double fx = (q.x - m_x0) / kCell, fy = (q.y - m_y0) / kCell;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        if (ix < 0 || iy < 0 || ix + 1 >= m_w || iy + 1 >= m_h) {
            *direct = *sky = 1;
            return;
        }
        const double tx = fx - ix, ty = fy - iy;
        auto at = [&](const std::vector<double>& v, int x, int y) { return v[size_t(y) * size_t(m_w) + size_t(x)]; };
        auto bil = [&](const std::vector<double>& v) {
            return mix(mix(at(v, ix, iy), at(v, ix + 1, iy), tx), mix(at(v, ix, iy + 1), at(v, ix + 1, iy + 1), tx), ty);
        };
        *direct = 1.0 - bil(m_occlusion);
        *sky = 1.0 - std::min(0.75, bil(m_ambient));
    }

private:
    static constexpr double kCell = 0.5;
    double m_x0, m_y0;
    int m_w, m_h;
    std::vector<double> m_occlusion, m_ambient;
};

// Blur radii are worked out for a picture 512 pixels wide and scaled by this.
constexpr double kBlurScale = kSize / 512.0;

// Draws the limbs, sharp and opaque, over the canvas where they are nearer
// than what is there, each with a dark edge `edgeWidth` pixels wide where
// it stands in front of something further off. `rays` holds the unit ray
// through each pixel's centre. `exposure` tones the skin down against
// brighter things than dark wood.
void drawLimbs(Canvas& canvas, const std::vector<Limb>& limbs, const Camera& cam, const std::vector<Vec3>& rays,
               double exposure, double edgeWidth);

// Blurs each pixel of a kSize square canvas by its own radius (0 to 16
// pixels).
void defocus(Canvas& canvas, const std::vector<float>& blur);

// Vignette, grain and a warm grade on the reduced picture.
void finishGrade(Canvas& small);

} // namespace photo
