#include "KeyboardPicture.h"

#include "Parallel.h"
#include "Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 388;
constexpr float kBandSplit = 2 * QMMusic::PianoLowerBandTop;  // black keys end, white keys widen
constexpr float kKeysFront = 2 * QMMusic::PianoLowerBandBottom;
constexpr float kFrontFace = 279;   // the white keys' front edge seen from above
constexpr uint32_t kSeed = 43;

Colour lacquer(float x, float y, float reflectionAt)
{
    // Black polish with a soft band of the room's light in it.
    const float band = std::exp(-std::pow((y - reflectionAt) / 14.0f, 2));
    const float cloud = fractalNoise(x * 0.004f, y * 0.02f, kSeed + 5, 3);
    return Colour{16, 15, 16} + Colour{78, 76, 80} * (band * (0.75f + 0.25f * cloud));
}

} // namespace

QImage drawKeyboardPicture(const QVector<KeyboardKey>& keys, QString* error)
{
    if (keys.size() != 88) {
        *error = QString("the keyboard table has %1 keys, not 88").arg(keys.size());
        return QImage();
    }
    // Which key each picture column belongs to, in each band (-1: none).
    std::vector<int> upper(kWidth, -1), lower(kWidth, -1);
    for (int k = 0; k < keys.size(); ++k) {
        const KeyboardKey& key = keys[k];
        for (int x = 2 * key.upFrom; x < 2 * key.upTo && x < kWidth; ++x)
            upper[size_t(x)] = k;
        if (!key.black())
            for (int x = 2 * key.lowFrom; x < 2 * key.lowTo && x < kWidth; ++x)
                lower[size_t(x)] = k;
    }
    const int left = 2 * std::min(keys.front().lowFrom, keys.front().upFrom);
    const int right = 2 * std::max(keys.back().lowTo, keys.back().upTo);

    // Black keys cast short shadows down and to the right onto the white keys.
    std::vector<float> shadow(size_t(kWidth) * kHeight, 0.0f);
    parallelFor(kHeight, [&](int y) {
        for (int x = 0; x < kWidth; ++x) {
            const int sx = x - 5, sy = y - 9;
            if (sx >= 0 && sy >= int(kKeysTop) && sy < int(kBandSplit) && upper[size_t(sx)] >= 0
                && keys[upper[size_t(sx)]].black())
                shadow[size_t(y) * kWidth + size_t(x)] = 1;
        }
    });
    blurMask(shadow, kWidth, kHeight, 3);

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    parallelFor(kHeight, [&](int y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float fy = y + 0.5f;
        for (int x = 0; x < kWidth; ++x) {
            const float fx = x + 0.5f;
            Colour c;
            const bool inKeys = x >= left && x < right;
            if (fy < kKeysTop - 6 || !inKeys) {
                // Fallboard above, cheeks at the sides, key slip below.
                c = lacquer(fx, fy, fy < kKeysTop ? 40 : 330);
                if (!inKeys && fy >= kKeysTop - 6 && fy < kFrontFace + 4) {
                    // The cheeks stand up beside the keys: their light runs upright.
                    const float middle = x < left ? 0.45f * left : 0.5f * (right + kWidth);
                    c = lacquer(fy, fx, middle) * (0.85f + 0.15f * smoothstep(kKeysTop, kFrontFace, fy));
                }
            } else if (fy < kKeysTop) {
                // The felt strip the keys run under.
                const float fibre = fractalNoise(fx * 0.3f, fy * 0.8f, kSeed + 9, 3);
                c = Colour{122, 22, 30} * (0.8f + 0.15f * fibre);
            } else if (fy >= kFrontFace) {
                // The key slip, in the shadow of the keys at first.
                c = lacquer(fx, fy, 332) * (0.4f + 0.6f * smoothstep(kFrontFace, kFrontFace + 10, fy));
            } else {
                const bool upperBand = fy < kBandSplit;
                const int k = upperBand ? upper[size_t(x)] : lower[size_t(x)];
                if (k < 0) {
                    // The narrow gap between two keys.
                    c = Colour{46, 42, 40} * (0.8f + 0.2f * (fy - kKeysTop) / (kKeysFront - kKeysTop));
                } else if (keys[k].black()) {
                    const KeyboardKey& key = keys[k];
                    const float kl = 2.0f * key.upFrom, kr = 2.0f * key.upTo;
                    const float across = (fx - kl) / (kr - kl);
                    const float front = kBandSplit - 16;
                    if (across < 0.14f || across > 0.86f || fy > kBandSplit - 2) {
                        // The sides, falling away from the top.
                        c = Colour{12, 12, 13} + Colour{20, 20, 22} * (across < 0.5f ? 1.0f : 0.3f);
                    } else if (fy > front) {
                        // The sloped front end catches the light.
                        c = Colour{62, 60, 64} * (1.0f - 0.5f * (fy - front) / 16.0f);
                    } else {
                        const float gloss = std::exp(-std::pow((across - 0.36f) / 0.09f, 2));
                        const float along = 0.7f + 0.3f * (fy - kKeysTop) / (front - kKeysTop);
                        c = Colour{30, 30, 33} * along + Colour{96, 96, 102} * (0.55f * gloss * along);
                    }
                } else {
                    // Ivory white, a little warmer and darker under the fallboard.
                    const float grain = fractalNoise(fx * 0.02f, fy * 0.2f, kSeed + 1, 3);
                    c = Colour{244, 240, 230} * (0.97f + 0.03f * grain);
                    c = c * (0.72f + 0.28f * smoothstep(kKeysTop, kKeysTop + 50, fy));
                    if (fy >= kKeysFront)
                        c = Colour{206, 202, 192} * (1.0f - 0.25f * (fy - kKeysFront) / (kFrontFace - kKeysFront));
                    const KeyboardKey& key = keys[k];
                    const float kl = 2.0f * (upperBand ? key.upFrom : key.lowFrom);
                    const float kr = 2.0f * (upperBand ? key.upTo : key.lowTo);
                    // Seams: a key's edges are rounded and meet the next key in a line.
                    if (fx - kl < 1.0f || kr - fx < 1.0f)
                        c = c * 0.62f;
                    c = c * (1.0f - 0.45f * shadow[size_t(y) * kWidth + size_t(x)]);
                }
            }
            const float u = fx / kWidth - 0.5f, v = fy / kHeight - 0.5f;
            const float light = 1.05f - 0.08f * u - 0.1f * v - 0.2f * (u * u + v * v);
            const float grain = 2.5f * (cellRandom(x, y, kSeed) - 0.5f);
            line[x] = opaque(c * light + Colour{grain, grain, grain});
        }
    });
    return image;
}
