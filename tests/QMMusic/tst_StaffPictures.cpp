#include "AppTestMain.h"

#include <QImage>

#include <cmath>

// The staff's clefs and note head as the build draws them: transparent
// around the drawing, large enough for a tall staff at twice the pixel
// density, and placed on their squares so that the clefs mark their lines.
class tst_StaffPictures : public QObject
{
    Q_OBJECT
private slots:
    void picturesAreLargeAndTransparent_data();
    void picturesAreLargeAndTransparent();
    void headFillsItsRectangle();
    void trebleClefWindsRoundTheGLine();
    void bassClefMarksTheFLine();
};

namespace {

QImage load(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

bool ink(const QImage& image, int x, int y)
{
    return image.valid(x, y) && qAlpha(image.pixel(x, y)) > 128;
}

// Rows (or columns) of ink along a line, as [first, last] runs.
QVector<QPair<int, int>> runs(const QImage& image, int fixed, bool alongColumn)
{
    QVector<QPair<int, int>> result;
    const int length = alongColumn ? image.height() : image.width();
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool on = i < length && (alongColumn ? ink(image, fixed, i) : ink(image, i, fixed));
        if (on && start < 0)
            start = i;
        if (!on && start >= 0) {
            result.append({start, i - 1});
            start = -1;
        }
    }
    return result;
}

QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

void tst_StaffPictures::picturesAreLargeAndTransparent_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("least");
    // A grand staff 1200 pixels high at twice the density: clef squares of
    // eight and four spacings, a head one spacing high and 11/6 as wide.
    const double d = 2.0 * 1200.0 / 27.0;
    QTest::newRow("treble clef") << ":/violinkey.png" << QSize(int(8 * d), int(8 * d));
    QTest::newRow("bass clef") << ":/basskey.png" << QSize(int(4 * d), int(4 * d));
    QTest::newRow("note head") << ":/note.png" << QSize(int(d * 11 / 6), int(d));
}

void tst_StaffPictures::picturesAreLargeAndTransparent()
{
    QFETCH(QString, path);
    QFETCH(QSize, least);
    const QImage image = load(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QVERIFY(image.hasAlphaChannel());
    QVERIFY(image.width() >= least.width() && image.height() >= least.height());
    for (const QPoint& corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                 QPoint(image.width() - 1, image.height() - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    // The drawing itself is black and opaque, so it reads on any page.
    int opaque = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 255) {
                ++opaque;
                QVERIFY(qGray(p) < 40);
            }
        }
    QVERIFY(opaque > 100);
}

void tst_StaffPictures::headFillsItsRectangle()
{
    const QImage head = load(":/note.png");
    // The rectangle the staff draws it into: 2.2 by 1.2 spacings over d.
    QCOMPARE(head.width() * 6, head.height() * 11);
    const QRect bounds = inkBounds(head);
    QVERIFY(bounds.width() >= head.width() - 4);
    QVERIFY(bounds.height() >= head.height() - 4);
    QCOMPARE(qAlpha(head.pixel(head.width() / 2, head.height() / 2)), 255);
    // An oval, filled: solid along both middle lines, clear in the corners.
    QCOMPARE(runs(head, head.height() / 2, false).size(), 1);
    QCOMPARE(runs(head, head.width() / 2, true).size(), 1);
    QVERIFY(!ink(head, head.width() / 8, head.height() / 8));
    QVERIFY(!ink(head, head.width() * 7 / 8, head.height() * 7 / 8));
}

void tst_StaffPictures::trebleClefWindsRoundTheGLine()
{
    // The square spans eight spacings, the staff's lines lie at 2/8 to 6/8,
    // and the bowl of the curl is widest on the G line, 5/8 down.
    const QImage clef = load(":/violinkey.png");
    const int spacing = clef.height() / 8;
    int widest = 0, widestRow = -1;
    for (int y = clef.height() / 2; y < clef.height(); ++y) {
        const QVector<QPair<int, int>> row = runs(clef, y, false);
        if (!row.isEmpty() && row.last().second - row.first().first > widest) {
            widest = row.last().second - row.first().first;
            widestRow = y;
        }
    }
    QVERIFY2(std::abs(widestRow - 5 * spacing) <= spacing / 3, qPrintable(QString::number(widestRow)));
    // Across the G line: the bowl's sides, the curl inside it, and the stem.
    QVERIFY(runs(clef, 5 * spacing, false).size() >= 3);
    // The clef reaches past the staff both ways and stays inside its square.
    const QRect bounds = inkBounds(clef);
    QVERIFY(bounds.top() < 2 * spacing - spacing / 2 && bounds.top() > 0);
    QVERIFY(bounds.bottom() > 6 * spacing + spacing / 2 && bounds.bottom() < clef.height() - 1);
}

void tst_StaffPictures::bassClefMarksTheFLine()
{
    // The square spans the bass staff's four spacings; the F line lies a
    // quarter of the way down.
    const QImage clef = load(":/basskey.png");
    const int fLine = clef.height() / 4;
    const int spacing = clef.height() / 4;
    const QRect bounds = inkBounds(clef);

    // The dots, the rightmost ink: one each side of the line, equally far.
    const QVector<QPair<int, int>> dots = runs(clef, bounds.right() - spacing / 8, true);
    QCOMPARE(dots.size(), 2);
    QVERIFY(dots.at(0).second < fLine && dots.at(1).first > fLine);
    const double above = fLine - (dots.at(0).first + dots.at(0).second) / 2.0;
    const double below = (dots.at(1).first + dots.at(1).second) / 2.0 - fLine;
    QVERIFY(std::fabs(above - below) <= 2.0);
    QVERIFY(above > spacing / 4 && above < spacing * 3 / 4);

    // The head, the first ink along the line, is a disc centred on it: its
    // lower edge lies half its width below the line.
    const QVector<QPair<int, int>> along = runs(clef, fLine, false);
    // The head and the curve's right side; the line passes between the dots.
    QCOMPARE(along.size(), 2);
    const int middle = (along.first().first + along.first().second) / 2;
    QVERIFY(along.first().second - along.first().first > spacing / 3);
    const int radius = (along.first().second - along.first().first) / 2;
    bool centred = false;
    for (const QPair<int, int>& run : runs(clef, middle, true))
        if (run.first <= fLine && run.second >= fLine)
            centred = std::abs(run.second - fLine - radius) <= spacing / 16;
    QVERIFY(centred);
    // The curve spans the staff without leaving its square.
    QVERIFY(bounds.top() > 0 && bounds.top() < spacing / 4);
    QVERIFY(bounds.bottom() > 2 * spacing && bounds.bottom() < clef.height() - 1);
}

STRUMVALE_APP_TEST_MAIN(tst_StaffPictures)

#include "tst_StaffPictures.moc"
