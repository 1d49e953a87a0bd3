#include "AppTestMain.h"

#include <QMMusic/NotesLernBar.h>

#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <limits>

using QMMusic::NotesLernBar;

namespace {

// What a column of the bar shows, read away from the text in the middle.
QString columnKind(const QImage& image, int x, const QColor& background)
{
    QString kinds;
    for (int y : {1, image.height() - 2}) {
        const QColor c = image.pixelColor(x, y);
        if (c == background)
            kinds += 'n';
        else if (c.green() > c.red() + 30 && c.green() > c.blue() + 30)
            kinds += 'g';
        else if (c.red() > c.green() + 30 && c.red() > c.blue() + 30)
            kinds += 'r';
        else
            kinds += '?';
    }
    // Top and bottom must agree.
    return kinds.at(0) == kinds.at(1) ? QString(kinds.at(0)) : kinds;
}

// The columns as a run-length string: "g66 r33 n1".
QString columns(const QImage& image, const QColor& background)
{
    QStringList runs;
    QString kind;
    int length = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QString k = columnKind(image, x, background);
        if (k == kind) {
            ++length;
            continue;
        }
        if (length)
            runs << kind + QString::number(length);
        kind = k;
        length = 1;
    }
    runs << kind + QString::number(length);
    return runs.join(' ');
}

QImage grabBar(NotesLernBar& bar) { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool near(const QColor& c, int r, int g, int b, int tolerance)
{
    return qAbs(c.red() - r) <= tolerance && qAbs(c.green() - g) <= tolerance && qAbs(c.blue() - b) <= tolerance;
}

// Where `text` lands when drawn white, centred in the bar's rectangle with
// the bar's font: pixels fully inside the glyphs and pixels the glyphs touch
// at all.
struct TextMask
{
    QImage image;
    bool core(int x, int y) const { return qGray(image.pixel(x, y)) > 200; }
    bool touched(int x, int y) const { return qGray(image.pixel(x, y)) > 20; }
};

TextMask textMask(const NotesLernBar& bar, const QString& text)
{
    QImage image(bar.size(), QImage::Format_RGB32);
    // At the bar's resolution, so that the font comes out the same size.
    image.setDotsPerMeterX(qRound(bar.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(bar.logicalDpiY() / 0.0254));
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(bar.font());
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(0, 0), bar.size()), Qt::AlignCenter, text);
    painter.end();
    return {image};
}

bool whitish(const QColor& c) { return c.red() > 180 && c.green() > 180 && c.blue() > 180; }

} // namespace

class tst_NotesLernBar : public QObject
{
    Q_OBJECT
private slots:
    void startsEmptyWithItsNameAndHeight();
    void countsAreKeptAsGiven();
    void paintsTheShares_data();
    void paintsTheShares();
    void gradientsRunDarkLightDark();
};

void tst_NotesLernBar::startsEmptyWithItsNameAndHeight()
{
    NotesLernBar bar(nullptr);
    QCOMPARE(bar.objectName(), QString("NotesLernBar"));
    QCOMPARE(bar.minimumHeight(), 24);
    QCOMPARE(bar.maximumHeight(), 24);
    QCOMPARE(bar.right(), 0);
    QCOMPARE(bar.wrong(), 0);
}

void tst_NotesLernBar::countsAreKeptAsGiven()
{
    NotesLernBar bar(nullptr);
    bar.setRight(4);
    bar.setWrong(7);
    bar.incRight();
    bar.incWrong();
    bar.incWrong();
    QCOMPARE(bar.right(), 5);
    QCOMPARE(bar.wrong(), 9);
    bar.reset();
    QCOMPARE(bar.right(), 0);
    QCOMPARE(bar.wrong(), 0);
}

void tst_NotesLernBar::paintsTheShares_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("text");

    // Both widths are cut from the unrounded split, so a third leaves the
    // last column to the background.
    QTest::newRow("two thirds right") << 2 << 1 << "g66 r33 n1" << "66%";
    QTest::newRow("one third right") << 1 << 2 << "g33 r66 n1" << "33%";
    QTest::newRow("all wrong") << 0 << 5 << "r100" << "0%";
    QTest::newRow("all right") << 5 << 0 << "g100" << "100%";
    QTest::newRow("half") << 3 << 3 << "g50 r50" << "50%";
    QTest::newRow("nothing yet") << 0 << 0 << "n100" << "";
    // Counts given from outside that make no share paint nothing rather
    // than divide by zero or run a part backwards.
    QTest::newRow("no total") << -1 << 1 << "n100" << "";
    QTest::newRow("negative right") << -2 << 1 << "n100" << "";
    QTest::newRow("negative wrong") << 3 << -1 << "n100" << "";
    // The total is taken without overflowing; the share, kept in single
    // precision, rounds up to a whole.
    QTest::newRow("largest count") << std::numeric_limits<int>::max() << 1 << "g100" << "100%";
}

void tst_NotesLernBar::paintsTheShares()
{
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(QString, columns);
    QFETCH(QString, text);

    NotesLernBar bar(nullptr);
    bar.resize(100, 24);
    bar.setRight(right);
    bar.setWrong(wrong);
    const QImage image = grabBar(bar);
    QCOMPARE(image.size(), QSize(100, 24));
    const QColor background = bar.palette().color(QPalette::Window);
    QCOMPARE(::columns(image, background), columns);

    // The text: white wherever its glyphs lie fully, and nowhere else.
    const TextMask mask = textMask(bar, text);
    int core = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The background left unpainted is no text either.
            const QColor c = image.pixelColor(x, y);
            const bool white = c != background && whitish(c);
            if (mask.core(x, y)) {
                ++core;
                QVERIFY2(white, qPrintable(QString("glyph pixel %1,%2 not white").arg(x).arg(y)));
            } else if (!mask.touched(x, y)) {
                QVERIFY2(!white, qPrintable(QString("white outside the text at %1,%2").arg(x).arg(y)));
            }
        }
    QCOMPARE(core > 0, !text.isEmpty());
}

void tst_NotesLernBar::gradientsRunDarkLightDark()
{
    NotesLernBar bar(nullptr);
    bar.resize(100, 24);
    bar.setRight(2);
    bar.setWrong(1);
    const QImage image = grabBar(bar);
    // Away from the text: a green column near the left, a red one near the
    // right; dark at the edges, light in the middle.
    struct Probe
    {
        int x, y, r, g, b;
    };
    const Probe probes[] = {
        {2, 0, 20, 90, 20},  {2, 12, 90, 220, 90},  {2, 23, 20, 90, 20},
        {97, 0, 90, 20, 20}, {97, 12, 220, 90, 90}, {97, 23, 90, 20, 20},
    };
    for (const Probe& p : probes) {
        const QColor c = image.pixelColor(p.x, p.y);
        QVERIFY2(near(c, p.r, p.g, p.b, 14),
                 qPrintable(QString("%1,%2 is %3").arg(p.x).arg(p.y).arg(c.name())));
    }
}

STRUMVALE_APP_TEST_MAIN(tst_NotesLernBar)
#include "tst_NotesLernBar.moc"
