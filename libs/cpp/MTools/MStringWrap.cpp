#include "MStringWrap.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <limits>
#include <vector>

namespace MTools {

namespace {

// printf-style text of any length: the call is told the buffer's size, and
// the buffer is sized to what the call asks for, so large values keep all
// their digits.
std::vector<char> formatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[128] = {};
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::vector<char> text;
    if (needed < 0) {
        va_end(again);
        return text;
    }
    if (std::size_t(needed) < sizeof small) {
        text.assign(small, small + needed);
    } else {
        std::vector<char> large(std::size_t(needed) + 1, '\0');
        std::vsnprintf(large.data(), large.size(), format, again);
        text.assign(large.data(), large.data() + needed);
    }
    va_end(again);
    return text;
}

} // namespace

MStringWrap::MStringWrap(const char* text)
    : MString(text)
{
}

MStringWrap::MStringWrap(const char* bytes, int count)
{
    assign(count > 0 ? bytes : nullptr, bytes ? count : 0);
}

MStringWrap::MStringWrap(std::size_t count)
{
    const std::vector<char> zeros(count, '\0');
    assign(zeros.data(), int(count));
}

MStringWrap::MStringWrap(const char& byte)
{
    assign(&byte, 1);
}

MStringWrap::MStringWrap(const int& value)
{
    const std::vector<char> text = formatted("%d", value);
    assign(text.data(), int(text.size()));
}

MStringWrap::MStringWrap(const long& value)
{
    const std::vector<char> text = formatted("%ld", value);
    assign(text.data(), int(text.size()));
}

MStringWrap::MStringWrap(const unsigned& value)
{
    const std::vector<char> text = formatted("%u", value);
    assign(text.data(), int(text.size()));
}

MStringWrap::MStringWrap(const float& value)
{
    const std::vector<char> text = formatted("%f", double(value));
    assign(text.data(), int(text.size()));
}

MStringWrap::MStringWrap(const double& value)
{
    const std::vector<char> text = formatted("%f", value);
    assign(text.data(), int(text.size()));
}

MStringWrap::MStringWrap(const long double& value)
{
    // Long doubles go through single precision, as they always have; values
    // beyond its range become infinities instead of an undefined conversion.
    float single;
    if (value > std::numeric_limits<float>::max())
        single = std::numeric_limits<float>::infinity();
    else if (value < -std::numeric_limits<float>::max())
        single = -std::numeric_limits<float>::infinity();
    else
        single = float(value);
    const std::vector<char> text = formatted("%f", double(single));
    assign(text.data(), int(text.size()));
}

MStringWrap::~MStringWrap() = default;

void MStringWrap::print()
{
    std::cout << cString() << std::endl;
}

const char* systemReport()
{
    return "Not implemented for Windows";
}

} // namespace MTools
