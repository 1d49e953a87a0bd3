#pragma once

namespace MTools {

// True, false or undefined, kept as one integer: 1 true, 0 false, 1000
// undefined. Any other integer can be stored and reads as false.
class TriState
{
public:
    static constexpr int undefinedValue = 1000;

    TriState(int value);
    TriState(bool value);
    TriState(const TriState& other) = default;
    TriState& operator=(const TriState& other) = default;
    TriState& operator=(bool value);
    // Would silently pick the bool assignment and store 1 for 1000 or 7.
    TriState& operator=(int value) = delete;

    bool operator==(const TriState& other) const;
    bool operator!=(const TriState& other) const;

    // False for undefined, and then *ok (when given) becomes false; otherwise
    // whether the value is true, with *ok left as the caller set it.
    bool toBool(bool* ok = nullptr) const;

private:
    int m_value;
};

} // namespace MTools
