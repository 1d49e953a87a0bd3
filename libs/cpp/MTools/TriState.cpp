/*
 * Stores a three-way truth value as an integer and converts it to and from bool.
 */
#include "TriState.h"

namespace MTools {

TriState::TriState(int value)
    : m_value(value)
{
}

TriState::TriState(bool value)
    : m_value(value ? 1 : 0)
{
}

TriState& TriState::operator=(bool value)
{
    m_value = value ? 1 : 0;
    return *this;
}

// Compares the stored integers, so 0 and 7 differ although both read as false.
bool TriState::operator==(const TriState& other) const { return m_value == other.m_value; }
bool TriState::operator!=(const TriState& other) const { return m_value != other.m_value; }

bool TriState::toBool(bool* ok) const
{
    if (m_value == undefinedValue) {
        if (ok)
            *ok = false;
        return false;
    }
    return m_value == 1;
}

} // namespace MTools
