/*
 * Checks planar pixel buffers with byte, float and double elements against hand-worked values and
 * independent models. The templated helpers hold checks that several element types must pass, and
 * the test slots pick the buffer type and supply the data. Fill results are compared with
 * referenceFill() on a text grid, and clipped shapes with what the same calls leave on a
 * RecordingCanvas. QCOMPARE, QVERIFY and QFAIL return only from the function they stand in, so a
 * failing helper does not stop its caller unless the caller asks QTest::currentTestFailed(). The
 * slots build their own buffers and share no state, so they can run in any order.
 */
#include "RecordingCanvas.h"

#include <graphics/ImageProcess.h>
#include <graphics/ImageProcessDouble.h>
#include <graphics/ImageProcessFloat.h>

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using MGraphX::ImageProcess;
using MGraphX::ImageProcessDouble;
using MGraphX::ImageProcessFloat;
using MGraphX::ImageProcessT;
using MGraphX::Plane;

namespace {

// A small picture with a different colour and alpha in every pixel, of an
// odd width so that 24-bit and 1-bit rows carry spare bytes.
QImage samplePicture()
{
    // QImage pads rows to four bytes: 7 pixels take 21 bytes at 24 bits, stored as 24. A reader
    // that ignores the padding drifts by 3 bytes a row. Alpha falls from 255 at x = 0 to 135 at x
    // = 6, so it is never constant along a row.
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(30 * x + 7, 50 * y + 3, (x * y * 37) % 256, 255 - 20 * x));
    }
    return image;
}

// The 32-bit words the planes must hold: the picture's own for 32-bit
// formats, its Format_ARGB32 conversion for every other one.
QImage expectedWords(const QImage& image)
{
    // Premultiplied pictures are returned as they are: the planes are expected to hold the scaled
    // colours, not colours divided back by their alpha.
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return image.convertToFormat(QImage::Format_ARGB32);
    }
}

// Compares all four planes with the picture, element by element. Size and depth go first, because
// the loop below indexes the planes by the picture's width. An empty picture passes with 0 x 0,
// but the depth must still be 24.
template <typename Buffer>
void comparePlanes(const Buffer& buffer, const QImage& words)
{
    QCOMPARE(int(buffer.width()), words.width());
    QCOMPARE(int(buffer.height()), words.height());
    QCOMPARE(buffer.bitsPerPixel(), 24);
    for (int y = 0; y < words.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(words.constScanLine(y));
        for (int x = 0; x < words.width(); ++x) {
            // The planes are packed row by row without padding, so (x, y) lies at x + y * width.
            // The picture's rows may be padded, which is why they are fetched through
            // constScanLine().
            const std::size_t i = std::size_t(x + y * words.width());
            const QRgb w = line[x];
            QCOMPARE(int(buffer.plane(Plane::Red)[i]), qRed(w));
            QCOMPARE(int(buffer.plane(Plane::Green)[i]), qGreen(w));
            QCOMPARE(int(buffer.plane(Plane::Blue)[i]), qBlue(w));
            QCOMPARE(int(buffer.plane(Plane::Alpha)[i]), qAlpha(w));
        }
    }
}

// Runs one row of the edge-case table on a 2 x 2 buffer of element type T.
template <typename Buffer>
void checkEdgeCase()
{
    // QFETCH reads the current data row of the running test, so it works in a helper too, and each
    // element type called from one slot sees the same row. Names and types must match the columns
    // added in edgeCases_data().
    QFETCH(int, bitsPerPixel);
    QFETCH(int, fill);
    QFETCH(QString, steps);
    QFETCH(int, pixel);
    QFETCH(double, red);
    QFETCH(int, lut7);
    QFETCH(int, lut250);
    QFETCH(bool, grey);
    QFETCH(int, byteSize);

    Buffer buffer(char(bitsPerPixel), 2, 2, fill);
    QCOMPARE(buffer.byteSize(), byteSize);
    // Steps run from left to right, and the order matters: "threshold 100;brightness 30" brightens
    // the greyed pixel, while "brightness 90;threshold 96" greys through the brightened tables. An
    // empty string means the buffer is checked as it was filled.
    for (const QString& step : steps.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(' ', Qt::SkipEmptyParts);
        if (parts[0] == "brightness")
            buffer.addBrightness(parts[1].toInt());
        else if (parts[0] == "threshold")
            QCOMPARE(&buffer.threshold(parts[1].toInt()), &buffer);
        else
            QFAIL(qPrintable("unknown step " + step));
    }
    QCOMPARE(buffer.pixel(1, 1), pixel);
    // Element 3 is pixel (1, 1) of the 2 x 2 buffer: 1 + 1 * 2. The plane is read besides pixel()
    // because the two can differ: a set 1-bit pixel reads 1 but is stored as 255.
    QCOMPARE(double(buffer.plane(Plane::Red)[3]), red);
    for (auto table : {Plane::Red, Plane::Green, Plane::Blue}) {
        QCOMPARE(buffer.lutEntry(table, 7), lut7);
        QCOMPARE(buffer.lutEntry(table, 250), lut250);
    }
    // There is no table for alpha at any depth, and -1 is the answer for a missing table. The
    // colour tables give the same -1 unless the buffer is 8-bit.
    QCOMPARE(buffer.lutEntry(Plane::Alpha, 7), -1);
    QCOMPARE(buffer.isGrey(), grey);
    // One step past each edge. Without a range check (2, 0) would give index 2, which is pixel (0,
    // 1), and so a plausible but wrong colour instead of 0.
    for (const QPoint& outside : {QPoint(2, 0), QPoint(-1, 0), QPoint(0, 2), QPoint(0, -1)})
        QCOMPARE(buffer.pixel(outside.x(), outside.y()), 0);
    // The picture is opaque and carries pixel() itself: palette indices, not
    // the colours they stand for.
    const QImage image = buffer.toImage();
    QCOMPARE(image.format(), QImage::Format_RGB32);
    // In the row "8-bit brightness in tables", for example, the picture holds 0xFF000007 although
    // the tables map 7 to 37.
    QCOMPARE(image.pixel(1, 1), 0xFF000000u | unsigned(pixel));
}

// Changes a copy and then looks at its source, for the planes and for the 8-bit tables. isCopy()
// is true after copying or assigning and turns false with the first setPixel().
template <typename Buffer>
void checkCopiesAreDeep()
{
    Buffer source(24, 3, 2, 0x102030);
    // The average of 0x102030 is 0x20, which is above 0, so each pixel becomes 0xFFFFFF and the
    // buffer is grey. That gives the copy a grey state to take over as well.
    source.threshold(0);
    Buffer copy(source);
    QVERIFY(copy.isCopy());
    QVERIFY(copy.isGrey());
    QVERIFY(!source.isCopy());
    copy.setPixel(0, 0, 0x445566);
    QVERIFY(!copy.isCopy());
    QCOMPARE(source.pixel(0, 0), 0xFFFFFF);
    QCOMPARE(copy.pixel(0, 0), 0x445566);

    // Assignment over a buffer of another size and layout: the target's
    // planes and tables are its own afterwards, and freed once.
    Buffer target(8, 5, 5, 3);
    // The target goes from 5 x 5 at 8 bits to 3 x 2 at 24 bits. Its tables must vanish with the
    // old layout, hence the -1 from lutEntry() below.
    target = source;
    QVERIFY(target.isCopy());
    QCOMPARE(target.bitsPerPixel(), 24);
    QCOMPARE(int(target.width()), 3);
    QCOMPARE(target.lutEntry(Plane::Red, 0), -1);
    target.setPixel(2, 1, 0x010203);
    QCOMPARE(source.pixel(2, 1), 0xFFFFFF);
    QCOMPARE(target.pixel(2, 1), 0x010203);

    // Brightness on an 8-bit buffer goes into the tables: entry 9 becomes 14 here, then 114 in the
    // copy alone. Tables shared by both buffers would show 114 in the two of them.
    Buffer palette(8, 2, 2, 9);
    palette.addBrightness(5);
    Buffer paletteCopy(palette);
    paletteCopy.addBrightness(100);
    QCOMPARE(palette.lutEntry(Plane::Red, 9), 14);
    QCOMPARE(paletteCopy.lutEntry(Plane::Red, 9), 114);

    // Assigning a buffer to itself must keep its pixels. An assignment that frees the target's
    // planes before reading the source would lose them here.
    Buffer& self = target;
    target = self;
    QCOMPARE(target.pixel(2, 1), 0x010203);
}

// Draws the grid ('.' open, '#' wall) into a buffer, fills from the seed
// and checks every pixel against the breadth-first region.
template <typename Buffer>
void checkFillOfGrid(const QStringList& grid, QPoint seed, int bitsPerPixel, int open, int wall, int fill)
{
    // The grid must have at least one row, and its rows must be equally long: the width comes from
    // the first. Cells are addressed as grid[y][x], row before column.
    const int w = grid.first().size();
    const int h = grid.size();
    Buffer buffer(char(bitsPerPixel), w, h, open);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (grid[y][x] == '#')
                buffer.setPixel(x, y, wall);
        }
    }
    // The seed has to be an open cell, since the grid marks the region by open cells connected to
    // it. Open must also differ from both wall and fill, or the result could not show where the
    // fill went.
    buffer.floodFill(seed.x(), seed.y(), fill);
    const QStringList expected = referenceFill(grid, seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QChar e = expected[y][x];
            // referenceFill() marks reached cells 'o'. Open cells cut off from the seed keep '.',
            // and must still have the open colour, so a fill that leaks past a wall is caught as
            // well as one that stops early.
            const int colour = e == 'o' ? fill : e == '#' ? wall : open;
            if (buffer.pixel(x, y) != colour)
                QFAIL(qPrintable(QString("(%1, %2) is %3, not %4").arg(x).arg(y).arg(buffer.pixel(x, y)).arg(colour)));
        }
    }
}

} // namespace

// Sets the two parameters in its constructor and records what runPairHook() hands to the
// overridden hook.
class Hooked : public ImageProcessT<unsigned char>
{
public:
    Hooked()
        : ImageProcessT(24, 1, 1, 0)
    {
        m_parameterA = 4;
        m_parameterB = -9;
    }
    void hookPair(int a, int b) override { received = {a, b}; }
    // Starts at values other than 4 and -9, so a hook that is never called fails the comparison.
    QPair<int, int> received{0, 0};
};

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class tst_ImageProcess : public QObject
{
    Q_OBJECT
private slots:
    void edgeCases_data()
    {
        // Columns are matched by name, but the values in a row are streamed by position, so a new
        // column needs a value at the same place in every row.
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<int>("fill");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("pixel");
        QTest::addColumn<double>("red");
        QTest::addColumn<int>("lut7");
        QTest::addColumn<int>("lut250");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<int>("byteSize");

        // clang-format off
        QTest::newRow("24-bit colour")              << 24 << 0x102030 << ""                          << 0x102030 << 16.0  << -1 << -1  << false << 12;
        // Each channel is clamped on its own: 0x10 + 30 = 0x2E, 0xF0 + 30 stops at 0xFF, 0x30 + 30
        // = 0x4E. Nothing carries into the neighbouring channel.
        QTest::newRow("24-bit brightened to clamp") << 24 << 0x10F030 << "brightness 30"             << 0x2EFF4E << 46.0  << -1 << -1  << false << 12;
        QTest::newRow("24-bit darkened below 0")    << 24 << 0x102030 << "brightness -300"           << 0        << 0.0   << -1 << -1  << false << 12;
        // The channels are 200, 100 and 30, with an average of 110. Only an average strictly above
        // the threshold gives white, so 109 yields 0xFFFFFF and 110, in the next row, yields 0.
        QTest::newRow("24-bit above the average")   << 24 << 0xC8641E << "threshold 109"             << 0xFFFFFF << 255.0 << -1 << -1  << true  << 12;
        QTest::newRow("24-bit at the average")      << 24 << 0xC8641E << "threshold 110"             << 0        << 0.0   << -1 << -1  << true  << 12;
        QTest::newRow("8-bit fill")                 << 8  << 7        << ""                          << 7        << 7.0   << 7  << 250 << false << 4;
        QTest::newRow("8-bit fill keeps low byte")  << 8  << 0x1FF    << ""                          << 255      << 255.0 << 7  << 250 << false << 4;
        // Until the buffer is grey, brightness changes the tables and leaves the stored index at
        // 7. The entries are clamped: 7 + 30 = 37, but 250 + 30 stops at 255.
        QTest::newRow("8-bit brightness in tables") << 8  << 7        << "brightness 30"             << 7        << 7.0   << 37 << 255 << false << 4;
        QTest::newRow("8-bit darkening in tables")  << 8  << 7        << "brightness -10"            << 7        << 7.0   << 0  << 240 << false << 4;
        QTest::newRow("8-bit threshold")            << 8  << 7        << "threshold 100"             << 0        << 0.0   << 7  << 250 << true  << 4;
        // After the threshold the pixel is a grey value of 0, no longer an index. Brightness
        // therefore adds 30 to the pixel itself and leaves the tables alone.
        QTest::newRow("8-bit grey brightness")      << 8  << 7        << "threshold 100;brightness 30" << 30     << 30.0  << 7  << 250 << true  << 4;
        // The threshold judges the mapped colour, not the index: 7 maps to 97, which is above 96,
        // so the pixel becomes 255. The tables then map each value to itself again, which is why
        // entry 250 reads 250 and not the brightened 255.
        QTest::newRow("8-bit palette greyed")       << 8  << 7        << "brightness 90;threshold 96" << 255     << 255.0 << 7  << 250 << true  << 4;
        QTest::newRow("1-bit set")                  << 1  << 1        << ""                          << 1        << 255.0 << -1 << -1  << false << 0;
        QTest::newRow("1-bit clear")                << 1  << 0        << ""                          << 0        << 0.0   << -1 << -1  << false << 0;
        // A threshold does not make a 1-bit buffer grey, unlike at the other depths.
        QTest::newRow("1-bit threshold")            << 1  << 1        << "threshold 127"             << 1        << 255.0 << -1 << -1  << false << 0;
        // Any depth but 1 and 8 has the colour planes, and so the 24-bit
        // pixel rules too.
        QTest::newRow("16-bit is 24-bit")           << 16 << 0x102030 << ""                          << 0x102030 << 16.0  << -1 << -1  << false << 12;
        // clang-format on
    }

    void edgeCases()
    {
        // The expected values are the same for the three element types, byteSize() included, so
        // none of them may depend on how wide an element is.
        checkEdgeCase<ImageProcess>();
        checkEdgeCase<ImageProcessFloat>();
        checkEdgeCase<ImageProcessDouble>();
    }

    void copiesAreDeep()
    {
        checkCopiesAreDeep<ImageProcess>();
        checkCopiesAreDeep<ImageProcessFloat>();
        checkCopiesAreDeep<ImageProcessDouble>();
    }

    void writesOutsideAreIgnored()
    {
        ImageProcess buffer(24, 3, 3, 0x111111);
        // In a 3 x 3 buffer an unchecked (3, 0) would land on (0, 1), while (0, 3) would give
        // index 9, just past the plane. The last point is far enough out to catch a check that
        // only tolerates near misses.
        for (const QPoint& p : {QPoint(-1, 0), QPoint(3, 0), QPoint(0, -1), QPoint(0, 3), QPoint(-100000, 2)})
            buffer.setPixel(p.x(), p.y(), 0xABCDEF);
        const unsigned char* red = buffer.plane(Plane::Red);
        QVERIFY(std::all_of(red, red + 9, [](unsigned char v) { return v == 0x11; }));
        QVERIFY(!buffer.contains(3, 0));
        QVERIFY(!buffer.contains(0, -1));
        QVERIFY(buffer.contains(2, 2));
    }

    void brightnessLeavesAlpha()
    {
        ImageProcess buffer(samplePicture());
        // 35 is the 7 x 5 pixels of the sample. The values are copied out first, because the plane
        // pointer would show any change made by the call below.
        const std::vector<unsigned char> alpha(buffer.plane(Plane::Alpha),
                                               buffer.plane(Plane::Alpha) + 35);
        // More than the full range of 255, so every colour ends at 0. Pixel (3, 3) has alpha 195
        // and still reads 0: pixel() leaves alpha out.
        buffer.addBrightness(-300);
        QCOMPARE(buffer.pixel(3, 3), 0);
        QVERIFY(std::equal(alpha.begin(), alpha.end(), buffer.plane(Plane::Alpha)));
    }

    // Pictures of every format are read as their 32-bit colours, never as 4
    // bytes per pixel of whatever the format stores.
    void picturesOfEveryFormat_data()
    {
        QTest::addColumn<QImage>("image");
        const QImage sample = samplePicture();
        const QVector<QPair<const char*, QImage::Format>> formats = {
            {"palette", QImage::Format_Indexed8},  {"1-bit", QImage::Format_Mono},
            {"1-bit LSB", QImage::Format_MonoLSB}, {"24-bit", QImage::Format_RGB888},
            {"16-bit", QImage::Format_RGB16},      {"grey", QImage::Format_Grayscale8},
            {"RGBA bytes", QImage::Format_RGBA8888}, {"RGB32", QImage::Format_RGB32},
            {"ARGB32", QImage::Format_ARGB32},     {"premultiplied", QImage::Format_ARGB32_Premultiplied},
        };
        for (const auto& f : formats)
            QTest::newRow(f.first) << sample.convertToFormat(f.second);
        // An empty picture has no valid format, so expectedWords() takes its default branch and
        // returns an empty picture again. The buffer must come out as 0 x 0.
        QTest::newRow("null") << QImage();
    }

    void picturesOfEveryFormat()
    {
        QFETCH(QImage, image);
        comparePlanes(ImageProcess(image), expectedWords(image));
        comparePlanes(ImageProcessDouble(image), expectedWords(image));
    }

    void picturesFromFiles_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QImage>("image");
        const QImage sample = samplePicture();
        QTest::newRow("palette png") << "png" << sample.convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("1-bit png") << "png" << sample.convertToFormat(QImage::Format_Mono);
        QTest::newRow("24-bit bmp") << "bmp" << sample.convertToFormat(QImage::Format_RGB888);
        QTest::newRow("palette bmp") << "bmp" << sample.convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("pbm") << "pbm" << sample.convertToFormat(QImage::Format_Mono);
        QTest::newRow("pgm") << "pgm" << sample.convertToFormat(QImage::Format_Grayscale8);
        QTest::newRow("argb png") << "png" << sample;
    }

    void picturesFromFiles()
    {
        QFETCH(QString, format);
        QFETCH(QImage, image);
        QTemporaryDir dir;
        // The wrong extension on purpose: the format comes from the contents.
        const QString path = dir.filePath(QString::fromUtf8("Bild-\xC3\xA4\xE2\x99\xAA.img"));
        QVERIFY(image.save(path, qPrintable(format)));
        // The expected words come from the file read back, not from the picture that was saved,
        // because a file format may store it in another pixel format.
        const QImage stored(path, qPrintable(format));
        QVERIFY(!stored.isNull());
        comparePlanes(ImageProcess(path.toUtf8().constData()), expectedWords(stored));
    }

    void unreadableFilesGiveAnEmptyBuffer()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath("broken.png");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\nnot really");
        file.close();
        // One file starts with the PNG signature but holds no picture, the other does not exist.
        // Both must give a 0 x 0 buffer on which every call below is harmless.
        for (const QString& path : {broken, dir.filePath("missing.png")}) {
            ImageProcess buffer(path.toUtf8().constData());
            QCOMPARE(buffer.width(), 0u);
            QCOMPARE(buffer.height(), 0u);
            QCOMPARE(buffer.pixel(0, 0), 0);
            buffer.addBrightness(10);
            buffer.threshold(5);
            buffer.floodFill(0, 0, 1);
            QVERIFY(buffer.toImage().isNull());
        }
        // The cast selects the constructor that takes a path. A null path gives the same empty
        // buffer as an unreadable file.
        ImageProcess none(static_cast<const char*>(nullptr));
        QCOMPARE(none.width(), 0u);
    }

    void loadBgraReplacesThePlanes()
    {
        ImageProcess buffer(samplePicture());
        const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
        // The bytes come as blue, green, red, alpha, and the second argument counts pixels, not
        // bytes. So 1, 2, 3, 4 becomes colour 0x030201 with alpha 4.
        QVERIFY(buffer.loadBgra(bytes, 2));
        QCOMPARE(buffer.pixel(0, 0), 0x030201);
        QCOMPARE(buffer.pixel(1, 0), 0x070605);
        QCOMPARE(int(buffer.plane(Plane::Alpha)[1]), 8);
        // Entries past the bytes given start empty, not as the old picture.
        QCOMPARE(buffer.pixel(2, 0), 0);
        QCOMPARE(int(buffer.plane(Plane::Alpha)[2]), 0);

        // Two pixels offered to a buffer of one: the surplus is dropped and the call still
        // succeeds.
        ImageProcess one(24, 1, 1, 0);
        QVERIFY(one.loadBgra(bytes, 2));
        QCOMPARE(one.pixel(0, 0), 0x030201);
    }

    void releaseEmptiesTheBuffer()
    {
        ImageProcess buffer(8, 2, 2, 5);
        buffer.release();
        QVERIFY(!buffer.plane(Plane::Red));
        QCOMPARE(buffer.lutEntry(Plane::Red, 5), -1);
        QCOMPARE(buffer.pixel(1, 1), 0);
        buffer.setPixel(1, 1, 3);
        buffer.addBrightness(4);
        buffer.threshold(1);
        // release() drops the planes and tables but keeps the size: the picture still has a pixel
        // (1, 1), now opaque black. The writes above must find no plane and do nothing.
        QCOMPARE(buffer.toImage().pixel(1, 1), 0xFF000000u);
    }

    void copyPlanesNeedsTheSameSize()
    {
        ImageProcess target(24, 2, 2, 0);
        target.copyPlanes(ImageProcess(24, 2, 2, 0x0A0B0C));
        QCOMPARE(target.pixel(1, 1), 0x0A0B0C);
        // A source of another size is ignored as a whole. Nothing is cropped or resized, so the
        // colours from the first copy stay.
        target.copyPlanes(ImageProcess(24, 3, 3, 0x111111));
        QCOMPARE(target.pixel(1, 1), 0x0A0B0C);
    }

    void hooksReceiveTheParameters()
    {
        Hooked buffer;
        buffer.runPairHook();
        QCOMPARE(buffer.received, qMakePair(4, -9));
        ImageProcess plain(24, 1, 1, 0);
        // The hooks of a plain buffer do nothing, so its single pixel must still be 0 after all of
        // them.
        plain.runPairHook();
        plain.hookQuad(1, 2, 3, 4);
        plain.hookSingleA(1);
        plain.hookSingleB(2);
        plain.hookSextet(1, 2, 3, 4, 5, 6);
        QCOMPARE(plain.pixel(0, 0), 0);
    }

    void sharedValuesAreZero()
    {
        ImageProcess buffer(24, 1, 1, 0);
        QCOMPARE(buffer.sharedValueA(), 0);
        QCOMPARE(buffer.sharedValueB(), 0);
        QCOMPARE(buffer.sharedFlag(), false);
    }

    // The buffer reads 0 outside its area: a fill of a 0-coloured region
    // that touches the border has to stop there.
    void fillOfColourZeroStopsAtTheBorder_data()
    {
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<int>("wall");
        QTest::addColumn<int>("colour");
        QTest::newRow("24-bit") << 24 << 0x0000FF << 0xFF0000;
        QTest::newRow("8-bit") << 8 << 3 << 9;
        QTest::newRow("1-bit") << 1 << 1 << 1;
    }

    void fillOfColourZeroStopsAtTheBorder()
    {
        QFETCH(int, bitsPerPixel);
        QFETCH(int, wall);
        QFETCH(int, colour);
        ImageProcess buffer(char(bitsPerPixel), 6, 4, 0);
        // The arguments are first row, end row, column and colour, and the end row is not drawn.
        // The line closes column 3 from top to bottom, so columns 4 and 5 must keep 0.
        buffer.drawVerticalLine(0, 4, 3, wall);
        buffer.floodFill(1, 2, colour);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x)
                QCOMPARE(buffer.pixel(x, y), x < 3 ? colour : x == 3 ? wall : 0);
        }
    }

    void fillWithTheSameColourReturns()
    {
        ImageProcess buffer(24, 5, 5, 0x123456);
        // When the fill colour equals the region's, a filled pixel still looks open. A fill that
        // recognises its own work by colour would never finish, so this case must return at once.
        buffer.floodFill(2, 2, 0x123456);
        QCOMPARE(buffer.pixel(4, 4), 0x123456);
    }

    // A picture-sized region, whole and as a serpentine of one-pixel
    // corridors (millions of spans in one chain): the fill runs without
    // nesting a call per span.
    void fillOfAScreenSizedRegion()
    {
        const int w = 3840;
        const int h = 2160;
        {
            ImageProcess buffer(24, w, h, 0);
            buffer.floodFill(w / 2, h / 2, 0x00FF00);
            for (auto p : {Plane::Red, Plane::Green, Plane::Blue}) {
                const unsigned char expected = p == Plane::Green ? 0xFF : 0;
                const unsigned char* plane = buffer.plane(p);
                QVERIFY(std::all_of(plane, plane + std::size_t(w) * h,
                                    [expected](unsigned char v) { return v == expected; }));
            }
        }
        ImageProcess buffer(8, w, h, 0);
        for (int x = 1; x < w; x += 2) {
            // Walls stand in the odd columns and leave one open pixel, by turns at the bottom and
            // at the top: x = 1 is open at the bottom, x = 3 at the top. The only way through runs
            // down one corridor and up the next.
            const bool gapAtBottom = (x / 2) % 2 == 0;
            buffer.drawVerticalLine(gapAtBottom ? 0 : 1, gapAtBottom ? h - 1 : h, x, 1);
        }
        buffer.floodFill(0, 0, 2);
        const unsigned char* plane = buffer.plane(Plane::Red);
        const auto filled = std::count(plane, plane + std::size_t(w) * h, 2);
        // The open pixels are the w / 2 even columns of full height plus one gap in each of the w
        // / 2 walls: 1920 * 2160 + 1920 = 4149120. Any other count means a corridor was missed or
        // a wall overwritten.
        QCOMPARE(qint64(filled), qint64(w / 2) * h + w / 2);
        // The last column, 3839, is a wall with its gap at the top. It is the far end of the path,
        // so the fill must have come through every corridor to reach it.
        QCOMPARE(buffer.pixel(w - 1, 0), 2);
        QCOMPARE(buffer.pixel(w - 1, 1), 1);
    }

    // Fills read and write whole rows of the planes; the region must still be
    // exactly the 4-connected one, whichever planes tell open from wall.
    void fillMatchesTheConnectedRegion_data()
    {
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("wall");
        QTest::addColumn<int>("fill");
        QTest::newRow("24-bit, open 0") << 24 << 0 << 0x0000FF << 0xFF00FF;
        // In this row and the next two, wall and open differ by 1 in a single channel. A fill that
        // compares fewer than all three planes would run through the walls.
        QTest::newRow("24-bit, walls differ in blue") << 24 << 0x123456 << 0x123457 << 0x000001;
        QTest::newRow("24-bit, walls differ in green") << 24 << 0x123456 << 0x124456 << 0x654321;
        QTest::newRow("24-bit, walls differ in red") << 24 << 0x123456 << 0x133456 << 0;
        QTest::newRow("8-bit") << 8 << 0 << 5 << 9;
        // Fill and wall are the same value at this depth, so the check relies on the cut-off open
        // pixels, which must stay 0.
        QTest::newRow("1-bit") << 1 << 0 << 1 << 1;
        QTest::newRow("1-bit, open set") << 1 << 1 << 0 << 0;
    }

    void fillMatchesTheConnectedRegion()
    {
        QFETCH(int, bitsPerPixel);
        QFETCH(int, open);
        QFETCH(int, wall);
        QFETCH(int, fill);
        // The fixed seed gives the same grids on every run and for each data row, so a failure can
        // be repeated. Adding, removing or reordering draws below changes all grids that follow.
        QRandomGenerator random(99);
        for (int round = 0; round < 24; ++round) {
            // Odd sizes, sparse and dense walls: long runs and short ones.
            const int w = 3 + random.bounded(70);
            const int h = 1 + random.bounded(40);
            QStringList grid = randomGrid(random, w, h, round % 2 ? 10 : 42);
            const QPoint seed(random.bounded(w), random.bounded(h));
            // The random grid may have a wall here, and the fill has to start on an open cell.
            grid[seed.y()][seed.x()] = '.';
            checkFillOfGrid<ImageProcess>(grid, seed, bitsPerPixel, open, wall, fill);
            checkFillOfGrid<ImageProcessFloat>(grid, seed, bitsPerPixel, open, wall, fill);
            // A failure in the helper ends only the helper. Without this check the remaining
            // rounds would go on and report more failures.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Shapes reaching past the buffer set exactly the part of them inside.
    void drawingIsClippedToTheBuffer_data()
    {
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<int>("colour");
        QTest::newRow("24-bit") << 24 << 0xABCDEF;
        QTest::newRow("8-bit") << 8 << 200;
        QTest::newRow("1-bit") << 1 << 1;
    }

    void drawingIsClippedToTheBuffer()
    {
        QFETCH(int, bitsPerPixel);
        QFETCH(int, colour);
        const int w = 21;
        const int h = 13;
        // Each shape is a function on the common drawing interface, so the very same call can be
        // played on the recording canvas and on the buffer. Except for the long horizontal line
        // and the shapes centred near an edge, they start outside and cross into the 21 x 13 area.
        const QVector<std::function<void(MGraphX::GraphX&)>> shapes = {
            [&](MGraphX::GraphX& g) { g.drawLine(-5, -3, 30, 20, colour); },
            [&](MGraphX::GraphX& g) { g.drawRect(-2, 3, 30, 5, colour); },
            [&](MGraphX::GraphX& g) { g.fillRect(15, -4, 10, 8, colour); },
            [&](MGraphX::GraphX& g) { g.drawHorizontalLine(-100, 100, 12, colour); },
            [&](MGraphX::GraphX& g) { g.fillCircle(0, 12, 6, colour); },
            [&](MGraphX::GraphX& g) { g.fillEllipse(20, 6, 9, 4, colour); },
            [&](MGraphX::GraphX& g) { g.drawEllipse(10, 6, 14, 9, colour); },
        };
        for (const auto& shape : shapes) {
            // The canvas records points outside the area too, so the expected result is clipped
            // here in the test and not by the code under test.
            RecordingCanvas expected;
            shape(expected);
            ImageProcess buffer(char(bitsPerPixel), w, h, 0);
            shape(buffer);
            Pixels inside;
            for (const QPoint& p : expected.pixels()) {
                if (p.x() >= 0 && p.x() < w && p.y() >= 0 && p.y() < h)
                    inside << p;
            }
            Pixels drawn;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (buffer.pixel(x, y) == colour)
                        drawn << QPoint(x, y);
                    else
                        QCOMPARE(buffer.pixel(x, y), 0);
                }
            }
            // A shape that misses the area altogether would leave both lists empty and pass
            // without testing anything.
            QVERIFY(!inside.isEmpty());
            // The drawn pixels are collected row by row, while the recorded ones come in drawing
            // order, so they are sorted before the lists are compared.
            QCOMPARE(drawn, sorted(inside));
        }
    }

    void ellipseWithHalfAxesZero()
    {
        ImageProcess buffer(24, 5, 5, 0);
        // With both half-axes 0 the filled ellipse sets nothing, while the outline sets its
        // centre. The fill has to be checked first, because the outline then colours the same
        // pixel.
        buffer.fillEllipse(2, 2, 0, 0, 0xFFFFFF);
        QCOMPARE(buffer.pixel(2, 2), 0);
        buffer.drawEllipse(2, 2, 0, 0, 0xFFFFFF);
        int set = 0;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x)
                set += buffer.pixel(x, y) != 0;
        }
        QCOMPARE(set, 1);
        QCOMPARE(buffer.pixel(2, 2), 0xFFFFFF);
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so its generated
// meta-object code has to be included here, after the class.
QTEST_MAIN(tst_ImageProcess)
#include "tst_ImageProcess.moc"
