#include "Overlays.h"

#include "Texture.h"

#include <QMMusic/PianoKeyBands.h>

#include <cmath>

namespace {
constexpr int kWidth = 1600;
constexpr int kHeight = 388;
constexpr float kKeyBottom = 2 * QMMusic::PianoLowerBandBottom;  // the keys' front edge
constexpr float kBandSplit = 2 * QMMusic::PianoLowerBandTop;     // black keys end, white keys widen

// Stores a colour at some coverage, not premultiplied: a mark's rim keeps its
// colour and only fades, so it still reads as a mark.
void put(QImage& image, int x, int y, Colour c, float alpha)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || alpha <= 0)
        return;
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const QRgb old = line[x];
    if (qAlpha(old) >= int(255 * alpha))
        return;
    line[x] = qRgba(int(c.r), int(c.g), int(c.b), int(std::lround(255 * clamp01(alpha))));
}
} // namespace

QImage drawNoteOverlay(const QVector<BoardPoint>& points, const std::function<float(int string, float x)>& stringY)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(0);
    for (const BoardPoint& p : points) {
        if (p.fret < 0)
            continue;
        const float cx = 2.0f * p.x + 1.0f, cy = stringY(p.string, cx);
        for (int y = int(cy - kMarkRadius) - 1; y <= int(cy + kMarkRadius) + 1; ++y) {
            for (int x = int(cx - kMarkRadius) - 1; x <= int(cx + kMarkRadius) + 1; ++x) {
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                const float d = std::hypot(dx, dy);
                const float cover = clamp01(kMarkRadius - d);
                if (cover <= 0)
                    continue;
                // A glowing bead: bright core, deep amber body, a sheen at
                // the upper left, a darker rim that stays red enough.
                const float r = d / kMarkRadius;
                Colour c = mix(Colour{255, 226, 140}, Colour{232, 96, 24}, smoothstep(0.0f, 0.85f, r));
                c = mix(c, Colour{168, 52, 12}, smoothstep(0.75f, 1.0f, r));
                const float sheen = std::exp(-((dx + 3) * (dx + 3) + (dy + 3.5f) * (dy + 3.5f)) / 6.0f);
                c = mix(c, Colour{255, 250, 235}, 0.8f * sheen);
                put(image, x, y, c, cover);
            }
        }
    }
    return image;
}

QImage drawKeyOverlay(const KeyboardKey& key, float top)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(0);
    const Colour glow = key.black() ? Colour{255, 190, 96} : Colour{255, 150, 40};
    const float alpha = key.black() ? 0.85f : 0.5f;
    const float upperBottom = key.black() ? kBandSplit : kKeyBottom;
    auto fill = [&](float left, float right, float from, float to) {
        // Inset by a pixel so the key's own edges and seams show through.
        for (int y = int(from) + 1; y < int(to) - 1; ++y) {
            for (int x = int(left) + 1; x < int(right) - 1; ++x) {
                // Brightest at the front, where a player's finger goes.
                const float depth = (y - top) / (kKeyBottom - top);
                put(image, x, y, glow, alpha * (0.75f + 0.25f * depth));
            }
        }
    };
    if (key.black()) {
        fill(2.0f * key.upFrom, 2.0f * key.upTo, top, upperBottom);
    } else {
        fill(2.0f * key.upFrom, 2.0f * key.upTo, top, kBandSplit + 1);
        fill(2.0f * key.lowFrom, 2.0f * key.lowTo, kBandSplit - 1, kKeyBottom);
    }
    return image;
}
