/*
 * Computes an in-place Fourier transform on separate real and imaginary arrays. The constructor
 * fills the index table once; transform() reads it first to pick each block's rotation angle, then
 * to move the results from bit-reversed to natural order.
 */
#include "MFft.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace MTools {

MFft::MFft(int bits)
    : bits(std::clamp(bits, 0, maxBits))
{
    const int n = 1 << this->bits;
    for (int i = n - 1; i >= 0; --i) {
        int r = 0;
        for (int b = 0; b < this->bits; ++b) {
            if (i & (1 << b))
                r |= 1 << (this->bits - 1 - b);
        }
        reversed[i] = r;
    }
}

MFft::~MFft() = default;

void MFft::transform(float* re, float* im, bool inverse)
{
    if (!re || !im)
        return;
    const int n = 1 << bits;
    int h = n / 2;
    for (int stage = 0; stage < bits; ++stage) {
        for (int b = 0; b < n; b += 2 * h) {
            for (int j = 0; j < h; ++j) {
                // With 8 points and h = 2, the block at b = 4 has index 2; reversed[2] is 2, so
                // the angle is a quarter turn.
                const float angle = float(reversed[(b + j) / h] * 6.283185 / n);
                const float c = std::cos(angle);
                const float s = inverse ? -std::sin(angle) : std::sin(angle);
                const int u = b + j;
                const int v = b + j + h;
                const float tr = c * re[v] + s * im[v];
                const float ti = c * im[v] - s * re[v];
                re[v] = re[u] - tr;
                im[v] = im[u] - ti;
                re[u] = re[u] + tr;
                im[u] = im[u] + ti;
            }
        }
        h /= 2;
    }
    for (int i = 0; i < n; ++i) {
        // Swapping only from the smaller index handles each pair once; a second swap would undo
        // the first.
        if (i < reversed[i]) {
            std::swap(re[i], re[reversed[i]]);
            std::swap(im[i], im[reversed[i]]);
        }
    }
    if (!inverse) {
        const float scale = 1.0f / float(n);
        for (int i = 0; i < n; ++i) {
            re[i] *= scale;
            im[i] *= scale;
        }
    }
}

} // namespace MTools
