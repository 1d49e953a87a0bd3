#include "ImageFuzzInput.h"
#include "PictureHarness.h"

#include <graphics/ImageHelpers.h>
#include <graphics/ImageProcess.h>

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Pictures come from files the user picks: any bytes must decode to
// something or nothing, and every helper must take whatever decodes.
namespace {

constexpr qint64 maximumPixels = 16'000'000;

using harness::require;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Pixmaps and fonts need a GUI application; the offscreen platform
    // needs no display. Qt gets a command line of its own, as it may take
    // arguments out of the one it is given.
    (void)argc;
    harness::startQuietGuiApplication((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFuzzInput input;
    if (!ImageFuzzInput::parse(data, size, &input))
        return 0;

    // A few bytes can declare a picture of billions of pixels.
    QBuffer device;
    device.setData(input.picture);
    device.open(QIODevice::ReadOnly);
    const QSize declared = QImageReader(&device).size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maximumPixels)
        return 0;
    const QImage image = QImage::fromData(input.picture);
    if (image.isNull() || qint64(image.width()) * image.height() > maximumPixels)
        return 0;
    const QSize dimensions = image.size();

    MGraphX::ImageProcess buffer(image);
    require(int(buffer.width()) == dimensions.width() && int(buffer.height()) == dimensions.height());
    buffer.addBrightness(input.brightness);
    buffer.threshold(input.threshold);
    buffer.floodFill(input.region.x(), input.region.y(), input.brightness & 0xFFFFFF);
    buffer.fillEllipse(input.region.x(), input.region.y(), input.region.width(), input.region.height(), 0x102030);
    require(buffer.toImage().size() == dimensions);

    require(MGraphX::greyscaleImage(image).size() == dimensions);
    require(MGraphX::adjustBrightnessContrast(image, input.brightness, input.contrast).size() == dimensions);
    const QColor key = QColor::fromRgb(image.pixel(0, 0));
    require(MGraphX::recolorImage(image, key, QColor::fromHsv(input.contrast & 0xFF, 200, 180)).size() == dimensions);

    const QImage blurred = MGraphX::blurImage(image, input.region, input.radius, input.alphaOnly);
    require(blurred.size() == dimensions && blurred.format() == QImage::Format_ARGB32_Premultiplied);
    // Rows the region does not reach keep the converted picture's pixels.
    const QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect inside = input.region.normalized() & image.rect();
    for (int y = 0; y < dimensions.height(); ++y) {
        if (inside.isValid() && y >= inside.top() && y <= inside.bottom())
            continue;
        require(std::memcmp(blurred.constScanLine(y), converted.constScanLine(y), std::size_t(dimensions.width()) * 4) == 0);
    }

    const QPixmap masked = MGraphX::applyAlphaMask(QPixmap::fromImage(image), QPixmap::fromImage(blurred));
    require(masked.size() == dimensions);
    return 0;
}
