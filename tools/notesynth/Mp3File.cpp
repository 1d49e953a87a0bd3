#include "Mp3File.h"

#include "Dsp.h"

#include <lame/lame.h>

#include <cstdio>
#include <memory>

namespace notesynth {

bool writeMp3(const std::string& path, const std::vector<double>& samples)
{
    const std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    if (!lame)
        return false;
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    // At 128 kbit/s the first frames, which the encoder's bit reservoir
    // cannot help yet, leave noise at a tenth of a held-down attack's peak
    // on the very first samples; 160 halves it, and encodes no slower.
    lame_set_brate(lame.get(), 160);
    lame_set_quality(lame.get(), 2);
    lame_set_findReplayGain(lame.get(), 0);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0)
        return false;

    // The worst case the library documents: 1.25 times the samples plus 7200.
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200);
    const int size = static_cast<int>(mp3.size());
    int encoded = lame_encode_buffer_ieee_double(lame.get(), samples.data(), samples.data(),
                                                 static_cast<int>(samples.size()), mp3.data(), size);
    if (encoded < 0)
        return false;
    const int flushed = lame_encode_flush(lame.get(), mp3.data() + encoded, size - encoded);
    if (flushed < 0)
        return false;
    encoded += flushed;

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(mp3.data(), 1, static_cast<size_t>(encoded), f) == static_cast<size_t>(encoded);
    // The first frame was left empty for the tag, which is only known now.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    ok = ok && tagSize > 0 && tagSize <= sizeof tag && std::fseek(f, 0, SEEK_SET) == 0
         && std::fwrite(tag, 1, tagSize, f) == tagSize;
    return std::fclose(f) == 0 && ok;
}

} // namespace notesynth
