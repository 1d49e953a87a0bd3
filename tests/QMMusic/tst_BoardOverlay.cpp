#include "AppTestMain.h"
#include "BoardTestKit.h"

#include <QMMusic/BoardOverlay.h>

#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

using QMMusic::BoardOverlay;

// Overlay files keep only their marked part and its place on the board: what
// comes back from such a file, and what is drawn of it, must be what the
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

// The whole overlay drawn the way the boards drew it before their files held
// parts: scaled to rect's size times dpr keeping proportions, then stretched.
QImage drawnWhole(const QImage& whole, const QSize& widget, qreal dpr)
{
    QImage canvas(widget, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPixmap pixmap = QPixmap::fromImage(whole);
    const QSize size(int(widget.width() * dpr), int(widget.height() * dpr));
    painter.drawPixmap(QRect(QPoint(), widget), pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return canvas;
}

QImage drawnPart(const BoardOverlay& overlay, const QSize& widget, qreal dpr)
{
    QImage canvas(widget, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    overlay.draw(painter, QRect(QPoint(), widget), dpr);
    return canvas;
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
    QTest::addColumn<int>("largestPart");  // in pixels; 0 for no bound
    // A mark of 21 pixels, two of margin each side, edges on even pixels.
    QTest::newRow("one mark") << QVector<QPoint>{{371, 229}} << 26 * 26;
    QTest::newRow("at both ends of the neck") << QVector<QPoint>{{209, 261}, {1575, 297}} << 0;
    QTest::newRow("cut by the top left corner") << QVector<QPoint>{{3, 4}} << 18 * 18;
    QTest::newRow("cut by the bottom right corner") << QVector<QPoint>{{1598, 386}} << 16 * 16;
    QTest::newRow("no marks") << QVector<QPoint>{} << 4;
}

void tst_BoardOverlay::wholeComesBackFromThePart()
{
    QFETCH(QVector<QPoint>, marks);
    QFETCH(int, largestPart);
    const QImage whole = overlayWithMarks(marks);
    const QString path = save(BoardOverlay::trimmed(whole), "overlay@2x.png");

    const BoardOverlay overlay(path);
    QVERIFY(!overlay.isNull());
    QCOMPARE(overlay.boardSize(), whole.size());
    QCOMPARE(overlay.place().x() % 2, 0);
    QCOMPARE(overlay.place().y() % 2, 0);
    if (largestPart > 0)
        QVERIFY2(overlay.part().width() * overlay.part().height() <= largestPart,
                 qPrintable(QString("%1 x %2").arg(overlay.part().width()).arg(overlay.part().height())));
    // Every pixel, the nearly transparent rims included, exactly as it was.
    QCOMPARE(BoardTestKit::overlayImage(path), whole);
}

void tst_BoardOverlay::drawsAsTheWholeOverlayWould_data()
{
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("tolerance");
    // Where the part's edges land on whole pixels the two agree but for
    // rounding; elsewhere the part is scaled on its own grid.
    QTest::newRow("one to one") << QSize(1600, 388) << 1.0 << 1;
    QTest::newRow("halved, the usual board") << QSize(800, 194) << 1.0 << 1;
    QTest::newRow("the usual board on a screen of ratio 2") << QSize(800, 194) << 2.0 << 1;
    QTest::newRow("an odd width") << QSize(1001, 243) << 1.0 << 6;
    QTest::newRow("wider than the picture's proportions") << QSize(1200, 194) << 1.0 << 6;
}

void tst_BoardOverlay::drawsAsTheWholeOverlayWould()
{
    QFETCH(QSize, widget);
    QFETCH(qreal, dpr);
    QFETCH(int, tolerance);
    const QImage whole = overlayWithMarks({{371, 229}, {1165, 198}, {1591, 381}});
    const BoardOverlay overlay(save(BoardOverlay::trimmed(whole), "overlay@2x.png"));
    const QImage expected = drawnWhole(whole, widget, dpr);
    const QImage drawn = drawnPart(overlay, widget, dpr);
    QVERIFY(expected != QImage(widget, expected.format()));
    const int difference = largestDifference(expected, drawn);
    QVERIFY2(difference <= tolerance, qPrintable(QString("a channel differs by %1").arg(difference)));
}

void tst_BoardOverlay::aPlaceThatDoesNotFitMakesAWholeOverlay_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("none") << QString();
    QTest::newRow("too few numbers") << "4,6";
    QTest::newRow("not numbers") << "a,b,c,d";
    QTest::newRow("left of the board") << "-2,0,1600,388";
    QTest::newRow("past the board's edge") << "1590,0,1600,388";
    QTest::newRow("a board without area") << "0,0,0,0";
    QTest::newRow("beyond any board") << "0,0,99999999999,388";
}

void tst_BoardOverlay::aPlaceThatDoesNotFitMakesAWholeOverlay()
{
    QFETCH(QString, place);
    QImage part = overlayWithMarks({{20, 20}}).copy(0, 0, 40, 40);
    if (!place.isNull())
        part.setText(BoardOverlay::PlaceKey, place);
    const BoardOverlay overlay(save(part, "part@2x.png"));
    QCOMPARE(overlay.place(), QPoint(0, 0));
    QCOMPARE(overlay.boardSize(), QSize(40, 40));
}

void tst_BoardOverlay::aMissingFileIsNothing()
{
    for (const QString& path : {QString(), m_dir->filePath("absent@2x.png")}) {
        const BoardOverlay overlay(path);
        QVERIFY(overlay.isNull());
        QImage canvas(80, 20, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        overlay.draw(painter, canvas.rect(), 1.0);
        painter.end();
        QImage untouched(canvas.size(), canvas.format());
        untouched.fill(Qt::transparent);
        QCOMPARE(canvas, untouched);
    }
}

void tst_BoardOverlay::theHintReplacesThePartInItsPlace()
{
    const BoardOverlay overlay(save(BoardOverlay::trimmed(overlayWithMarks({{371, 229}})), "overlay@2x.png"));
    QPixmap blank(overlay.part().size());
    blank.fill(Qt::transparent);
    const BoardOverlay hint = overlay.withPart(blank);
    QCOMPARE(hint.place(), overlay.place());
    QCOMPARE(hint.boardSize(), overlay.boardSize());
    QVERIFY(drawnPart(hint, QSize(800, 194), 1.0) != drawnPart(overlay, QSize(800, 194), 1.0));
    QCOMPARE(drawnPart(hint, QSize(800, 194), 1.0), drawnWhole(QImage(), QSize(800, 194), 1.0));
    // A picture that is not the part's cannot be placed.
    QVERIFY(overlay.withPart(QPixmap(overlay.part().size() + QSize(2, 0))).isNull());
    QVERIFY(overlay.withPart(QPixmap()).isNull());
    QVERIFY(BoardOverlay().withPart(blank).isNull());
}

// The point of keeping parts: a board's first press of a note reads only a
// small picture. Marks of one note may lie far apart on a neck, so a single
// file can be large; taken together they are a small share of whole ones.
void tst_BoardOverlay::theBoardsFilesHoldTheirMarksOnly()
{
    qint64 area = 0;
    const QStringList files = BoardTestKit::overlayFiles();
    QVERIFY(files.size() > 300);
    for (const QString& path : files) {
        const BoardOverlay overlay(path);
        QVERIFY2(!overlay.isNull(), qPrintable(path));
        QCOMPARE(overlay.boardSize(), QSize(kWidth, kHeight));
        QVERIFY2(overlay.part().width() < kWidth || overlay.part().height() < kHeight, qPrintable(path));
        area += overlay.part().width() * overlay.part().height();
    }
    const double share = double(area) / (double(files.size()) * kWidth * kHeight);
    QVERIFY2(share < 0.2, qPrintable(QString::number(share)));
}

STRUMVALE_APP_TEST_MAIN(tst_BoardOverlay)

#include "tst_BoardOverlay.moc"
