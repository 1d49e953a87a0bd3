/*
 * Writes mono samples as a 16-bit PCM WAV: a 44-byte header with sizes computed up front, then the
 * dithered samples, so nothing is patched afterwards.
 */
#include "WavFile.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace notesynth {

namespace {

void put16(std::FILE* f, uint16_t v)
{
    // Low byte first, as RIFF requires, whatever the host's byte order.
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void put32(std::FILE* f, uint32_t v)
{
    put16(f, static_cast<uint16_t>(v));
    put16(f, static_cast<uint16_t>(v >> 16));
}

} // namespace

bool writeWav(const std::string& path, const std::vector<double>& samples)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // Counts all that follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, kSampleRate);
    put32(f, kSampleRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    // Triangular dither keeps the quiet tail free of quantisation buzz; the
    // silent first and last samples stay exactly silent.
    Noise dither(12345);
    for (double v : samples) {
        double s = v * 32767.0;
        if (v != 0)
            s += (dither.next() + dither.next()) * 0.5;
        // Dither can push a full-scale 32767 to 32768, which would not fit int16_t, so the clamp
        // must precede the cast.
        s = std::max(-32768.0, std::min(32767.0, std::round(s)));
        put16(f, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    // The error flag is sticky, so one check covers every unchecked write above; fclose can still
    // fail while flushing.
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace notesynth
