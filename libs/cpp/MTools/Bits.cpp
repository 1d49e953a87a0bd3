/*
 * Keeps a vector of bits packed into bytes, lowest position first: position p is bit p % 8 of byte
 * p / 8. The private bit and putBit do the access without a range check, while getBit and setBit
 * check first. Operations that move bits read from a copy taken beforehand, since writing in place
 * would overwrite bits still to be read.
 */
#include "Bits.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

namespace MTools {

namespace {

// Rounds up to whole bytes: 8 bits need 1 byte, 9 need 2, and 0 need none.
int bytesFor(int count)
{
    return count / 8 + (count % 8 ? 1 : 0);
}

} // namespace

// A negative count gives an empty vector.
Bits::Bits(const int& count)
{
    resize(std::max(count, 0));
}

Bits::Bits(const Bits& other) = default;

Bits& Bits::operator=(const Bits& other)
{
    if (this != &other) {
        bits = other.bits;
        count = other.count;
        byteCount = other.byteCount;
    }
    return *this;
}

Bits::~Bits() = default;

// Clears every bit, even when the size stays the same, so callers that want to keep the content
// must copy it first.
void Bits::resize(int newCount)
{
    count = newCount;
    byteCount = bytesFor(newCount);
    bits.assign(std::size_t(byteCount), 0);
}

// The position must lie from 0 to count - 1. Position 10 is bit 2 of byte 1.
bool Bits::bit(int position) const
{
    return (bits[std::size_t(position / 8)] >> (position % 8)) & 1;
}

void Bits::putBit(int position, bool value)
{
    unsigned char& byte = bits[std::size_t(position / 8)];
    const unsigned char mask = static_cast<unsigned char>(1u << (position % 8));
    if (value)
        byte = static_cast<unsigned char>(byte | mask);
    else
        byte = static_cast<unsigned char>(byte & ~mask);
}

// The source must hold at least byteCount bytes; a null source leaves the bits as they are.
void Bits::setData(const unsigned char* source)
{
    if (source)
        std::copy(source, source + byteCount, bits.begin());
}

void Bits::invert()
{
    for (unsigned char& byte : bits)
        byte = static_cast<unsigned char>(~byte);
}

// Returns -1 outside the vector; a negative position turns into a huge unsigned one and is refused
// as well.
int Bits::getBit(const unsigned& position) const
{
    if (position >= unsigned(count))
        return -1;
    return bit(int(position));
}

void Bits::setBit(const unsigned& position, const int& value)
{
    if (position >= unsigned(count)) {
        std::cerr << "Bits::setBit(int,int) Position is out of range" << std::endl;
        return;
    }
    putBit(int(position), value != 0);
}

// Writes the lowest bit first, so 5 sets positions 0 and 2. Bits from position 32 up keep their
// values.
void Bits::setCode(const int& value)
{
    int rest = value;
    for (unsigned i = 0; i < 32; ++i) {
        setBit(i, rest & 1);
        rest >>= 1;
    }
}

// Reads the lowest n bits as a number: with 1, 0, 1, 1 from position 0, n = 3 gives 5. Copying
// them into a zeroed vector keeps higher bits out of the sum. A refused n returns 0, just as a
// code of zero does.
int Bits::getCode(const unsigned& n) const
{
    if (n > unsigned(count) || n < 1 || n > 39) {
        std::cerr << "Bits::getCode(int) Out Of Range" << std::endl;
        return 0;
    }
    Bits scratch{int(n)};
    for (int i = 0; i < int(n); ++i)
        scratch.putBit(i, bit(i));
    // Only the first four bytes fit the result; a fifth (n from 33 to 39)
    // would have to be shifted out of it and is left out.
    std::uint32_t sum = 0;
    const int used = std::min(scratch.byteCount, 4);
    for (int i = 0; i < used; ++i)
        sum += std::uint32_t(scratch.bits[std::size_t(i)]) << (8 * i);
    return static_cast<int>(sum);
}

// Returns the last bit moved out. With 5 bits and k = 7 there are 2 places: position 0 gets old
// bit 2, and old bit 1 is returned.
int Bits::rotateDown(const unsigned& k)
{
    if (k == 0 || count == 0)
        return 0;
    // k single-place rotations end where k % count of them end.
    const int places = int(k % unsigned(count));
    const int lastOut = int((k - 1) % unsigned(count));
    const Bits old(*this);
    for (int j = 0; j < count; ++j)
        putBit(j, old.bit((j + places) % count));
    return old.bit(lastOut);
}

// Moves bits towards position 0 and fills the top with zeros. With 5 bits and k = 2, old bit 1 is
// returned and positions 3 and 4 become 0.
int Bits::shiftDown(const unsigned& k)
{
    if (k == 0 || count == 0)
        return 0;
    const Bits old(*this);
    // Shifting by more than the length clears the vector; the extra rounds
    // shift out zeros.
    const int result = k <= unsigned(count) ? old.bit(int(k) - 1) : 0;
    // Compared as long long because k may exceed the range of int.
    const long long places = std::min<long long>(k, count);
    for (int j = 0; j < count; ++j)
        putBit(j, j + places < count ? old.bit(int(j + places)) : false);
    return result;
}

int Bits::rotateUp(const unsigned& k)
{
    if (k == 0 || count == 0)
        return 0;
    const int places = int(k % unsigned(count));
    // Round r moves out the bit that started at count - r (modulo count).
    const int lastOut = int((unsigned(count) - places) % unsigned(count));
    const Bits old(*this);
    // Adding count keeps the index from going negative: with 5 bits and 2 places, position 0 reads
    // old bit 3.
    for (int j = 0; j < count; ++j)
        putBit(j, old.bit((j - places + count) % count));
    return old.bit(lastOut);
}

// Mirrors shiftDown: with 5 bits and k = 2, old bit 3 is returned and positions 0 and 1 become 0.
int Bits::shiftUp(const unsigned& k)
{
    if (k == 0 || count == 0)
        return 0;
    const Bits old(*this);
    const int result = k <= unsigned(count) ? old.bit(count - int(k)) : 0;
    const long long places = std::min<long long>(k, count);
    for (int j = 0; j < count; ++j)
        putBit(j, j - places >= 0 ? old.bit(int(j - places)) : false);
    return result;
}

// Shortens the vector, unlike shiftDown; a k of count or more leaves it empty.
Bits& Bits::dropLow(const unsigned& k)
{
    const Bits old(*this);
    const int dropped = int(std::min<long long>(k, count));
    resize(count - dropped);
    for (int j = 0; j < count; ++j)
        putBit(j, old.bit(j + dropped));
    return *this;
}

Bits& Bits::append(const Bits& other)
{
    const Bits low(*this);
    // Copied before the resize, so appending a vector to itself works and doubles it.
    const Bits high(other);
    resize(low.count + high.count);
    for (int j = 0; j < low.count; ++j)
        putBit(j, low.bit(j));
    for (int j = 0; j < high.count; ++j)
        putBit(low.count + j, high.bit(j));
    return *this;
}

// Positions past the end of other stay unchanged, as if other went on with zeros.
void Bits::xorWith(const Bits& other)
{
    const int common = std::min(count, other.count);
    for (int j = 0; j < common; ++j)
        putBit(j, bit(j) != other.bit(j));
}

// Here the missing bits of other also count as zeros, so those positions are cleared.
void Bits::andWith(const Bits& other)
{
    for (int j = 0; j < count; ++j)
        putBit(j, j < other.count && bit(j) && other.bit(j));
}

void Bits::orWith(const Bits& other)
{
    const int common = std::min(count, other.count);
    for (int j = 0; j < common; ++j)
        putBit(j, bit(j) || other.bit(j));
}

// Highest position first and no line end: 5 bits with 0 and 2 set give 00101, where the version
// below prints 10100.
void Bits::print(std::ostream& stream) const
{
    for (int j = count - 1; j >= 0; --j)
        stream << (bit(j) ? '1' : '0');
}

void Bits::print() const
{
    for (int j = 0; j < count; ++j)
        std::cout << (bit(j) ? '1' : '0');
    std::cout << std::endl;
}

// Byte 0 is the least significant, so bytes 1 and 2 give 1 + 512 = 513. Bytes after the fourth are
// ignored.
int Bits::toInt() const
{
    // A vector shorter than four bytes reads as if the missing bytes were 0.
    std::uint32_t value = 0;
    const int used = std::min(byteCount, 4);
    for (int i = 0; i < used; ++i)
        value |= std::uint32_t(bits[std::size_t(i)]) << (8 * i);
    return static_cast<int>(value);
}

} // namespace MTools
