#pragma once

#include <graphics/GraphX.h>

#include <QImage>

#include <cstddef>
#include <memory>

namespace MGraphX {

// The channels of a planar buffer; Alpha also names its fourth palette table.
enum class Plane { Red, Green, Blue, Alpha };

// A picture held as separate colour planes of element type T, so that whole-
// picture operations (brightness, thresholds) run as flat loops over one
// channel, with lookup tables for palette pictures. Three layouts, fixed at
// construction by the bits per pixel:
//   24: red, green and blue planes (and alpha when loaded from a picture);
//       a colour is 0xRRGGBB;
//    8: the red plane holds a palette index, the three tables map it to red,
//       green and blue; brightness rewrites 3 x 256 table entries instead of
//       every pixel;
//    1: the red plane holds 255 (or anything of 128 and more) for set, 0 for
//       clear; a colour is 1 or 0.
// Being a GraphX canvas, every raster primitive draws on it; pixels outside
// the buffer are ignored on writing and read as 0.
template <typename T>
class ImageProcessT : public GraphX
{
public:
    // A buffer of w x h pixels filled with `colour` in the layout of
    // `bitsPerPixel` (1, 8 or 24; any other value builds the 24-bit layout).
    // 8-bit buffers start with identity tables. No alpha plane.
    ImageProcessT(char bitsPerPixel, int width, int height, int colour);
    // A 24-bit buffer of the picture's colours and alpha, whatever its format.
    explicit ImageProcessT(const QImage& image);
    // The same from a file (UTF-8 name), its format taken from its contents;
    // a file that is missing or does not decode gives a 0 x 0 buffer.
    explicit ImageProcessT(const char* fileName);
    ImageProcessT(const ImageProcessT& other);
    ImageProcessT& operator=(const ImageProcessT& other);
    ~ImageProcessT() override;

    void setPixel(int x, int y, int colour) override;
    int pixel(int x, int y) const override;
    bool contains(int x, int y) const override;

    // Calls hookPair with the two parameters a subclass may set.
    virtual void runPairHook();
    // Empty here; for subclasses that add steps of their own.
    virtual void hookPair(int a, int b);
    virtual void hookQuad(int a, int b, int c, int d);
    virtual void hookSingleA(int a);
    virtual void hookSingleB(int a);
    virtual void hookSextet(int a, int b, int c, int d, int e, int f);

    // Replaces the four planes by width x height entries and fills the first
    // n of them from 32-bit pixels in memory order (blue, green, red, alpha).
    bool loadBgra(const unsigned char* bytes, std::size_t n);
    // Frees every plane and table; the buffer then reads 0 everywhere.
    void release();
    // Adds delta to every colour value (at 8 bits, to the tables unless the
    // buffer has been turned grey), clamped to [minimum, maximum].
    void addBrightness(int delta);
    void addLutBrightness(int delta);
    // Turns the buffer grey (once) and sets every value to the maximum where
    // it is above t and to the minimum elsewhere.
    ImageProcessT& threshold(int t);
    // An opaque Format_RGB32 picture of pixel(x, y). An 8-bit buffer gives
    // its palette indices, not the colours they stand for; a 1-bit buffer is
    // binarised first and gives blue 0 or 1.
    QImage toImage();
    // Copies the other buffer's planes when both are the same size.
    void copyPlanes(const ImageProcessT& other);

    unsigned int width() const { return m_width; }
    unsigned int height() const { return m_height; }
    int bitsPerPixel() const { return m_bitsPerPixel; }
    int byteSize() const { return m_byteSize; }
    // Null for a plane the layout does not use.
    const T* plane(Plane which) const { return m_planes[int(which)].get(); }
    // Entry `index` of a palette table (Alpha names the fourth table), or -1
    // when the buffer has no such table or the index is outside 0 to 255.
    int lutEntry(Plane which, int index) const;
    bool isGrey() const { return m_grey; }
    // True from the copy until the first change of planes or tables.
    bool isCopy() const { return m_copied; }

protected:
    // Rows are written and searched on the planes themselves.
    void setSpan(int x1, int x2, int y, int colour) override;
    int scanRow(int from, int to, int y, int colour, bool matching) const override;

    // Handed to hookPair by runPairHook.
    int m_parameterA = 0;
    int m_parameterB = 0;
    // The largest channel value.
    float m_scale = 255.0f;
    // Clamp limits of brightness changes and the values of thresholding.
    int m_maximum = 255;
    int m_minimum = 0;

private:
    std::size_t pixelCount() const { return std::size_t(m_width) * m_height; }
    bool inside(int x, int y) const { return unsigned(x) < m_width && unsigned(y) < m_height; }
    int pixelAt(std::size_t index) const;
    // Entries [first, first + count) of one row: how many in a row, from the
    // first forward or from the last backward, have `colour` (matching) or
    // not.
    std::size_t runLength(std::size_t first, std::size_t count, bool backward, int colour, bool matching) const;
    void allocatePlanes();
    void storeBgra(const unsigned char* bytes, std::size_t first, std::size_t count);
    void clampAdd(T* values, std::size_t count, int delta) const;
    void copyFrom(const ImageProcessT& other);

    std::unique_ptr<T[]> m_planes[4];
    // Red, green, blue and a fourth table no constructor creates but copies
    // keep.
    std::unique_ptr<unsigned char[]> m_luts[4];
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    int m_byteSize = 0;
    char m_bitsPerPixel = 24;
    bool m_copied = false;
    bool m_grey = false;
};

extern template class ImageProcessT<unsigned char>;
extern template class ImageProcessT<float>;
extern template class ImageProcessT<double>;

} // namespace MGraphX
