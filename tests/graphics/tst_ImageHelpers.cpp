/*
 * Feeds small pictures to the image helpers and compares the results with numbers worked out by
 * hand or from a formula. Small builders write the input, and words() and channel() read the
 * output back as raw 32-bit words, so premultiplied colours are seen as they are stored. Pictures
 * from varied() serve comparisons between two ways to the same result. Formats are checked along
 * with pixels, because a helper may return another format than it was given. The bubble is judged
 * by its painted area and two sample pixels, as its size depends on the font.
 */
#include <graphics/ImageHelpers.h>

#include <QPainter>
#include <QtTest>

using namespace MGraphX;

namespace {

// A picture of the given format whose words (in Format_ARGB32 terms for
// 32-bit formats, raw) are `words`, one row.
QImage row(const QVector<QRgb>& words, QImage::Format format = QImage::Format_ARGB32)
{
    // One 32-bit word a pixel, so the format must be a 32-bit one; the tests make other formats by
    // converting the result. The words are copied in without conversion: for a premultiplied
    // format the caller passes colours already multiplied.
    QImage image(words.size(), 1, format);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(0));
    std::copy(words.begin(), words.end(), line);
    return image;
}

QVector<QRgb> words(const QImage& image)
{
    QVector<QRgb> all;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        all += QVector<QRgb>(line, line + image.width());
    }
    return all;
}

// One channel of every pixel, row by row.
QVector<int> channel(const QImage& image, int (*pick)(QRgb))
{
    QVector<int> values;
    for (QRgb w : words(image))
        values << pick(w);
    return values;
}

QImage blueChannelPicture(int width, int height, const QVector<int>& blue)
{
    // A new QImage is not cleared, so blue has to hold width x height values. With alpha 255
    // premultiplying changes nothing, and the numbers stay comparable after the conversion.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int i = 0; i < blue.size(); ++i)
        image.setPixel(i % width, i / width, qRgba(0, 0, blue[i], 255));
    return image;
}

// Something of every colour and alpha, to see what a helper keeps.
QImage varied(int width, int height)
{
    // Alpha runs from 40 to 255 and is never 0, since at 0 premultiplying would wipe out the
    // colour.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 53) % 256, (y * 71) % 256, (x * y * 29) % 256, 40 + (x * 13 + y * 7) % 216));
    }
    return image;
}

QRect paintedArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class tst_ImageHelpers : public QObject
{
    Q_OBJECT
private slots:
    void greyscale_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("format");
        QTest::addColumn<QVector<QRgb>>("expected");
        // The plain average of the three channels: 255 / 3 = 85 = 0x55, and (16 + 32 + 48) / 3 =
        // 32 = 0x20. Alpha is kept, and the grey pixel with alpha 0 is not cleared.
        QTest::newRow("straight alpha") << row({0x80FF0000, 0xFF102030, 0x00646464}) << int(QImage::Format_ARGB32)
                                        << QVector<QRgb>{0x80555555, 0xFF202020, 0x00646464};
        QTest::newRow("opaque") << row({0xFF0000FF, 0xFFFFFFFF}, QImage::Format_RGB32) << int(QImage::Format_RGB32)
                                << QVector<QRgb>{0xFF555555, 0xFFFFFFFF};
        // The stored words are averaged as they are: 128 / 3 = 42.7, cut to 42 = 0x2A, which stays
        // below the alpha of 0x80.
        QTest::newRow("premultiplied") << row({0x80800000}, QImage::Format_ARGB32_Premultiplied)
                                       << int(QImage::Format_ARGB32_Premultiplied) << QVector<QRgb>{0x802A2A2A};
        // Other formats do not hold one word per pixel: they come back as
        // their 32-bit conversion, greyed.
        QTest::newRow("24-bit") << row({0xFFFF0000, 0xFF00FF00, 0xFF0A0B0C}).convertToFormat(QImage::Format_RGB888)
                                << int(QImage::Format_ARGB32) << QVector<QRgb>{0xFF555555, 0xFF555555, 0xFF0B0B0B};
        QTest::newRow("palette") << row({0xFFFF0000, 0xFF0000FF}).convertToFormat(QImage::Format_Indexed8)
                                 << int(QImage::Format_ARGB32) << QVector<QRgb>{0xFF555555, 0xFF555555};
    }

    void greyscale()
    {
        QFETCH(QImage, image);
        QFETCH(int, format);
        QFETCH(QVector<QRgb>, expected);
        // A deep copy: a plain assignment would share the pixels with image, and a helper writing
        // into them would change both and go unnoticed.
        const QImage before = image.copy();
        const QImage grey = greyscaleImage(image);
        QCOMPARE(int(grey.format()), format);
        QCOMPARE(words(grey), expected);
        QCOMPARE(image, before);
    }

    void brightnessContrast_data()
    {
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("contrast");
        QTest::addColumn<QRgb>("input");
        QTest::addColumn<QRgb>("expected");
        // The input holds 0, 100 and 200. Adding 10 and multiplying by (127 + 127) / 127 gives 20,
        // 220 and 420, the last cut to 255; alpha 0x4D is left alone.
        QTest::newRow("double contrast") << 10 << 127 << QRgb(0x4D0064C8) << QRgb(0x4D14DCFF);
        QTest::newRow("unchanged") << 0 << 0 << QRgb(0x4D0064C8) << QRgb(0x4D0064C8);
        QTest::newRow("brightness 300") << 300 << 0 << QRgb(0x4D0064C8) << QRgb(0x4DFFFFFF);
        QTest::newRow("brightness -300") << -300 << 0 << QRgb(0x4D0064C8) << QRgb(0x4D000000);
        QTest::newRow("contrast -127") << 0 << -127 << QRgb(0x4D0064C8) << QRgb(0x4D000000);
        // (c - 50) x 191/127, truncated: 75.2 and 225.6.
        QTest::newRow("darker, more contrast") << -50 << 64 << QRgb(0xFF0064C8) << QRgb(0xFF004BE1);
        // Adding 255 to the largest int overflows 32 bits; the sum must still count as very bright
        // and not turn negative.
        QTest::newRow("extreme brightness") << std::numeric_limits<int>::max() << 0 << QRgb(0x80FFFFFF)
                                            << QRgb(0x80FFFFFF);
    }

    void brightnessContrast()
    {
        QFETCH(int, brightness);
        QFETCH(int, contrast);
        QFETCH(QRgb, input);
        QFETCH(QRgb, expected);
        const QImage result = adjustBrightnessContrast(row({input}), brightness, contrast);
        QCOMPARE(result.format(), QImage::Format_ARGB32);
        QCOMPARE(words(result), QVector<QRgb>{expected});
    }

    // Every channel value, in pictures whose width is no multiple of the
    // four pixels done at once, against the formula.
    void brightnessContrastOfEveryValue_data()
    {
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("contrast");
        // Contrast -126 leaves a factor of 1/127, and 1048576 / 127 = 8256 still ends at 255. The
        // extremes of int are there for sums that do not fit 32 bits.
        for (auto [b, c] : {std::pair{0, 0}, {10, 127}, {-50, 64}, {37, -90}, {300, 0}, {-1000, 500},
                            {1 << 20, -126}, {(1 << 20) + 1, -126}, {-(1 << 24), 127}, {5, 1000000},
                            {std::numeric_limits<int>::min(), 0}, {0, std::numeric_limits<int>::max()}})
            QTest::addRow("%d, %d", b, c) << b << c;
    }

    void brightnessContrastOfEveryValue()
    {
        QFETCH(int, brightness);
        QFETCH(int, contrast);
        // 259 = 64 x 4 + 3 leaves three pixels after the last full group of four. Red and blue run
        // through all 256 values in opposite directions, and the steps 7 and 3 are odd, so green
        // and alpha reach every value too.
        QImage image(259, 1, QImage::Format_ARGB32);
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, 0, qRgba(x % 256, (x * 7) % 256, 255 - x % 256, (x * 3) % 256));
        const float factor = float(qint64(contrast) + 127) / 127.0f;
        // Clamps before the conversion to int, since converting a float outside the range of int
        // is undefined. What lies between is truncated, not rounded.
        auto expected = [&](int c) {
            const float v = float(qint64(c) + brightness) * factor;
            return v >= 255.0f ? 255 : v <= 0.0f ? 0 : int(v);
        };
        const QImage result = adjustBrightnessContrast(image, brightness, contrast);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb in = image.pixel(x, 0);
            const QRgb out = result.pixel(x, 0);
            QCOMPARE(out, qRgba(expected(qRed(in)), expected(qGreen(in)), expected(qBlue(in)), qAlpha(in)));
        }
    }

    void brightnessContrastKeepsPicturesValid()
    {
        // A premultiplied channel never rises above its alpha.
        const QImage premultiplied = row({0x64326400}, QImage::Format_ARGB32_Premultiplied);
        // Alpha is 100, and the channels 50, 100 and 0 would become 150, 200 and 100; each is held
        // at 100 = 0x64.
        const QImage bright = adjustBrightnessContrast(premultiplied, 100, 0);
        QCOMPARE(bright.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(words(bright), QVector<QRgb>{0x64646464});

        const QImage rgb888 = row({0xFF0064C8}).convertToFormat(QImage::Format_RGB888);
        const QImage converted = adjustBrightnessContrast(rgb888, 10, 127);
        QCOMPARE(converted.format(), QImage::Format_ARGB32);
        QCOMPARE(words(converted), QVector<QRgb>{0xFF14DCFF});
    }

    void recolour_data()
    {
        QTest::addColumn<QColor>("key");
        QTest::addColumn<QColor>("target");
        QTest::addColumn<QRgb>("input");
        QTest::addColumn<QRgb>("expected");
        const QColor blue(0, 0, 255);
        const QColor red(255, 0, 0);
        // Only the hue is replaced: the value 128 of the dark blue and its full saturation carry
        // over to the red.
        QTest::newRow("dark blue to dark red") << blue << red << QRgb(0xFF000080) << QRgb(0xFF800000);
        // Blue has hue 240; 11 degrees away is too far to count as the key.
        QTest::newRow("hue 251 stays") << blue << red << QColor::fromHsv(251, 255, 255).rgba()
                                       << QColor::fromHsv(251, 255, 255).rgba();
        QTest::newRow("grey stays") << blue << red << QRgb(0xFF646464) << QRgb(0xFF646464);
        QTest::newRow("translucent") << blue << red << QRgb(0x800000FF) << QRgb(0x80FF0000);
        // Hues 2 and 355 are 7 degrees apart on the colour circle but 353 as plain numbers, and
        // the plain difference counts.
        QTest::newRow("no wrap at 360") << QColor::fromHsv(2, 255, 255) << red << QColor::fromHsv(355, 255, 255).rgba()
                                        << QColor::fromHsv(355, 255, 255).rgba();
        // Hue is taken modulo 359: 359 goes to 0 even with key and target
        // alike.
        QTest::newRow("hue 359 becomes 0") << QColor::fromHsv(355, 255, 255) << QColor::fromHsv(355, 255, 255)
                                           << QColor::fromHsv(359, 255, 255).rgba()
                                           << QColor::fromHsv(0, 255, 255).rgba();
        // White and black have no hue to look for. Red takes the saturation 0 of the white key and
        // keeps its value, which is white; with the black key, grey takes the value 0. The blue
        // target does not show in either.
        QTest::newRow("white key takes saturation") << QColor(Qt::white) << blue << QRgb(0xFFFF0000)
                                                    << QRgb(0xFFFFFFFF);
        QTest::newRow("black key takes value") << QColor(Qt::black) << blue << QRgb(0xFF808080) << QRgb(0xFF000000);
    }

    void recolour()
    {
        QFETCH(QColor, key);
        QFETCH(QColor, target);
        QFETCH(QRgb, input);
        QFETCH(QRgb, expected);
        const QImage result = recolorImage(row({input, input}), key, target);
        QCOMPARE(result.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(words(result), (QVector<QRgb>{qPremultiply(expected), qPremultiply(expected)}));
    }

    void recolourTestColoursHaveTheirHues()
    {
        // The table above relies on these hues surviving the trip to RGB.
        QCOMPARE(QColor(QColor::fromHsv(251, 255, 255).rgb()).hsvHue(), 251);
        QCOMPARE(QColor(QColor::fromHsv(359, 255, 255).rgb()).hsvHue(), 359);
        QCOMPARE(QColor(QColor::fromHsv(355, 255, 255).rgb()).hsvHue(), 355);
        QCOMPARE(QColor(0x646464).hsvHue(), -1);
    }

    void blurPixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QVector<int>>("blue");
        QTest::addColumn<QRect>("region");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QVector<int>>("expected");
        // These numbers follow from a pass to the right and one back, each moving a running value
        // halfway (8/16) to the next pixel. To the right: 0, 80, 40, 20. Back from the 20: 30, 55,
        // 27.
        QTest::newRow("row, radius 3") << 4 << 1 << QVector<int>{0, 160, 0, 0} << QRect(0, 0, 4, 1) << 3
                                       << QVector<int>{27, 55, 30, 20};
        // Four passes, down, right, up and left, give these numbers. Later passes see what earlier
        // ones left, so the result leans to the lower right: 15 right of and below the point
        // against 11 on the other sides.
        QTest::newRow("point, radius 3") << 3 << 3 << QVector<int>{0, 0, 0, 0, 160, 0, 0, 0, 0} << QRect(0, 0, 3, 3) << 3
                                         << QVector<int>{5, 11, 7, 11, 22, 15, 7, 15, 10};
        QTest::newRow("region given backwards") << 4 << 1 << QVector<int>{0, 160, 0, 0} << QRect(3, 0, -4, 1) << 3
                                                << QVector<int>{27, 55, 30, 20};
        // Columns -10 to 1 cut to the picture leave 0 and 1; columns 2 and 3 keep their 0, and the
        // blur does not spread into them.
        QTest::newRow("region half outside") << 4 << 1 << QVector<int>{0, 160, 0, 0} << QRect(-10, -3, 12, 9) << 3
                                             << QVector<int>{40, 80, 0, 0};
        QTest::newRow("region outside") << 4 << 1 << QVector<int>{0, 160, 0, 0} << QRect(4, 0, 5, 5) << 3
                                        << QVector<int>{0, 160, 0, 0};
        QTest::newRow("empty region") << 4 << 1 << QVector<int>{0, 160, 0, 0} << QRect() << 3
                                      << QVector<int>{0, 160, 0, 0};
        // Along one row the second pixel shows the weight: 160 x w / 16.
        for (auto [radius, weight] : {std::pair{0, 16}, {-4, 16}, {1, 14}, {2, 10}, {3, 8}, {10, 3}, {17, 2},
                                       {18, 1}, {1000, 1}}) {
            // To the right the second pixel gets 160 x weight / 16; on the way back the first gets
            // what is left of that. Weight 8 gives 80 and (1280 - 640) >> 4 = 40. Weight 16,
            // expected for radius 0 and for -4, changes nothing.
            const int second = 10 * weight;
            const int first = ((160 * weight) - (160 * weight) * weight / 16) >> 4;
            QTest::addRow("weight of radius %d", radius)
                << 2 << 1 << QVector<int>{0, 160} << QRect(0, 0, 2, 1) << radius << QVector<int>{first, second};
        }
    }

    void blurPixels()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QVector<int>, blue);
        QFETCH(QRect, region);
        QFETCH(int, radius);
        QFETCH(QVector<int>, expected);
        const QImage image = blueChannelPicture(width, height, blue);
        const QImage blurred = blurImage(image, region, radius, false);
        QCOMPARE(blurred.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(channel(blurred, [](QRgb w) { return qBlue(w); }), expected);
        // Channels that are even stay as they are.
        QCOMPARE(channel(blurred, [](QRgb w) { return qAlpha(w); }), QVector<int>(blue.size(), 255));
        QCOMPARE(channel(blurred, [](QRgb w) { return qRed(w); }), QVector<int>(blue.size(), 0));
    }

    void blurWithRadiusZeroGivesTheConvertedPicture()
    {
        const QImage image = varied(9, 7);
        const QImage expected = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(blurImage(image, image.rect(), 0, false), expected);
        QCOMPARE(blurImage(image, QRect(20, 20, 4, 4), 10, false), expected);
    }

    void blurOfOneRowStaysInTheRow()
    {
        const QImage image = varied(9, 5);
        const QImage blurred = blurImage(image, QRect(0, 2, 9, 1), 5, false);
        // The row cut out and blurred alone cannot receive anything from its neighbours, so
        // equality shows that the row in the picture took nothing from above or below.
        const QImage alone = blurImage(image.copy(0, 2, 9, 1), QRect(0, 0, 9, 1), 5, false);
        const QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 5; ++y)
            QCOMPARE(blurred.copy(0, y, 9, 1), y == 2 ? alone : converted.copy(0, y, 9, 1));
    }

    void blurOfAlphaAloneKeepsTheColours()
    {
        const QImage image = varied(8, 6);
        const QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage blurred = blurImage(image, QRect(1, 1, 6, 4), 4, true);
        auto colour = [](QRgb w) { return int(w & 0x00FFFFFF); };
        QCOMPARE(channel(blurred, colour), channel(converted, colour));
        // Without this a blur that did nothing would pass the check for unchanged colours.
        QVERIFY(channel(blurred, qAlpha) != channel(converted, qAlpha));
        // The alpha blur is the full blur's alpha.
        QCOMPARE(channel(blurred, qAlpha), channel(blurImage(image, QRect(1, 1, 6, 4), 4, false), qAlpha));
    }

    void nullPicturesStayNull()
    {
        QVERIFY(greyscaleImage(QImage()).isNull());
        QVERIFY(adjustBrightnessContrast(QImage(), 1, 1).isNull());
        QVERIFY(recolorImage(QImage(), Qt::blue, Qt::red).isNull());
        QVERIFY(blurImage(QImage(), QRect(0, 0, 5, 5), 3, false).isNull());
        QVERIFY(applyAlphaMask(QPixmap(), QPixmap(3, 3)).isNull());
    }

    void alphaMask()
    {
        QImage picture(4, 2, QImage::Format_ARGB32);
        picture.fill(qRgba(10, 20, 30, 255));
        QImage mask(2, 1, QImage::Format_RGB32);
        // The red channel of the mask becomes the alpha: cyan, though brighter, has red 0 and
        // hides, while pure red shows. The 2x1 mask is stretched over the 4x2 picture, so each
        // mask pixel covers two columns and both rows.
        mask.setPixel(0, 0, qRgb(0, 255, 255));
        mask.setPixel(1, 0, qRgb(255, 0, 0));
        const QImage result = applyAlphaMask(QPixmap::fromImage(picture), QPixmap::fromImage(mask))
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(result.size(), QSize(4, 2));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x)
                QCOMPARE(result.pixel(x, y), x < 2 ? qRgba(0, 0, 0, 0) : qRgba(10, 20, 30, 255));
        }
        // Without a mask the picture keeps its own alpha.
        picture.fill(qRgba(10, 20, 30, 200));
        // Both sides go through QPixmap, so whatever its storage does to translucent colours
        // happens to both.
        const QImage unmasked = applyAlphaMask(QPixmap::fromImage(picture), QPixmap()).toImage();
        QCOMPARE(unmasked.convertToFormat(QImage::Format_ARGB32),
                 QPixmap::fromImage(picture).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void bubble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("text") << QStringLiteral("G major");
    }

    void bubble()
    {
        QFETCH(QString, text);
        QFont font;
        font.setPixelSize(14);
        // Sizes are measured with the same font that is drawn, so the expected rectangle fits
        // whichever font the system supplies.
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        QImage canvas(w + 60, h + 40, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // Set to something other than 1 to see that it is restored. The opaque pixel checked
        // further down also shows that it does not apply to the bubble.
        painter.setOpacity(0.25);
        drawBubble(&painter, QPoint(10, 12), text, font, QColor(0, 80, 200), true, 1.0f);
        QCOMPARE(painter.opacity(), 0.25);
        painter.end();

        // The shadow is the outermost shape: (w + 15) x (h + 6), give or
        // take the half pixel of the antialiased outline.
        const QRect shadow(10, 12, w + 15, h + 6);
        const QRect painted = paintedArea(canvas);
        QVERIFY2(shadow.adjusted(-1, -1, 1, 1).contains(painted), qPrintable(QString("%1,%2 %3x%4").arg(painted.x()).arg(painted.y())
                                                           .arg(painted.width()).arg(painted.height())));
        QVERIFY(painted.right() >= shadow.right() - 1);
        QVERIFY(painted.bottom() >= shadow.bottom() - 1);
        // Right of the bubble only the translucent black shadow shows.
        const QRgb edge = canvas.pixel(10 + w + 13, 12 + (h + 6) / 2);
        // The pixel lies 13 + w columns in from the left; the bubble is w + 12 wide and the shadow
        // w + 15, so only the shadow reaches it.
        QVERIFY(qAlpha(edge) > 100 && qAlpha(edge) < 200);
        QCOMPARE(qRed(edge) + qGreen(edge) + qBlue(edge), 0);
        // Inside, the bubble is opaque and coloured.
        const QRgb inside = canvas.pixel(10 + (w + 12) - 4, 12 + (h + 3) / 2);
        QCOMPARE(qAlpha(inside), 255);
        QVERIFY(qBlue(inside) > qRed(inside));

        // Passes by returning: a null painter has to be accepted.
        drawBubble(nullptr, QPoint(), text, font, Qt::red, false, 1.0f);
    }
};

// QPixmap, fonts and text need an application object, so the appless main used by tst_G3D and
// tst_GraphX will not do here.
QTEST_MAIN(tst_ImageHelpers)
#include "tst_ImageHelpers.moc"
