/*
 * Keeps a percentage that starts at 0 and only rises, next to the position, size and colour given
 * at construction.
 */
#include "ProgressLine.h"

#include <algorithm>
#include <cstdint>

namespace MGraphX {

ProgressLine::ProgressLine(const int& x, const int& y, const int& width, const int& height, const int& colour)
    : m_x(x)
    , m_y(y)
    , m_width(width)
    , m_height(height)
    , m_colour(colour)
{
}

ProgressLine::~ProgressLine() = default;

void ProgressLine::firstHook()
{
}

void ProgressLine::secondHook()
{
}

void ProgressLine::setProgress(const int& p)
{
    if (p < 0)
        return;
    m_progress = std::min(100, std::max(m_progress, p));
}

void ProgressLine::addProgress(const int& d)
{
    if (d < 0)
        return;
    // Added in 64 bits, so a huge step ends at 100 instead of overflowing.
    m_progress = int(std::clamp<std::int64_t>(std::int64_t(m_progress) + d, 0, 100));
}

} // namespace MGraphX
