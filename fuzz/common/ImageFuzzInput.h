#pragma once

#include <QByteArray>
#include <QRect>

#include <cstddef>
#include <cstdint>

// The image harness reads its parameters from the first bytes of an input
// and the picture from the rest; the seed writer puts the same bytes in
// front of each picture it writes.
struct ImageFuzzInput
{
    static constexpr std::size_t parameterBytes = 8;

    QRect region;
    int radius = 0;
    int brightness = 0;
    int contrast = 0;
    int threshold = 0;
    bool alphaOnly = false;
    QByteArray picture;

    // Regions may start before the picture, end after it or run backwards;
    // radii cover "none", every weight and "larger than the table".
    static bool parse(const std::uint8_t* data, std::size_t size, ImageFuzzInput* input)
    {
        if (size < parameterBytes)
            return false;
        const auto* s = reinterpret_cast<const std::int8_t*>(data);
        input->region = QRect(s[0] * 2, s[1] * 2, s[2] * 2, s[3] * 2);
        input->radius = s[4] / 4;
        input->brightness = s[5] * 3;
        input->contrast = s[6] * 2;
        input->threshold = data[7] >> 1;
        input->alphaOnly = data[7] & 1;
        input->picture = QByteArray::fromRawData(reinterpret_cast<const char*>(data) + parameterBytes,
                                                 int(size - parameterBytes));
        return true;
    }
};
