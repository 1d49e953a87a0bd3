#include "ImageHelpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace MGraphX {

namespace {

// Weight of the new pixel in sixteenths for radius 1 to 17; the blur's
// reach grows as the weight falls.
constexpr int blurWeights[17] = {14, 10, 8, 6, 5, 5, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2};

int blurWeight(int radius)
{
    if (radius < 1)
        return 16;
    if (radius > 17)
        return 1;
    return blurWeights[radius - 1];
}

bool isWordFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

// An uninitialised picture of the same size, format and metadata.
QImage blankLike(const QImage& image)
{
    QImage blank(image.size(), image.format());
    if (blank.isNull())
        return blank;
    blank.setDevicePixelRatio(image.devicePixelRatio());
    blank.setDotsPerMeterX(image.dotsPerMeterX());
    blank.setDotsPerMeterY(image.dotsPerMeterY());
    blank.setOffset(image.offset());
    for (const QString& key : image.textKeys())
        blank.setText(key, image.text(key));
    return blank;
}

// A new picture whose rows perRow(in, out, width) writes from the image's,
// in one pass. The per-pixel helpers work on whole 32-bit words: a 32-bit
// picture keeps its format, any other is converted to Format_ARGB32 first.
template <typename PerRow>
QImage mapRows(const QImage& image, PerRow perRow)
{
    const bool words = isWordFormat(image.format());
    QImage result = words ? blankLike(image) : image.convertToFormat(QImage::Format_ARGB32);
    const QImage& source = words ? image : result;
    for (int y = 0; y < result.height(); ++y) {
        perRow(reinterpret_cast<const QRgb*>(source.constScanLine(y)), reinterpret_cast<QRgb*>(result.scanLine(y)),
               result.width());
    }
    return result;
}

template <typename PerWord>
QImage mapWords(const QImage& image, PerWord perWord)
{
    return mapRows(image, [&perWord](const QRgb* in, QRgb* out, int width) {
        for (int x = 0; x < width; ++x)
            out[x] = perWord(in[x]);
    });
}

template <typename PerWord>
void forEachWord(QImage& image, PerWord perWord)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = perWord(line[x]);
    }
}

// One step of the blur along a line: the accumulator (4 fraction bits)
// moves toward the pixel by weight/16 of the distance, truncating toward
// zero, and the pixel takes the accumulator's value.
inline void blurStep(int& accumulator, unsigned char& byte, int weight)
{
    accumulator += ((int(byte) << 4) - accumulator) * weight / 16;
    byte = static_cast<unsigned char>(accumulator >> 4);
}

#if defined(__SSE2__)
// The same step for the four bytes at p at once, with four accumulators.
// The distance fits 16 bits and the weight is below 16, so one
// multiply-add of 16-bit halves gives the exact 32-bit product.
inline __m128i widenBytes(const unsigned char* p)
{
    int word;
    std::memcpy(&word, p, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
}

inline __m128i blurStep4(__m128i accumulators, unsigned char* p, __m128i weight)
{
    const __m128i distance = _mm_sub_epi32(_mm_slli_epi32(widenBytes(p), 4), accumulators);
    const __m128i product = _mm_madd_epi16(distance, weight);
    // Division by 16 truncating toward zero: negative values are biased by
    // 15 before the shift.
    const __m128i bias = _mm_and_si128(_mm_srai_epi32(product, 31), _mm_set1_epi32(15));
    accumulators = _mm_add_epi32(accumulators, _mm_srai_epi32(_mm_add_epi32(product, bias), 4));
    __m128i bytes = _mm_srli_epi32(accumulators, 4);
    bytes = _mm_packs_epi32(bytes, bytes);
    bytes = _mm_packus_epi16(bytes, bytes);
    const int word = _mm_cvtsi128_si32(bytes);
    std::memcpy(p, &word, 4);
    return accumulators;
}
#endif

// Blurs the rows [r1, r2] from the first row to the last (step +1) or back,
// over the bytes [b1, b2) of each row taken `stride` apart. All columns move
// together, one row at a time, which keeps the walk along memory.
void blurColumns(unsigned char* bits, qsizetype bytesPerLine, int r1, int r2, int step, int b1, int b2,
                 int stride, int weight)
{
    const int from = step > 0 ? r1 : r2;
    const int to = step > 0 ? r2 : r1;
    const unsigned char* first = bits + qsizetype(from) * bytesPerLine;
    std::vector<int> accumulators(std::size_t(b2 - b1));
    for (int b = b1; b < b2; b += stride)
        accumulators[std::size_t(b - b1)] = int(first[b]) << 4;
    for (int row = from + step; step > 0 ? row <= to : row >= to; row += step) {
        unsigned char* line = bits + qsizetype(row) * bytesPerLine;
        int* acc = accumulators.data();
#if defined(__SSE2__)
        if (stride == 1 && (b2 - b1) % 4 == 0) {
            const __m128i weights = _mm_set1_epi32(weight);
            for (int b = b1; b < b2; b += 4) {
                auto* slot = reinterpret_cast<__m128i*>(acc + (b - b1));
                _mm_storeu_si128(slot, blurStep4(_mm_loadu_si128(slot), line + b, weights));
            }
            continue;
        }
#endif
        for (int b = b1; b < b2; b += stride)
            blurStep(acc[b - b1], line[b], weight);
    }
}

// Blurs along each row of [r1, r2] from pixel c1 to c2 (either direction),
// over the channel bytes [firstChannel, lastChannel) of each pixel. Each
// pixel depends on the one before: four rows go side by side, so the
// processor has other work while one row's step completes.
void blurRows(unsigned char* bits, qsizetype bytesPerLine, int r1, int r2, int c1, int c2, int firstChannel,
              int lastChannel, int weight)
{
    constexpr int together = 4;
    const int step = c2 >= c1 ? 1 : -1;
#if defined(__SSE2__)
    const bool allChannels = firstChannel == 0 && lastChannel == 4;
    const __m128i weights = _mm_set1_epi32(weight);
#endif
    for (int row = r1; row <= r2; row += together) {
        const int count = std::min(together, r2 - row + 1);
        unsigned char* lines[together];
        for (int r = 0; r < count; ++r)
            lines[r] = bits + qsizetype(row + r) * bytesPerLine;
#if defined(__SSE2__)
        if (allChannels) {
            __m128i acc[together];
            for (int r = 0; r < count; ++r)
                acc[r] = _mm_slli_epi32(widenBytes(lines[r] + 4 * c1), 4);
            for (int x = c1 + step; step > 0 ? x <= c2 : x >= c2; x += step) {
                for (int r = 0; r < count; ++r)
                    acc[r] = blurStep4(acc[r], lines[r] + 4 * x, weights);
            }
            continue;
        }
#endif
        int acc[together][4];
        for (int r = 0; r < count; ++r) {
            for (int ch = firstChannel; ch < lastChannel; ++ch)
                acc[r][ch] = int(lines[r][4 * c1 + ch]) << 4;
        }
        for (int x = c1 + step; step > 0 ? x <= c2 : x >= c2; x += step) {
            for (int r = 0; r < count; ++r) {
                unsigned char* p = lines[r] + 4 * x;
                for (int ch = firstChannel; ch < lastChannel; ++ch)
                    blurStep(acc[r][ch], p[ch], weight);
            }
        }
    }
}

} // namespace

void drawBubble(QPainter* painter, const QPoint& topLeft, const QString& text, const QFont& font,
                const QColor& colour, bool outline, float opacity)
{
    if (!painter)
        return;
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const int x = topLeft.x();
    const int y = topLeft.y();

    painter->save();
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setOpacity(0.6);
    painter->setBrush(Qt::black);
    // Roundness 100 in both directions: the corners meet, an ellipse.
    painter->drawRoundedRect(QRectF(x, y, w + 15, h + 6), 100, 100, Qt::RelativeSize);

    painter->setOpacity(qreal(opacity));
    QRadialGradient gradient(QPointF(x + 2, y + 2), w + 12, QPointF(x + 2, y + 2));
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, colour);
    if (outline)
        painter->setPen(Qt::white);
    painter->setBrush(gradient);
    const QRect bubble(x, y, w + 12, h + 3);
    painter->drawRoundedRect(QRectF(bubble), 100, 100, Qt::RelativeSize);

    painter->setPen(Qt::white);
    painter->drawText(bubble, Qt::AlignHCenter | Qt::AlignVCenter, text);
    painter->restore();
}

QImage greyscaleImage(const QImage& image)
{
    return mapWords(image, [](QRgb word) {
        const unsigned grey = (qRed(word) + qGreen(word) + qBlue(word)) / 3u;
        return (word & 0xFF000000u) | grey << 16 | grey << 8 | grey;
    });
}

QImage adjustBrightnessContrast(const QImage& image, int brightness, int contrast)
{
    const float factor = float(std::int64_t(contrast) + 127) / 127.0f;
    // Channels have 256 values: one table per call.
    unsigned char table[256];
    for (int c = 0; c < 256; ++c) {
        const float v = float(std::int64_t(c) + brightness) * factor;
        table[c] = v >= 255.0f ? 255 : v <= 0.0f ? 0 : static_cast<unsigned char>(int(v));
    }
    auto lookUp = [&table](QRgb word) {
        return (word & 0xFF000000u) | unsigned(table[qRed(word)]) << 16 | unsigned(table[qGreen(word)]) << 8
               | unsigned(table[qBlue(word)]);
    };
    if (image.format() == QImage::Format_ARGB32_Premultiplied) {
        // A premultiplied channel above its alpha is no colour at all.
        return mapWords(image, [&table](QRgb word) {
            const unsigned a = qAlpha(word);
            return (word & 0xFF000000u) | std::min<unsigned>(table[qRed(word)], a) << 16
                   | std::min<unsigned>(table[qGreen(word)], a) << 8 | std::min<unsigned>(table[qBlue(word)], a);
        });
    }
#if defined(__SSE2__)
    // The table's arithmetic on four pixels at a time; exact while c +
    // brightness stays well inside float precision.
    if (brightness >= -(1 << 20) && brightness <= (1 << 20)) {
        return mapRows(image, [&](const QRgb* in, QRgb* out, int width) {
            const __m128i low = _mm_set1_epi32(0xFF);
            const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
            const __m128i offset = _mm_set1_epi32(brightness);
            const __m128 scale = _mm_set1_ps(factor);
            const __m128 lowest = _mm_setzero_ps();
            const __m128 highest = _mm_set1_ps(255.0f);
            auto channel = [&](__m128i values) {
                const __m128 v = _mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(values, offset)), scale);
                return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, lowest), highest));
            };
            int x = 0;
            for (; x + 4 <= width; x += 4) {
                const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
                const __m128i r = channel(_mm_and_si128(_mm_srli_epi32(px, 16), low));
                const __m128i g = channel(_mm_and_si128(_mm_srli_epi32(px, 8), low));
                const __m128i b = channel(_mm_and_si128(px, low));
                const __m128i result = _mm_or_si128(_mm_or_si128(_mm_and_si128(px, alpha), _mm_slli_epi32(r, 16)),
                                                    _mm_or_si128(_mm_slli_epi32(g, 8), b));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), result);
            }
            for (; x < width; ++x)
                out[x] = lookUp(in[x]);
        });
    }
#endif
    return mapWords(image, lookUp);
}

QImage recolorImage(const QImage& image, const QColor& key, const QColor& target)
{
    QImage result = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    int keyH, keyS, keyV, toH, toS, toV;
    key.getHsv(&keyH, &keyS, &keyV);
    target.getHsv(&toH, &toS, &toV);
    const double saturationRatio = keyS == 0 ? 0.0 : double(toS) / keyS;
    const double valueRatio = keyV == 0 ? 0.0 : double(toV) / keyV;
    auto scaledChannel = [](int v, double ratio) { return std::clamp(int(v * ratio), 0, 255); };

    // Pictures have large areas of one colour: remember the last answer.
    QRgb lastIn = 0;
    QRgb lastOut = 0;
    bool haveLast = false;
    forEachWord(result, [&](QRgb word) {
        if (haveLast && word == lastIn)
            return lastOut;
        int h, s, v, a;
        QColor::fromRgba(word).getHsv(&h, &s, &v, &a);
        QRgb out = word;
        // A plain difference: hues either side of 0/360 do not match.
        if (std::abs(h - keyH) <= 9) {
            const int hue = (h - keyH + toH + 359) % 359;
            out = QColor::fromHsv(hue, scaledChannel(s, saturationRatio), scaledChannel(v, valueRatio), a).rgba();
        }
        lastIn = word;
        lastOut = out;
        haveLast = true;
        return out;
    });
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage blurImage(const QImage& image, const QRect& region, int radius, bool alphaOnly)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    const QRect r = region.normalized();
    const int r1 = std::max(r.top(), 0);
    const int c1 = std::max(r.left(), 0);
    const int r2 = std::min(r.bottom(), result.height() - 1);
    const int c2 = std::min(r.right(), result.width() - 1);
    const int weight = blurWeight(radius);
    // Weight 16 copies every pixel as it is.
    if (r1 > r2 || c1 > c2 || weight == 16)
        return result;

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const int alphaByte = 3;
#else
    const int alphaByte = 0;
#endif
    unsigned char* bits = result.bits();
    const qsizetype bytesPerLine = result.bytesPerLine();
    // Column passes: bytes of the region's columns, all channels or alpha.
    const int b1 = 4 * c1 + (alphaOnly ? alphaByte : 0);
    const int b2 = 4 * (c2 + 1);
    const int stride = alphaOnly ? 4 : 1;
    // Row passes: the channel bytes in a pixel.
    const int firstChannel = alphaOnly ? alphaByte : 0;
    const int lastChannel = alphaOnly ? alphaByte + 1 : 4;

    blurColumns(bits, bytesPerLine, r1, r2, +1, b1, b2, stride, weight);
    blurRows(bits, bytesPerLine, r1, r2, c1, c2, firstChannel, lastChannel, weight);
    blurColumns(bits, bytesPerLine, r1, r2, -1, b1, b2, stride, weight);
    blurRows(bits, bytesPerLine, r1, r2, c2, c1, firstChannel, lastChannel, weight);
    return result;
}

QPixmap applyAlphaMask(const QPixmap& image, const QPixmap& mask)
{
    QImage result = image.toImage().convertToFormat(QImage::Format_ARGB32);
    if (!mask.isNull() && !result.isNull()) {
        const QImage alpha = mask.toImage()
                                 .scaled(result.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < result.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
            const auto* maskLine = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
            for (int x = 0; x < result.width(); ++x)
                line[x] = (line[x] & 0x00FFFFFFu) | unsigned(qRed(maskLine[x])) << 24;
        }
    }
    return QPixmap::fromImage(result);
}

} // namespace MGraphX
