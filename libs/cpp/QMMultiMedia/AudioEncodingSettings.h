#pragma once

#include <QString>

namespace QMMultiMedia {

// How a recording is to be encoded; a new recorder holds these defaults.
struct AudioEncodingSettings
{
    QString codec = "WAV";
    int sampleRate = 44100; // Hz
    int channelCount = 2;
    int sampleSize = 16; // bits
    int bitRate = 128000; // bit/s
    int quality = 3;
};

} // namespace QMMultiMedia
