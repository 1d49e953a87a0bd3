#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// Picture helpers that keep no state: each returns a new picture and leaves
// its argument as it was.
namespace MGraphX {

// A speech bubble around `text` with its top-left corner at `topLeft`: a
// black shadow 3 pixels larger to the right and below, then an elliptic
// bubble shaded from white to `colour` (with a white outline when asked) at
// `opacity`, and the text in white, centred.
void drawBubble(QPainter* painter, const QPoint& topLeft, const QString& text, const QFont& font,
                const QColor& colour, bool outline, float opacity);

// Every pixel grey at the mean of its red, green and blue; alpha kept.
// 32-bit pictures keep their format, others come back as Format_ARGB32.
QImage greyscaleImage(const QImage& image);

// Each colour channel becomes (c + brightness) x (contrast + 127) / 127,
// clamped to 0..255; alpha kept. Formats as greyscaleImage.
QImage adjustBrightnessContrast(const QImage& image, int brightness, int contrast);

// Pixels whose hue lies within 9 degrees of the key colour's take the target
// colour's hue, their saturation and value scaled by target over key. The
// hue window does not wrap at 360. Returns Format_ARGB32_Premultiplied.
QImage recolorImage(const QImage& image, const QColor& key, const QColor& target);

// An exponential blur of `region` (clipped to the picture), swept down,
// right, up and left: the larger the radius, the wider the smear; radius 0 or
// less leaves the pixels as they are, radii above 18 blur as 18. With
// alphaOnly only the alpha channel is blurred. Returns
// Format_ARGB32_Premultiplied.
QImage blurImage(const QImage& image, const QRect& region, int radius, bool alphaOnly);

// The picture with its alpha taken from the mask's red channel, the mask
// stretched to the picture's size.
QPixmap applyAlphaMask(const QPixmap& image, const QPixmap& mask);

} // namespace MGraphX
