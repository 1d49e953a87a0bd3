// The graphics library on one 3840 x 2160 picture, each operation beside the
// Qt operation it is measured against (the pairs share a name stem:
// greyscale_qt and greyscale, ...). Goals, as multiples of the Qt figure:
//   greyscale 8, brightnessContrast 8, blurWhole 50, blurRegion 15,
//   loadPicture 8, toImage 8, fillRect 15; floodFill 10 x fillRect.

#include <graphics/ImageHelpers.h>
#include <graphics/ImageProcess.h>

#include <QPainter>
#include <QtTest>

namespace {

constexpr int width = 3840;
constexpr int height = 2160;

// Colour and alpha vary everywhere, so no conversion can skip a pixel.
QImage picture()
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF, 128 + ((x + y) & 0x7F));
    }
    return image;
}

// The first large allocations of a process are many times slower than the
// rest (fresh pages from the system): two untimed runs first.
template <typename Operation>
void measure(Operation operation)
{
    operation();
    operation();
    QBENCHMARK { operation(); }
}

} // namespace

class bench_Graphics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_picture = picture(); }

    void greyscale_qt()
    {
        measure([&] { return m_picture.convertToFormat(QImage::Format_Grayscale8); });
    }
    void greyscale()
    {
        measure([&] { return MGraphX::greyscaleImage(m_picture); });
    }

    void brightnessContrast_qt()
    {
        QImage image = m_picture.copy();
        measure([&] { image.invertPixels(); });
    }
    void brightnessContrast()
    {
        measure([&] { return MGraphX::adjustBrightnessContrast(m_picture, 20, 40); });
    }

    void blur_qt()
    {
        measure([&] { return m_picture.convertToFormat(QImage::Format_ARGB32_Premultiplied); });
    }
    void blurWhole()
    {
        measure([&] { return MGraphX::blurImage(m_picture, m_picture.rect(), 10, false); });
    }
    void blurRegion()
    {
        measure([&] { return MGraphX::blurImage(m_picture, QRect(960, 540, 1920, 1080), 10, false); });
    }

    void picture_qt()
    {
        measure([&] { return m_picture.copy(); });
    }
    void loadPicture()
    {
        measure([&] { MGraphX::ImageProcess buffer(m_picture); });
    }
    void toImage()
    {
        MGraphX::ImageProcess buffer(m_picture);
        measure([&] { return buffer.toImage(); });
    }

    void fillRect_qt()
    {
        QImage image(width, height, QImage::Format_ARGB32);
        QPainter painter(&image);
        int i = 0;
        measure([&] { painter.fillRect(0, 0, width, height, QColor(QRgb(++i % 2 ? 0x123456 : 0x654321))); });
    }
    void fillRect()
    {
        MGraphX::ImageProcess canvas(24, width, height, 0);
        int i = 0;
        measure([&] { canvas.fillRect(0, 0, width, height, ++i % 2 ? 0x123456 : 0x654321); });
    }
    void floodFill()
    {
        MGraphX::ImageProcess canvas(24, width, height, 0);
        int i = 0;
        measure([&] { canvas.floodFill(width / 2, height / 2, ++i % 2 ? 0x123456 : 0x654321); });
    }

private:
    QImage m_picture;
};

QTEST_MAIN(bench_Graphics)
#include "bench_Graphics.moc"
