/*
 * Pins down which pixels the drawing primitives set. primitives() runs a table of drawing calls on
 * an unbounded RecordingCanvas and compares positions only; larger circles and ellipses are
 * checked against each other or against the equation of the curve. The fill tests use GridCanvas,
 * where the picture is text and the fill colour 2 shows as 'o'. Hand-drawn grids cover shapes that
 * are hard for a span fill, and random grids are compared with the breadth-first referenceFill().
 */
#include "RecordingCanvas.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <functional>

using MGraphX::GraphX;
using Draw = std::function<void(GraphX&)>;
// Lets a std::function be a test data column, since addColumn() and QFETCH need a registered
// meta-type.
Q_DECLARE_METATYPE(Draw)

namespace {

constexpr int c = 7;

} // namespace

class tst_GraphX : public QObject
{
    Q_OBJECT
private slots:
    // Every primitive sets exactly these pixels, each at least once.
    void primitives_data()
    {
        QTest::addColumn<Draw>("draw");
        QTest::addColumn<Pixels>("expected");

        // y is x / 3 rounded to the nearest: 0, 0.33, 0.67 and 1 give 0, 0, 1, 1. Both directions
        // share the list, since a line must not depend on which end comes first.
        const Pixels shallow = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
        QTest::newRow("line shallow") << Draw([](GraphX& g) { g.drawLine(0, 0, 3, 1, c); }) << shallow;
        QTest::newRow("line shallow reversed") << Draw([](GraphX& g) { g.drawLine(3, 1, 0, 0, c); }) << shallow;
        QTest::newRow("line shallow rising")
            << Draw([](GraphX& g) { g.drawLine(0, 1, 3, 0, c); }) << Pixels{{0, 1}, {1, 1}, {2, 0}, {3, 0}};
        const Pixels twoSteps = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
        QTest::newRow("line two steps") << Draw([](GraphX& g) { g.drawLine(0, 0, 5, 2, c); }) << twoSteps;
        QTest::newRow("line two steps reversed") << Draw([](GraphX& g) { g.drawLine(5, 2, 0, 0, c); }) << twoSteps;
        // At y = 2 the exact x is 0.5, a tie; x = 1 is expected from either end.
        const Pixels steep = {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}};
        QTest::newRow("line steep") << Draw([](GraphX& g) { g.drawLine(0, 0, 1, 4, c); }) << steep;
        QTest::newRow("line steep reversed") << Draw([](GraphX& g) { g.drawLine(1, 4, 0, 0, c); }) << steep;
        QTest::newRow("line of length 0") << Draw([](GraphX& g) { g.drawLine(2, 2, 2, 2, c); }) << Pixels{{2, 2}};
        QTest::newRow("line diagonal")
            << Draw([](GraphX& g) { g.drawLine(3, 0, 0, 3, c); }) << Pixels{{3, 0}, {2, 1}, {1, 2}, {0, 3}};

        // The arguments are first x, end x and y, and the end is left out: 5 to 5 is empty and 2
        // to 5 sets 2, 3 and 4. The vertical line takes first y, end y and x in the same way.
        QTest::newRow("horizontal empty") << Draw([](GraphX& g) { g.drawHorizontalLine(5, 5, 1, c); }) << Pixels{};
        QTest::newRow("horizontal half-open")
            << Draw([](GraphX& g) { g.drawHorizontalLine(2, 5, 1, c); }) << rows({{1, 2, 4}});
        QTest::newRow("vertical half-open")
            << Draw([](GraphX& g) { g.drawVerticalLine(-1, 2, 3, c); }) << Pixels{{3, -1}, {3, 0}, {3, 1}};

        QTest::newRow("rect 1x1") << Draw([](GraphX& g) { g.drawRect(0, 0, 1, 1, c); }) << Pixels{{0, 0}};
        QTest::newRow("rect width 0")
            << Draw([](GraphX& g) { g.drawRect(0, 0, 0, 3, c); }) << Pixels{{-1, 1}, {0, 1}, {0, 2}};
        QTest::newRow("rect 3x2") << Draw([](GraphX& g) { g.drawRect(1, 1, 3, 2, c); }) << rows({{1, 1, 3}, {2, 1, 3}});
        QTest::newRow("rect 3x4")
            << Draw([](GraphX& g) { g.drawRect(0, 0, 3, 4, c); })
            << rows({{0, 0, 2}, {1, 0, 0}, {1, 2, 2}, {2, 0, 0}, {2, 2, 2}, {3, 0, 2}});
        QTest::newRow("fill rect") << Draw([](GraphX& g) { g.fillRect(-1, 2, 3, 2, c); }) << rows({{2, -1, 1}, {3, -1, 1}});
        QTest::newRow("fill rect width 0") << Draw([](GraphX& g) { g.fillRect(0, 0, 0, 3, c); }) << Pixels{};
        QTest::newRow("fill rect height -2") << Draw([](GraphX& g) { g.fillRect(0, 0, 3, -2, c); }) << Pixels{};

        QTest::newRow("circle r0") << Draw([](GraphX& g) { g.drawCircle(0, 0, 0, c); }) << Pixels{{0, 0}};
        // (1, 1) stands for the four corners and (0, 1) for the four sides, so radius 1 gives a
        // ring of eight pixels; octants() drops the mirror images that coincide.
        QTest::newRow("circle r1") << Draw([](GraphX& g) { g.drawCircle(0, 0, 1, c); }) << octants({{0, 1}, {1, 1}});
        QTest::newRow("circle r2") << Draw([](GraphX& g) { g.drawCircle(0, 0, 2, c); }) << octants({{0, 2}, {1, 2}});
        QTest::newRow("circle r3")
            << Draw([](GraphX& g) { g.drawCircle(0, 0, 3, c); }) << octants({{0, 3}, {1, 3}, {2, 2}});
        QTest::newRow("circle off centre")
            << Draw([](GraphX& g) { g.drawCircle(100, 50, 1, c); })
            << Pixels{{99, 49}, {100, 49}, {101, 49}, {99, 50}, {101, 50}, {99, 51}, {100, 51}, {101, 51}};
        QTest::newRow("circle negative radius") << Draw([](GraphX& g) { g.drawCircle(0, 0, -2, c); }) << Pixels{};
        QTest::newRow("fill circle r0") << Draw([](GraphX& g) { g.fillCircle(0, 0, 0, c); }) << Pixels{};
        // Filled rows run from -w up to but not including w, half-open like drawHorizontalLine(),
        // so the shape reaches one pixel less to the right than to the left: radius 1 leaves only
        // -1 and 0 of row 0.
        QTest::newRow("fill circle r1") << Draw([](GraphX& g) { g.fillCircle(0, 0, 1, c); }) << Pixels{{-1, 0}, {0, 0}};
        QTest::newRow("fill circle r2")
            << Draw([](GraphX& g) { g.fillCircle(0, 0, 2, c); })
            << rows({{-2, -1, 0}, {-1, -2, 1}, {0, -2, 1}, {1, -2, 1}, {2, -1, 0}});

        QTest::newRow("ellipse 4x2")
            << Draw([](GraphX& g) { g.drawEllipse(0, 0, 4, 2, c); })
            << quadrants({{0, 2}, {1, 2}, {2, 2}, {3, 1}, {4, 1}, {4, 0}});
        // The 4x2 list with x and y exchanged: the outline must not depend on which half-axis is
        // longer.
        QTest::newRow("ellipse 2x4")
            << Draw([](GraphX& g) { g.drawEllipse(0, 0, 2, 4, c); })
            << quadrants({{2, 0}, {2, 1}, {2, 2}, {1, 3}, {1, 4}, {0, 4}});
        QTest::newRow("ellipse flat")
            << Draw([](GraphX& g) { g.drawEllipse(0, 0, 3, 0, c); }) << rows({{0, -3, 3}});
        QTest::newRow("ellipse upright")
            << Draw([](GraphX& g) { g.drawEllipse(0, 0, 0, 2, c); }) << Pixels{{0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}};
        QTest::newRow("fill ellipse 4x2")
            << Draw([](GraphX& g) { g.fillEllipse(0, 0, 4, 2, c); })
            << rows({{-2, -2, 1}, {-1, -4, 3}, {0, -4, 3}, {1, -4, 3}, {2, -2, 1}});
        QTest::newRow("fill ellipse 2x4")
            << Draw([](GraphX& g) { g.fillEllipse(0, 0, 2, 4, c); })
            << rows({{-4, -1, 0}, {-3, -1, 0}, {-2, -2, 1}, {-1, -2, 1}, {0, -2, 1}, {1, -2, 1}, {2, -2, 1}, {3, -1, 0},
                     {4, -1, 0}});
        // Half-axes 0 would divide by zero: the centre, as the circle of
        // radius 0 draws it; a filled one is empty, like fillCircle's.
        QTest::newRow("ellipse 0x0") << Draw([](GraphX& g) { g.drawEllipse(5, 5, 0, 0, c); }) << Pixels{{5, 5}};
        QTest::newRow("fill ellipse 0x0") << Draw([](GraphX& g) { g.fillEllipse(5, 5, 0, 0, c); }) << Pixels{};
        // One negative half-axis is enough to draw nothing, whatever the other is.
        QTest::newRow("ellipse negative rx") << Draw([](GraphX& g) { g.drawEllipse(0, 0, -1, 3, c); }) << Pixels{};
        QTest::newRow("ellipse negative ry") << Draw([](GraphX& g) { g.drawEllipse(0, 0, 3, -1, c); }) << Pixels{};
        QTest::newRow("fill ellipse negative") << Draw([](GraphX& g) { g.fillEllipse(0, 0, 3, -1, c); }) << Pixels{};
    }

    void primitives()
    {
        QFETCH(Draw, draw);
        QFETCH(Pixels, expected);
        RecordingCanvas canvas;
        draw(canvas);
        QCOMPARE(canvas.pixels(), sorted(expected));
    }

    void ellipseWithEqualHalfAxesIsTheCircle()
    {
        // Centred off the origin, so that mirroring about (0, 0) instead of the centre would show.
        // Radius 0 is in the range because half-axes of 0 cannot go through the usual division.
        for (int r = 0; r <= 12; ++r) {
            RecordingCanvas circle, ellipse;
            circle.drawCircle(3, -2, r, c);
            ellipse.drawEllipse(3, -2, r, r, c);
            QCOMPARE(ellipse.pixels(), circle.pixels());
        }
    }

    // The 16.16 products of half-axes from 32768 up no longer fit 32 bits;
    // wrapped products would scatter points far off the curve.
    void largeEllipseStaysOnItsCurve()
    {
        // Checks each point as it comes rather than keeping 400 000 of them.
        struct CurveCheck : GraphX
        {
            void setPixel(int x, int y, int) override
            {
                ++points;
                // On the curve the root of u * u + v * v is 1. The allowed 0.001 is 70 pixels at
                // the ends of the long axis and 50 at the ends of the short one, enough for
                // rounding.
                const double u = double(x) / rx;
                const double v = double(y) / ry;
                if (std::abs(std::sqrt(u * u + v * v) - 1.0) >= 0.001 && !strayed) {
                    strayed = true;
                    offCurve = QPoint(x, y);
                }
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
                top = std::max(top, y);
            }
            int pixel(int, int) const override { return 0; }
            // 70000 x 65536 is 4587520000, more than 32 bits hold. The ratio 50000 / 70000 in
            // 16.16 is 46811 after truncation, and 70000 x 46811 / 65536 is 49999.5, which is why
            // the top may be 49999.
            const int rx = 70000;
            const int ry = 50000;
            int points = 0;
            int leftmost = 0;
            int rightmost = 0;
            int top = 0;
            bool strayed = false;
            QPoint offCurve;
        } canvas;
        canvas.drawEllipse(0, 0, canvas.rx, canvas.ry, c);
        // A drawing that set few points or none would have no stray ones either, so a full outline
        // is asked for first.
        QVERIFY(canvas.points > 4 * canvas.ry);
        QVERIFY2(!canvas.strayed,
                 qPrintable(QString("(%1, %2)").arg(canvas.offCurve.x()).arg(canvas.offCurve.y())));
        QCOMPARE(canvas.leftmost, -canvas.rx);
        QCOMPARE(canvas.rightmost, canvas.rx);
        // The squashed axis comes out at most one pixel short (the 16.16
        // ratio is truncated).
        QVERIFY(canvas.top >= canvas.ry - 1 && canvas.top <= canvas.ry);
    }

    void sharedValuesAreZero()
    {
        RecordingCanvas canvas;
        QCOMPARE(canvas.sharedValueA(), 0);
        QCOMPARE(canvas.sharedValueB(), 0);
        QCOMPARE(canvas.sharedFlag(), false);
    }

    // '.' regions are filled from the seed; 'o' marks what must be painted.
    void floodFill_data()
    {
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QPoint>("seed");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("one pixel") << QStringList{"###", "#.#", "###"} << QPoint(1, 1)
                                   << QStringList{"###", "#o#", "###"};
        QTest::newRow("around a hole") << QStringList{".....", ".....", "..#..", ".....", "....."} << QPoint(0, 0)
                                       << QStringList{"ooooo", "ooooo", "oo#oo", "ooooo", "ooooo"};
        // The pocket at (2, 2) has the seed's colour but no way in, so it keeps its '.'.
        QTest::newRow("around an enclosed pocket")
            << QStringList{".......", ".###...", ".#.#...", ".###...", "......."} << QPoint(6, 4)
            << QStringList{"ooooooo", "o###ooo", "o#.#ooo", "o###ooo", "ooooooo"};
        // (1, 1) and (2, 2) touch only diagonally, and the fill crosses sides, not corners.
        QTest::newRow("regions touching at a corner")
            << QStringList{"..##", "..##", "##..", "##.."} << QPoint(0, 0) << QStringList{"oo##", "oo##", "##..", "##.."};
        QTest::newRow("the other corner region")
            << QStringList{"..##", "..##", "##..", "##.."} << QPoint(3, 3) << QStringList{"..##", "..##", "##oo", "##oo"};
        // Reached only through the far right end of the row below.
        QTest::newRow("past the right end of a span")
            << QStringList{".####.", "......", "######"} << QPoint(0, 0) << QStringList{"o####o", "oooooo", "######"};
        QTest::newRow("past the left end of a span")
            << QStringList{".####.", "......", "######"} << QPoint(5, 0) << QStringList{"o####o", "oooooo", "######"};
        // The seed row opens upward in three separate places, columns 0, 2 and 4, so one row has
        // to start several spans above it.
        QTest::newRow("upward from the seed row")
            << QStringList{".#.#.", ".....", "#####"} << QPoint(2, 1) << QStringList{"o#o#o", "ooooo", "#####"};
        // From the seed one arm goes down and along the bottom row; the other goes right, down,
        // out to the right edge, up, along the top and down the left edge, so the fill has to
        // change direction many times.
        QTest::newRow("spiral")
            << QStringList{".......", ".#####.", ".#...#.", ".#.#.#.", ".#.#...", ".#.####", ".#....."}
            << QPoint(2, 2)
            << QStringList{"ooooooo", "o#####o", "o#ooo#o", "o#o#o#o", "o#o#ooo", "o#o####", "o#ooooo"};
    }

    void floodFill()
    {
        QFETCH(QStringList, grid);
        QFETCH(QPoint, seed);
        QFETCH(QStringList, expected);
        GridCanvas canvas(grid);
        canvas.floodFill(seed.x(), seed.y(), 2);
        QCOMPARE(canvas.lines(), expected);
        QCOMPARE(canvas.outsideWrites(), 0);
    }

    void floodFillMatchesTheConnectedRegion()
    {
        // The fixed seed gives the same 40 grids in every run, so a failure can be repeated.
        QRandomGenerator random(1234);
        for (int round = 0; round < 40; ++round) {
            QStringList grid = randomGrid(random, 48, 32, 40);
            const QPoint seed(random.bounded(48), random.bounded(32));
            // The chosen cell may be a wall; opening it makes each round fill a '.' region, even
            // if only of one cell.
            grid[seed.y()][seed.x()] = '.';
            GridCanvas canvas(grid);
            canvas.floodFill(seed.x(), seed.y(), 2);
            QCOMPARE(canvas.lines(), referenceFill(grid, seed));
        }
    }

    void fillWithTheRegionsOwnColourChangesNothing()
    {
        const QStringList grid{"oo#", "o##"};
        GridCanvas canvas(grid);
        // Painting 'o' over 'o' leaves no trace, so a fill that knows visited pixels by their
        // changed colour would not come to an end without a check for this.
        canvas.floodFill(0, 0, 2);
        QCOMPARE(canvas.lines(), grid);
    }

    void fillOutsideTheCanvasPaintsNothing()
    {
        GridCanvas canvas({"...", "..."});
        // Outside, pixel() reads 0, the colour of '.', so the colour cannot stop these fills; x =
        // -1 and x = 3 are the first columns beyond a width of 3.
        canvas.floodFill(-1, 0, 2);
        canvas.floodFill(3, 1, 2);
        QCOMPARE(canvas.lines(), (QStringList{"...", "..."}));
        QCOMPARE(canvas.outsideWrites(), 0);
    }

    void fillSpanReturnsTheSpansRightEnd()
    {
        GridCanvas canvas({"...#..", "......"});
        // The span around x = 1 in row 0 covers 0 to 2, hence the result 2. The fill goes on
        // through row 1 and comes back up to columns 4 and 5.
        QCOMPARE(canvas.fillSpan(1, 0, +1, 1, 1, 2), 2);
        QCOMPARE(canvas.lines(), (QStringList{"ooo#oo", "oooooo"}));
    }
};

QTEST_APPLESS_MAIN(tst_GraphX)
#include "tst_GraphX.moc"
