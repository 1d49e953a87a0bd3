#include "AppTestMain.h"
#include "BoardTestKit.h"

#include <QMMusic/BoardOverlay.h>

#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

using QMMusic::BoardOverlay;

// Overlay files keep only their marked pieces and their places on the board:
// what comes back from such a file, and what is drawn of it, must be what the
// whole overlay was and how it was drawn.
class tst_BoardOverlay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void wholeComesBackFromThePart_data();
    void wholeComesBackFromThePart();
    void drawsAsTheWholeOverlayWould_data();
    void drawsAsTheWholeOverlayWould();
    void aPlaceThatDoesNotFitMakesAWholeOverlay_data();
    void aPlaceThatDoesNotFitMakesAWholeOverlay();
    void aMissingFileIsNothing();
    void theHintReplacesThePartInItsPlace();
    void theBoardsFilesHoldTheirMarksOnly();

private:
    QString save(const QImage& image, const QString& name);
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 388;

// A whole overlay with round, soft-edged marks (their rims nearly
// transparent, as the generator draws them) centred at the given points.
QImage overlayWithMarks(const QVector<QPoint>& centres)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(0);
    for (const QPoint& c : centres) {
        for (int y = c.y() - 11; y <= c.y() + 11; ++y) {
            for (int x = c.x() - 11; x <= c.x() + 11; ++x) {
                const double d = std::hypot(x - c.x(), y - c.y());
                if (!image.valid(x, y) || d > 10.5)
                    continue;
                const int alpha = qBound(1, int(255 * (10.5 - d) / 3), 255);
                image.setPixel(x, y, qRgba(232, 96 + x % 40, 24 + y % 30, alpha));
            }
        }
    }
    return image;
}

QImage transparent(const QSize& size)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

// What draw paints on a transparent canvas of the widget's size, smoothly.
template <typename Draw>
QImage painted(const QSize& widget, Draw&& draw)
{
    QImage canvas = transparent(widget);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    draw(painter, QRect(QPoint(), widget));
    painter.end();
    return canvas;
}

// The whole overlay drawn the way the boards drew it before their files held
// pieces: scaled to rect's size times dpr keeping proportions, then stretched.
QImage drawnWhole(const QImage& whole, const QSize& widget, qreal dpr)
{
    return painted(widget, [&](QPainter& painter, const QRect& rect) {
        const QSize size(int(widget.width() * dpr), int(widget.height() * dpr));
        painter.drawPixmap(rect, QPixmap::fromImage(whole).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
}

QImage drawnPart(const BoardOverlay& overlay, const QSize& widget, qreal dpr)
{
    return painted(widget, [&](QPainter& painter, const QRect& rect) { overlay.draw(painter, rect, dpr); });
}

int piecePixels(const BoardOverlay& overlay)
{
    int pixels = 0;
    for (const BoardOverlay::Piece& piece : overlay.pieces())
        pixels += piece.source.width() * piece.source.height();
    return pixels;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = qMax(worst, qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                                     qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q)))));
        }
    return worst;
}

} // namespace

void tst_BoardOverlay::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString tst_BoardOverlay::save(const QImage& image, const QString& name)
{
    const QString path = m_dir->filePath(name);
    QImageWriter writer(path, "png");
    if (!writer.write(image))
        qWarning("cannot write %s: %s", qPrintable(path), qPrintable(writer.errorString()));
    return path;
}

void tst_BoardOverlay::wholeComesBackFromThePart_data()
{
    QTest::addColumn<QVector<QPoint>>("marks");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("largestFile");  // pixels the pieces hold together
    // A mark of 21 pixels, two of margin each side, edges on even pixels.
    QTest::newRow("one mark") << QVector<QPoint>{{371, 229}} << 1 << 26 * 26;
    QTest::newRow("at both ends of the neck") << QVector<QPoint>{{209, 261}, {1575, 297}} << 2 << 2 * 26 * 26;
    QTest::newRow("marks that touch share a piece") << QVector<QPoint>{{400, 100}, {420, 100}} << 1 << 46 * 26;
    QTest::newRow("pieces that would overlap are one")
        << QVector<QPoint>{{400, 100}, {424, 124}} << 1 << 50 * 50;
    QTest::newRow("cut by the top left corner") << QVector<QPoint>{{3, 4}} << 1 << 18 * 18;
    QTest::newRow("cut by the bottom right corner") << QVector<QPoint>{{1598, 386}} << 1 << 14 * 14;
    QTest::newRow("no marks") << QVector<QPoint>{} << 1 << 4;
}

void tst_BoardOverlay::wholeComesBackFromThePart()
{
    QFETCH(QVector<QPoint>, marks);
    QFETCH(int, pieces);
    QFETCH(int, largestFile);
    const QImage whole = overlayWithMarks(marks);
    const QString path = save(BoardOverlay::packed(whole), "overlay@2x.png");

    const BoardOverlay overlay(path);
    QVERIFY(!overlay.isNull());
    QCOMPARE(overlay.boardSize(), whole.size());
    QCOMPARE(overlay.pieces().size(), pieces);
    for (const BoardOverlay::Piece& piece : overlay.pieces()) {
        QCOMPARE(piece.place.x() % 2, 0);
        QCOMPARE(piece.place.y() % 2, 0);
    }
    QVERIFY2(piecePixels(overlay) <= largestFile, qPrintable(QString::number(piecePixels(overlay))));
    // Every pixel, the nearly transparent rims included, exactly as it was.
    QCOMPARE(BoardTestKit::overlayImage(path), whole);
    // The hint's picture: the marks between the first and the last.
    const QImage span = overlay.spanPicture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage expected = whole.copy(overlay.span()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    expected.setDevicePixelRatio(span.devicePixelRatio());
    QCOMPARE(span, expected);
}

void tst_BoardOverlay::drawsAsTheWholeOverlayWould_data()
{
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("tolerance");
    // Where the pieces' edges land on whole pixels the two agree but for
    // rounding; elsewhere each piece is scaled on its own grid, and a rim
    // may shift by part of a pixel (a misplaced piece differs by far more).
    QTest::newRow("one to one") << QSize(1600, 388) << 1.0 << 1;
    QTest::newRow("halved, the usual board") << QSize(800, 194) << 1.0 << 1;
    QTest::newRow("the usual board on a screen of ratio 2") << QSize(800, 194) << 2.0 << 1;
    QTest::newRow("an odd width") << QSize(1001, 243) << 1.0 << 24;
    QTest::newRow("wider than the picture's proportions") << QSize(1200, 194) << 1.0 << 24;
}

void tst_BoardOverlay::drawsAsTheWholeOverlayWould()
{
    QFETCH(QSize, widget);
    QFETCH(qreal, dpr);
    QFETCH(int, tolerance);
    const QImage whole = overlayWithMarks({{371, 229}, {1165, 198}, {1591, 381}});
    const BoardOverlay overlay(save(BoardOverlay::packed(whole), "overlay@2x.png"));
    const QImage expected = drawnWhole(whole, widget, dpr);
    const QImage drawn = drawnPart(overlay, widget, dpr);
    QVERIFY(expected != transparent(widget));
    const int difference = largestDifference(expected, drawn);
    QVERIFY2(difference <= tolerance, qPrintable(QString("a channel differs by %1").arg(difference)));
}

void tst_BoardOverlay::aPlaceThatDoesNotFitMakesAWholeOverlay_data()
{
    // The file's picture is 40 x 40.
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("fits");
    QTest::newRow("two pieces that fit") << "1600,388;100,50,20,40;300,60,20,20" << true;
    QTest::newRow("none") << QString() << false;
    QTest::newRow("a board and no pieces") << "1600,388" << false;
    QTest::newRow("too few numbers") << "1600,388;4,6" << false;
    QTest::newRow("not numbers") << "a,b;c,d,e,f" << false;
    QTest::newRow("left of the board") << "1600,388;-2,0,40,40" << false;
    QTest::newRow("past the board's edge") << "1600,388;1590,0,40,40" << false;
    QTest::newRow("a board without area") << "0,0;0,0,40,40" << false;
    QTest::newRow("beyond any board") << "99999999999,388;0,0,40,40" << false;
    QTest::newRow("a piece without area") << "1600,388;0,0,0,40" << false;
    QTest::newRow("wider than the file") << "1600,388;0,0,42,40" << false;
    QTest::newRow("more pieces than the file holds") << "1600,388;0,0,40,40;100,0,2,2" << false;
}

void tst_BoardOverlay::aPlaceThatDoesNotFitMakesAWholeOverlay()
{
    QFETCH(QString, place);
    QFETCH(bool, fits);
    QImage file = overlayWithMarks({{20, 20}}).copy(0, 0, 40, 40);
    if (!place.isNull())
        file.setText(BoardOverlay::PlaceKey, place);
    const BoardOverlay overlay(save(file, "pieces@2x.png"));
    if (fits) {
        QCOMPARE(overlay.boardSize(), QSize(1600, 388));
        QCOMPARE(overlay.pieces().size(), 2);
        QCOMPARE(overlay.pieces().at(1).source, QRect(20, 0, 20, 20));
        QCOMPARE(overlay.pieces().at(1).place, QPoint(300, 60));
        QCOMPARE(overlay.span(), QRect(100, 50, 220, 40));
        return;
    }
    QCOMPARE(overlay.boardSize(), QSize(40, 40));
    QCOMPARE(overlay.pieces().size(), 1);
    QCOMPARE(overlay.pieces().first().source, QRect(0, 0, 40, 40));
    QCOMPARE(overlay.pieces().first().place, QPoint(0, 0));
}

void tst_BoardOverlay::aMissingFileIsNothing()
{
    for (const QString& path : {QString(), m_dir->filePath("absent@2x.png")}) {
        const BoardOverlay overlay(path);
        QVERIFY(overlay.isNull());
        QCOMPARE(drawnPart(overlay, QSize(80, 20), 1.0), transparent(QSize(80, 20)));
    }
}

void tst_BoardOverlay::theHintReplacesThePartInItsPlace()
{
    const BoardOverlay overlay(
        save(BoardOverlay::packed(overlayWithMarks({{371, 229}, {1165, 198}})), "overlay@2x.png"));
    QPixmap blank(overlay.span().size());
    blank.fill(Qt::transparent);
    const BoardOverlay hint = overlay.withSpanPicture(blank);
    QCOMPARE(hint.span(), overlay.span());
    QCOMPARE(hint.boardSize(), overlay.boardSize());
    QVERIFY(drawnPart(hint, QSize(800, 194), 1.0) != drawnPart(overlay, QSize(800, 194), 1.0));
    QCOMPARE(drawnPart(hint, QSize(800, 194), 1.0), transparent(QSize(800, 194)));
    // The span itself drawn in its place is the overlay.
    QCOMPARE(drawnPart(overlay.withSpanPicture(overlay.spanPicture()), QSize(800, 194), 1.0),
             drawnPart(overlay, QSize(800, 194), 1.0));
    // A picture that is not the span's cannot be placed.
    QVERIFY(overlay.withSpanPicture(QPixmap(overlay.span().size() + QSize(2, 0))).isNull());
    QVERIFY(overlay.withSpanPicture(QPixmap()).isNull());
    QVERIFY(BoardOverlay().withSpanPicture(blank).isNull());
}

// The point of keeping pieces: a board's first press of a note reads only a
// small picture, even for a note whose marks lie far apart on the neck.
void tst_BoardOverlay::theBoardsFilesHoldTheirMarksOnly()
{
    qint64 area = 0;
    const QStringList files = BoardTestKit::overlayFiles();
    QVERIFY(files.size() > 300);
    for (const QString& path : files) {
        const BoardOverlay overlay(path);
        QVERIFY2(!overlay.isNull(), qPrintable(path));
        QCOMPARE(overlay.boardSize(), QSize(kWidth, kHeight));
        QVERIFY2(piecePixels(overlay) < kWidth * kHeight / 4, qPrintable(path));
        area += piecePixels(overlay);
    }
    const double share = double(area) / (double(files.size()) * kWidth * kHeight);
    QVERIFY2(share < 0.05, qPrintable(QString::number(share)));
}

STRUMVALE_APP_TEST_MAIN(tst_BoardOverlay)

#include "tst_BoardOverlay.moc"
