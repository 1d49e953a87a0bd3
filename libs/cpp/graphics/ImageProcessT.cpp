/*
 * Keeps a picture as separate channel arrays with optional 256-entry tables, and draws on,
 * searches, brightens, binarises and exports it. The constructors settle size and depth, and the
 * pixel methods then branch on the depth to know which arrays a colour lives in. Single reads go
 * through pixelAt, while row searches go from scanRow to runLength, which compares whole words
 * where it can. Two flags link the steps: m_grey, set by threshold, sends later brightness changes
 * to the pixels instead of the tables, and m_copied is cleared by methods that change pixels or
 * tables.
 */
#include "ImageProcessT.h"

#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace MGraphX {

namespace {

// These index m_planes and m_luts. Loops from Red to Blue rely on the three being consecutive with
// Alpha after them.
constexpr int Red = int(Plane::Red);
constexpr int Green = int(Plane::Green);
constexpr int Blue = int(Plane::Blue);
constexpr int Alpha = int(Plane::Alpha);

constexpr std::size_t lutSize = 256;

template <typename T>
constexpr bool isByte = std::is_same_v<T, unsigned char>;

// A plane value as the int the pixel operations report: bytes as they are,
// floating-point values truncated toward zero.
template <typename T>
inline int toInt(T v)
{
    return int(v);
}

// The low 8 bits of a colour as a plane value.
template <typename T>
inline T lowByte(int colour)
{
    return T(colour & 0xFF);
}

// The plane value of a 1-bit colour: 255 for 1, 0 for 0. For bytes this is
// the byte of -colour; floating-point planes scale by 255.
template <typename T>
inline T bitValue(int colour)
{
    // The two branches agree for 0 and 1 only: a colour of 2 becomes 254 as a byte but 510 as a
    // float.
    if constexpr (isByte<T>)
        return T(0u - unsigned(colour));
    else
        return T(colour) * T(255);
}

template <typename T>
inline bool bitSet(T v)
{
    // Both tests split at 128: byte 127 is clear and 128 is set, and a float of 127.5 is still
    // clear.
    if constexpr (isByte<T>)
        return (v & 0x80) != 0;
    else
        return v >= T(128);
}

inline bool isWordFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

// How many bytes from p on (or, backward, from p[n - 1] down) equal v,
// eight at a time.
std::size_t equalBytes(const unsigned char* p, std::size_t n, unsigned char v, bool backward)
{
    std::size_t i = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN && (defined(__GNUC__) || defined(__clang__))
    // The multiplication repeats v in all eight bytes, so 0x2A becomes 0x2A2A2A2A2A2A2A2A.
    const std::uint64_t pattern = 0x0101010101010101ull * v;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        // memcpy because p + i need not be aligned for a 64-bit read. Going backward, the word is
        // the one that ends i bytes before the end of the range.
        std::memcpy(&word, backward ? p + n - i - 8 : p + i, 8);
        // Equal bytes become zero, so the zero bits before the first difference, divided by 8,
        // count the equal bytes. With a difference of 0x050000 the forward count is 16 / 8 = 2 and
        // the backward count is 45 / 8 = 5. The zero test must come first, since both builtins are
        // undefined for 0.
        const std::uint64_t difference = word ^ pattern;
        // The first byte in memory is the lowest.
        if (difference)
            return i + std::size_t(backward ? __builtin_clzll(difference) : __builtin_ctzll(difference)) / 8;
    }
#endif
    // Finishes the last seven or fewer bytes, or does the whole range where the word loop is not
    // compiled in.
    while (i < n && (backward ? p[n - 1 - i] : p[i]) == v)
        ++i;
    return i;
}

QImage readImage(const char* fileName)
{
    if (!fileName)
        return {};
    QImageReader reader(QString::fromUtf8(fileName));
    reader.setDecideFormatFromContent(true);
    // A failed read gives a null QImage, the same result as for a null name, and the constructor
    // turns that into a 0 x 0 buffer.
    return reader.read();
}

template <typename T>
std::unique_ptr<T[]> copyArray(const std::unique_ptr<T[]>& source, std::size_t count)
{
    // A missing array stays missing in the copy, because null is how the other methods recognise a
    // plane or table that is not there.
    if (!source)
        return nullptr;
    std::unique_ptr<T[]> copy(new T[count]);
    std::copy(source.get(), source.get() + count, copy.get());
    return copy;
}

std::unique_ptr<unsigned char[]> identityLut()
{
    std::unique_ptr<unsigned char[]> lut(new unsigned char[lutSize]);
    for (int i = int(lutSize) - 1; i >= 0; --i)
        lut[std::size_t(i)] = static_cast<unsigned char>(i);
    return lut;
}

} // namespace

template <typename T>
ImageProcessT<T>::ImageProcessT(char bitsPerPixel, int width, int height, int colour)
    : m_width(unsigned(std::max(width, 0)))
    , m_height(unsigned(std::max(height, 0)))
    // Any depth but 1 and 8 gets the colour planes, so it is a 24-bit buffer
    // in every other respect too.
    , m_bitsPerPixel(bitsPerPixel == 1 || bitsPerPixel == 8 ? bitsPerPixel : 24)
{
    // The size in packed bits, rounded down to bytes, not the memory the planes take: 10 x 10
    // pixels at 24 bits give 300, and 3 x 3 at 1 bit give 9 / 8 = 1.
    m_byteSize = int(std::uint64_t(pixelCount()) * std::uint64_t(m_bitsPerPixel) / 8);
    const std::size_t n = pixelCount();
    if (m_bitsPerPixel == 1) {
        m_planes[Red].reset(new T[n]);
        std::fill_n(m_planes[Red].get(), n, bitValue<T>(colour));
    } else if (m_bitsPerPixel == 8) {
        m_planes[Red].reset(new T[n]);
        std::fill_n(m_planes[Red].get(), n, lowByte<T>(colour));
        for (int lut = Red; lut <= Blue; ++lut)
            m_luts[lut] = identityLut();
    } else {
        // Splits 0xRRGGBB in the order of the plane indices: 0x102030 gives 16, 32 and 48.
        const T channels[3] = {lowByte<T>(colour >> 16), lowByte<T>(colour >> 8), lowByte<T>(colour)};
        for (int p = Red; p <= Blue; ++p) {
            m_planes[p].reset(new T[n]);
            std::fill_n(m_planes[p].get(), n, channels[p]);
        }
    }
}

template <typename T>
ImageProcessT<T>::ImageProcessT(const QImage& image)
{
    // The planes are read as 32-bit words; other formats (palette, 1-bit,
    // 16- and 24-bit pictures) would be read past their end.
    const QImage words = isWordFormat(image.format()) ? image : image.convertToFormat(QImage::Format_ARGB32);
    m_width = unsigned(std::max(words.width(), 0));
    m_height = unsigned(std::max(words.height(), 0));
    // Needs m_width and m_height set first, as the planes are sized from them. The depth keeps its
    // default of 24, and no tables are made.
    allocatePlanes();
    // Row by row through the scan lines, which may carry spare bytes at
    // their ends.
    for (unsigned y = 0; y < m_height; ++y)
        storeBgra(words.constScanLine(int(y)), std::size_t(y) * m_width, m_width);
}

template <typename T>
ImageProcessT<T>::ImageProcessT(const char* fileName)
    : ImageProcessT(readImage(fileName))
{
}

template <typename T>
ImageProcessT<T>::ImageProcessT(const ImageProcessT& other)
    : GraphX()
{
    // The planes start out null here, so unlike in assignment there is nothing to release first.
    copyFrom(other);
}

template <typename T>
ImageProcessT<T>& ImageProcessT<T>::operator=(const ImageProcessT& other)
{
    // Without this test, assigning a buffer to itself would free the planes before they could be
    // copied.
    if (this != &other) {
        // copyPlanes skips planes the source lacks, so old ones have to go first. Otherwise an
        // 8-bit picture assigned to a 24-bit buffer would leave the old green and blue planes
        // behind.
        release();
        copyFrom(other);
    }
    return *this;
}

template <typename T>
ImageProcessT<T>::~ImageProcessT()
{
    release();
}

template <typename T>
void ImageProcessT<T>::copyFrom(const ImageProcessT& other)
{
    m_width = other.m_width;
    m_height = other.m_height;
    m_byteSize = other.m_byteSize;
    m_parameterA = other.m_parameterA;
    m_parameterB = other.m_parameterB;
    m_bitsPerPixel = other.m_bitsPerPixel;
    m_scale = other.m_scale;
    m_maximum = other.m_maximum;
    m_minimum = other.m_minimum;
    m_grey = other.m_grey;
    // Comes after the sizes are taken over, because copyPlanes returns without copying when they
    // differ.
    copyPlanes(other);
    for (int lut = 0; lut < 4; ++lut)
        m_luts[lut] = copyArray(other.m_luts[lut], lutSize);
    // Set last, since copyPlanes clears the flag.
    m_copied = true;
}

// The index is not checked here; callers keep it below pixelCount().
template <typename T>
int ImageProcessT<T>::pixelAt(std::size_t i) const
{
    const T* red = m_planes[Red].get();
    if (!red)
        return 0;
    switch (m_bitsPerPixel) {
    case 24: {
        const T* green = m_planes[Green].get();
        const T* blue = m_planes[Blue].get();
        if (!green || !blue)
            return 0;
        // Each channel is cut to its low 8 bits so that it cannot spill into its neighbour: a
        // float value of 300.7 contributes 300 & 0xFF = 44.
        return (toInt(red[i]) & 0xFF) << 16 | (toInt(green[i]) & 0xFF) << 8 | (toInt(blue[i]) & 0xFF);
    }
    case 1:
        return bitSet(red[i]) ? 1 : 0;
    default:
        // The 8-bit value is passed on unmasked, so a floating-point plane may report a number
        // outside 0 to 255.
        return toInt(red[i]);
    }
}

template <typename T>
void ImageProcessT<T>::setPixel(int x, int y, int colour)
{
    if (!inside(x, y))
        return;
    T* red = m_planes[Red].get();
    if (!red)
        return;
    // Widened before multiplying, so the index of a large picture does not wrap at 32 bits.
    const std::size_t i = std::size_t(x) + std::size_t(y) * m_width;
    switch (m_bitsPerPixel) {
    case 8:
        red[i] = lowByte<T>(colour);
        break;
    case 24:
        if (!m_planes[Green] || !m_planes[Blue])
            return;
        red[i] = lowByte<T>(colour >> 16);
        m_planes[Green][i] = lowByte<T>(colour >> 8);
        m_planes[Blue][i] = lowByte<T>(colour);
        break;
    case 1:
        red[i] = bitValue<T>(colour);
        break;
    }
    m_copied = false;
}

template <typename T>
int ImageProcessT<T>::pixel(int x, int y) const
{
    if (!inside(x, y))
        return 0;
    return pixelAt(std::size_t(x) + std::size_t(y) * m_width);
}

// The range must lie inside the buffer, and the planes of the layout must exist, since the word
// comparison uses them without a check. The result lies between 0 and count.
template <typename T>
std::size_t ImageProcessT<T>::runLength(std::size_t first, std::size_t count, bool backward, int colour,
                                        bool matching) const
{
    if constexpr (isByte<T>) {
        // Long runs of one colour are what fills meet most: compare whole
        // words of each plane.
        if (matching && m_bitsPerPixel != 1) {
            // One-bit planes are left to the slow loop because different bytes can mean the same
            // colour there: 128 and 255 both read as 1.
            if (m_bitsPerPixel == 8) {
                // No stored byte can equal such a colour. Without this test the cast below would
                // keep the low byte, and 0x105 would match index 5.
                if (unsigned(colour) > 0xFF)
                    return 0;
                return equalBytes(m_planes[Red].get() + first, count, static_cast<unsigned char>(colour), backward);
            }
            if (unsigned(colour) > 0xFFFFFF)
                return 0;
            std::size_t run = count;
            // Each plane is searched only over the run the previous ones agreed on, so the run can
            // only shrink.
            for (int p = Red; p <= Blue && run > 0; ++p) {
                const unsigned char value = static_cast<unsigned char>(colour >> (8 * (Blue - p)));
                // A backward run hangs on the end of the range, so its start moves as it shrinks:
                // with first 10, count 8 and a run of 5, the next plane is compared over entries
                // 13 to 17.
                const std::size_t start = backward ? first + count - run : first;
                run = equalBytes(m_planes[p].get() + start, run, value, backward);
            }
            return run;
        }
    }
    // Handles floating-point planes, 1-bit buffers and searches for a mismatching run, one pixel
    // at a time.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = backward ? first + count - 1 - i : first + i;
        if ((pixelAt(index) == colour) != matching)
            return i;
    }
    return count;
}

// x2 itself is not written. On a buffer 10 wide, a span from -3 to 4 fills columns 0 to 3.
template <typename T>
void ImageProcessT<T>::setSpan(int x1, int x2, int y, int colour)
{
    if (unsigned(y) >= m_height || !m_planes[Red])
        return;
    const int from = std::max(x1, 0);
    // Compared as 64-bit signed values; against the unsigned width a negative x2 would turn into a
    // huge number and pass for the far right.
    const int to = std::min<std::int64_t>(x2, m_width);
    if (from >= to)
        return;
    const std::size_t first = std::size_t(from) + std::size_t(y) * m_width;
    const std::size_t count = std::size_t(to - from);
    switch (m_bitsPerPixel) {
    case 8:
        std::fill_n(m_planes[Red].get() + first, count, lowByte<T>(colour));
        break;
    case 24:
        if (!m_planes[Green] || !m_planes[Blue])
            return;
        std::fill_n(m_planes[Red].get() + first, count, lowByte<T>(colour >> 16));
        std::fill_n(m_planes[Green].get() + first, count, lowByte<T>(colour >> 8));
        std::fill_n(m_planes[Blue].get() + first, count, lowByte<T>(colour));
        break;
    case 1:
        std::fill_n(m_planes[Red].get() + first, count, bitValue<T>(colour));
        break;
    }
    m_copied = false;
}

// Walks from `from` towards `to`, both included and in either direction, while pixels have the
// colour (matching) or lack it (not matching). Returns the x that ended the walk, or one step
// beyond `to` if none did.
template <typename T>
int ImageProcessT<T>::scanRow(int from, int to, int y, int colour, bool matching) const
{
    const int step = to >= from ? 1 : -1;
    const std::int64_t past = std::int64_t(to) + step;
    // Off the buffer nothing matches: a search for a match skips ahead to
    // where the row begins, a search for a mismatch ends at once.
    const std::int64_t width = m_width;
    const bool rowInside = unsigned(y) < m_height && m_planes[Red];
    std::int64_t x = from;
    if (!rowInside || x < 0 || x >= width) {
        if (matching)
            return from;
        if (!rowInside || (step > 0 ? x >= width : x < 0))
            return int(past);
        x = step > 0 ? 0 : width - 1;
        // The row may begin only beyond `to`; then the whole stretch lay outside and held no
        // match.
        if (step > 0 ? x > to : x < to)
            return int(past);
    }
    // Inside: walk up to the edge of the buffer or `to`, whichever is first.
    const std::int64_t last = step > 0 ? std::min<std::int64_t>(to, width - 1) : std::max<std::int64_t>(to, 0);
    const std::size_t count = std::size_t(step > 0 ? last - x + 1 : x - last + 1);
    const std::size_t rowStart = std::size_t(y) * m_width;
    // runLength wants the lowest index of the range in both directions, which is `last` when
    // walking left.
    const std::size_t first = rowStart + std::size_t(step > 0 ? x : last);
    const std::size_t run = runLength(first, count, step < 0, colour, matching);
    if (run < count)
        return int(x + step * std::int64_t(run));
    // The run reaches `to` or leaves the buffer, where nothing matches.
    const std::int64_t next = last + step;
    // With a width of 10, a matching run from 2 that fills the row stops at 10 when `to` is 20, as
    // column 10 is outside. A walk over non-matching pixels goes on through the outside and
    // returns 21.
    if (next == past || !matching)
        return int(past);
    return int(next);
}

template <typename T>
bool ImageProcessT<T>::contains(int x, int y) const
{
    return inside(x, y);
}

template <typename T>
void ImageProcessT<T>::runPairHook()
{
    hookPair(m_parameterA, m_parameterB);
}

template <typename T>
void ImageProcessT<T>::hookPair(int, int)
{
}

template <typename T>
void ImageProcessT<T>::hookQuad(int, int, int, int)
{
}

template <typename T>
void ImageProcessT<T>::hookSingleA(int)
{
}

template <typename T>
void ImageProcessT<T>::hookSingleB(int)
{
}

template <typename T>
void ImageProcessT<T>::hookSextet(int, int, int, int, int, int)
{
}

// Makes all four planes, alpha included, at the current size. The entries are uninitialised, so
// the caller has to fill them before they are read.
template <typename T>
void ImageProcessT<T>::allocatePlanes()
{
    const std::size_t n = pixelCount();
    for (auto& plane : m_planes)
        plane.reset(new T[n]);
    m_copied = false;
}

// Reads 4 * count bytes and writes from entry `first` on; the caller makes sure that both the
// bytes and the planes reach that far.
template <typename T>
void ImageProcessT<T>::storeBgra(const unsigned char* bytes, std::size_t first, std::size_t count)
{
    T* red = m_planes[Red].get() + first;
    T* green = m_planes[Green].get() + first;
    T* blue = m_planes[Blue].get() + first;
    T* alpha = m_planes[Alpha].get() + first;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = bytes + 4 * i;
        blue[i] = T(p[0]);
        green[i] = T(p[1]);
        red[i] = T(p[2]);
        alpha[i] = T(p[3]);
    }
}

template <typename T>
bool ImageProcessT<T>::loadBgra(const unsigned char* bytes, std::size_t n)
{
    // Replacing the planes frees the old ones.
    allocatePlanes();
    // Surplus input is ignored, and null bytes count as no pixels, which leaves the planes all
    // zero.
    const std::size_t loaded = bytes ? std::min(n, pixelCount()) : 0;
    storeBgra(bytes, 0, loaded);
    // Entries past the bytes start empty rather than undefined.
    for (auto& plane : m_planes)
        std::fill(plane.get() + loaded, plane.get() + pixelCount(), T(0));
    return true;
}

// Size, depth and flags stay as they are; reads give 0 because pixelAt finds no red plane.
template <typename T>
void ImageProcessT<T>::release()
{
    for (auto& plane : m_planes)
        plane.reset();
    for (auto& lut : m_luts)
        lut.reset();
}

template <typename T>
void ImageProcessT<T>::clampAdd(T* values, std::size_t count, int delta) const
{
    auto clamped = [this, delta](double v) {
        // Summed as double, so a byte cannot wrap before it is clamped: 250 + 10 is 260 and ends
        // at 255 under the default limits. Floating-point planes keep their fractions.
        const double sum = v + delta;
        if (sum > m_maximum)
            return double(m_maximum);
        if (sum < m_minimum)
            return double(m_minimum);
        return sum;
    };
    if constexpr (isByte<T>) {
        // 256 possible inputs: one table, then a lookup per entry.
        unsigned char table[lutSize];
        for (std::size_t v = 0; v < lutSize; ++v)
            table[v] = static_cast<unsigned char>(int(clamped(double(v))));
        for (std::size_t i = count; i-- > 0;)
            values[i] = table[values[i]];
    } else {
        for (std::size_t i = count; i-- > 0;)
            values[i] = T(clamped(double(values[i])));
    }
}

template <typename T>
void ImageProcessT<T>::addBrightness(int delta)
{
    // The red plane holds palette indices here, and adding to an index would pick another colour
    // rather than a brighter one. After threshold it holds grey values, so the plane itself is
    // changed.
    if (!m_grey && m_bitsPerPixel == 8) {
        addLutBrightness(delta);
        return;
    }
    const std::size_t n = pixelCount();
    // A 1-bit buffer comes this way too, and a large step flips its pixels: with the default
    // limits, 0 + 130 reads as set and 255 - 130 = 125 as clear.
    if (m_planes[Red]) {
        clampAdd(m_planes[Red].get(), n, delta);
        m_copied = false;
    }
    if (m_planes[Green]) {
        clampAdd(m_planes[Green].get(), n, delta);
        m_copied = false;
        if (m_planes[Blue])
            clampAdd(m_planes[Blue].get(), n, delta);
    }
}

template <typename T>
void ImageProcessT<T>::addLutBrightness(int delta)
{
    if (m_bitsPerPixel == 24 || m_bitsPerPixel == 1 || !m_luts[Red])
        return;
    // A table entry is a byte whatever the clamp limits say.
    const int low = std::max(m_minimum, 0);
    const int high = std::min(m_maximum, 255);
    for (int lut = Red; lut <= Blue; ++lut) {
        unsigned char* table = m_luts[lut].get();
        if (!table)
            continue;
        for (std::size_t i = 0; i < lutSize; ++i) {
            // The 64-bit sum keeps an extreme delta from overflowing before the clamp.
            const std::int64_t v = std::int64_t(table[i]) + delta;
            table[i] = static_cast<unsigned char>(std::clamp<std::int64_t>(v, low, high));
        }
        m_copied = false;
    }
}

template <typename T>
ImageProcessT<T>& ImageProcessT<T>::threshold(int t)
{
    const std::size_t n = pixelCount();
    T* red = m_planes[Red].get();
    T* green = m_planes[Green].get();
    T* blue = m_planes[Blue].get();
    const T on = T(m_maximum);
    const T off = T(m_minimum);
    if (m_bitsPerPixel == 24) {
        if (!red || !green || !blue)
            return *this;
        if (!m_grey) {
            for (std::size_t i = n; i-- > 0;) {
                // The integer mean of the three channels: 200, 100 and 30 give 330 / 3 = 110.
                const T grey = T((toInt(red[i]) + toInt(green[i]) + toInt(blue[i])) / 3);
                red[i] = green[i] = blue[i] = grey;
            }
            // Keeps a later call from averaging again.
            m_grey = true;
        }
        // Strictly above t: with t = 127, a value of 127 goes to the minimum and 128 to the
        // maximum. The comparison is made in double, so 127.5 counts as above.
        for (std::size_t i = n; i-- > 0;)
            red[i] = green[i] = blue[i] = double(red[i]) > t ? on : off;
    } else {
        if (!red)
            return *this;
        if (m_bitsPerPixel == 8 && !m_grey) {
            const unsigned char* r = m_luts[Red].get();
            const unsigned char* g = m_luts[Green].get();
            const unsigned char* b = m_luts[Blue].get();
            if (r && g && b) {
                for (std::size_t i = n; i-- > 0;) {
                    // The mask keeps the index inside the 256 table entries, whatever a
                    // floating-point plane holds.
                    const int index = toInt(red[i]) & 0xFF;
                    // Replaces the index by the grey of its colour: an index whose entries are 30,
                    // 60 and 90 becomes 60.
                    red[i] = T((r[index] + g[index] + b[index]) / 3);
                }
            }
            // Must follow the loop above, which still reads the old tables. From now on the plane
            // holds grey values, and identity tables map each value to itself.
            for (int lut = Red; lut <= Blue; ++lut)
                m_luts[lut] = identityLut();
            m_grey = true;
        }
        for (std::size_t i = n; i-- > 0;)
            red[i] = double(red[i]) > t ? on : off;
    }
    m_copied = false;
    return *this;
}

template <typename T>
QImage ImageProcessT<T>::toImage()
{
    // This changes the buffer itself, not just the exported picture: the red plane is left holding
    // only m_maximum and m_minimum.
    if (m_bitsPerPixel == 1)
        threshold(127);
    // Sizes in locals: the pixel words written below could otherwise alias
    // them, and every step would reload them.
    const unsigned width = m_width;
    const unsigned height = m_height;
    const T* red = m_planes[Red].get();
    const T* green = m_planes[Green].get();
    const T* blue = m_planes[Blue].get();
    // Without all three planes, as after release, the loop falls back to pixelAt, which gives
    // black.
    const bool planar = m_bitsPerPixel == 24 && red && green && blue;
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (unsigned y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        const std::size_t row = std::size_t(y) * width;
        if (planar) {
            // The common case without a call per pixel.
            for (unsigned x = 0; x < width; ++x)
                line[x] = 0xFF000000u | unsigned(toInt(red[row + x]) & 0xFF) << 16
                          | unsigned(toInt(green[row + x]) & 0xFF) << 8 | unsigned(toInt(blue[row + x]) & 0xFF);
        } else {
            // The mask confines the pixel value to the colour bits.
            for (unsigned x = 0; x < width; ++x)
                line[x] = 0xFF000000u | (unsigned(pixelAt(row + x)) & 0xFFFFFFu);
        }
    }
    return image;
}

template <typename T>
void ImageProcessT<T>::copyPlanes(const ImageProcessT& other)
{
    // Planes of another size would be read or written past their ends.
    if (other.m_width != m_width || other.m_height != m_height)
        return;
    if (&other == this)
        return;
    const std::size_t n = pixelCount();
    for (int p = 0; p < 4; ++p) {
        // A plane the other buffer lacks is left as it was here. Depth, tables and the grey flag
        // are not taken over either.
        if (other.m_planes[p])
            m_planes[p] = copyArray(other.m_planes[p], n);
    }
    m_copied = false;
}

template <typename T>
int ImageProcessT<T>::lutEntry(Plane which, int index) const
{
    const unsigned char* lut = m_luts[int(which)].get();
    // Entries are bytes from 0 to 255, so -1 cannot be mistaken for one.
    if (!lut || index < 0 || index >= int(lutSize))
        return -1;
    return lut[index];
}

// The member templates are defined in this source file, so other sources can link only against the
// element types instantiated here. A new type needs a line here and an extern declaration in the
// header.
template class ImageProcessT<unsigned char>;
template class ImageProcessT<float>;
template class ImageProcessT<double>;

} // namespace MGraphX
