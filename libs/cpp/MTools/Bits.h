#pragma once

#include <iosfwd>
#include <vector>

namespace MTools {

// A fixed-length bit vector. Bit p lives in byte p / 8 at weight 2^(p % 8).
// Range errors are reported as a line on standard error, never thrown.
class Bits
{
public:
    explicit Bits(const int& count);
    Bits(const Bits& other);
    Bits& operator=(const Bits& other);
    virtual ~Bits();

    int size() const { return count; }
    int byteSize() const { return byteCount; }

    void setData(const unsigned char* source);
    void invert();
    int getBit(const unsigned& position) const;
    void setBit(const unsigned& position, const int& value);
    void setCode(const int& value);
    int getCode(const unsigned& n) const;

    // Each returns the last bit moved out of the vector's end (0 when k is 0).
    int rotateDown(const unsigned& k);
    int shiftDown(const unsigned& k);
    int rotateUp(const unsigned& k);
    int shiftUp(const unsigned& k);

    Bits& dropLow(const unsigned& k);
    Bits& append(const Bits& other);
    void xorWith(const Bits& other);
    void andWith(const Bits& other);
    void orWith(const Bits& other);

    void print(std::ostream& stream) const;
    void print() const;
    int toInt() const;

private:
    bool bit(int position) const;
    void putBit(int position, bool value);
    void resize(int newCount);

    std::vector<unsigned char> bits;
    int count = 0;
    int byteCount = 0;
};

} // namespace MTools
