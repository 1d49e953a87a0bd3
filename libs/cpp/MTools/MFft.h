#pragma once

namespace MTools {

// Radix-2 FFT of 2^bits points with a precomputed bit-reversal table.
class MFft
{
public:
    // bits is held to 0..15 (one to 32768 points).
    explicit MFft(int bits);
    virtual ~MFft();

    int size() const { return 1 << bits; }

    // In place over size() points. inverse false: kernel e^(-2 pi i jk / n)
    // and the result divided by n; true: kernel e^(+2 pi i jk / n) unscaled.
    void transform(float* re, float* im, bool inverse);

    static constexpr int maxBits = 15;

private:
    int reversed[1 << maxBits];
    int bits;
};

} // namespace MTools
