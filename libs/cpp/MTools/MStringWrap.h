#pragma once

#include <MTools/MString.h>

#include <cstddef>

namespace MTools {

// MString with constructors from numbers and a print to standard output.
class MStringWrap : public MString
{
public:
    MStringWrap(const char* text);
    MStringWrap(const char* bytes, int count);
    // A zero-filled buffer of `count` bytes. Taken as std::size_t so that it
    // cannot be confused with the constructor that formats an int.
    explicit MStringWrap(std::size_t count);
    MStringWrap(const char& byte);
    MStringWrap(const int& value);
    MStringWrap(const long& value);
    MStringWrap(const unsigned& value);
    MStringWrap(const float& value);
    MStringWrap(const double& value);
    MStringWrap(const long double& value);
    ~MStringWrap() override;

    using MString::print;
    // The content up to its first NUL, a line end, and a flush.
    virtual void print();
};

// A description of the platform the library runs on. The library has none
// to give and says so in the words its callers have always received:
// "Not implemented for Windows".
const char* systemReport();

} // namespace MTools
