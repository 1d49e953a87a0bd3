/*
 * Checks a wireframe model by what it paints. Each test builds a model from flat vertex and edge
 * lists, may turn, scale or move it, then draws it on a RecordingCanvas and compares the pixels.
 * Where only a position matters, dotCentre() reduces the dot of a single vertex to one point.
 * Expected points follow from centre + coordinate x 20000 / (z + 19950), truncated toward zero.
 * Those two numbers are shared by all models, so a test that changes them affects later ones until
 * cleanup() puts the defaults back.
 */
#include "RecordingCanvas.h"

#include <graphics/G3D.h>

#include <QtTest>

#include <type_traits>

using MGraphX::G3D;

static_assert(!std::is_copy_constructible_v<G3D> && !std::is_copy_assignable_v<G3D>,
              "a copied model would be counted twice");

namespace {

constexpr int primary = 0x00FF00;
constexpr int secondary = 0xFF0000;

// A model of single vertices and the given edges, centred at (cx, cy).
struct Model
{
    // xyz holds three floats a vertex and edges two vertex indices an edge, so the counts are the
    // sizes divided by 3 and 2. The lists are often temporaries that end with the declaration of
    // the Model, so these pointers are good during construction only.
    Model(const QVector<float>& xyz, const QVector<int>& edges = {}, float cx = 0, float cy = 0)
        : g3d(xyz.size() / 3, xyz.constData(), edges.size() / 2, edges.constData(), primary, secondary, cx, cy, 0)
    {
    }
    G3D g3d;
};

// Where the vertex dot of a one-vertex model lands: the middle of its eight
// pixels.
QPoint dotCentre(G3D& model)
{
    RecordingCanvas canvas;
    model.drawVerticesPrimary(&canvas);
    // pixels() sorts by y and then x, so the first pixel is the top left corner of the dot and the
    // last its bottom right. For corners (99, 49) and (101, 51) the middle is (100, 50).
    const Pixels dot = canvas.pixels();
    // A vertex that was skipped leaves no pixels; INT_MIN then matches none of the expected
    // points.
    if (dot.size() != 8)
        return QPoint(INT_MIN, INT_MIN);
    return QPoint((dot.first().x() + dot.last().x()) / 2, (dot.first().y() + dot.last().y()) / 2);
}

} // namespace

class tst_G3D : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // The projection is shared by every model: leave it as found.
        Model any({0, 0, 0});
        // Qt Test runs cleanup() after each test and each data row, failed ones included, so a
        // test that stops halfway with another projection cannot upset the next.
        any.g3d.setProjection(G3D::defaultProjectionFactor, G3D::defaultProjectionDistance);
    }

    void vertexIsADotOfEightPixels()
    {
        Model model({0, 0, 0}, {}, 100, 50);
        RecordingCanvas canvas;
        model.g3d.drawVerticesPrimary(&canvas);
        QCOMPARE(canvas.pixels(), (Pixels{{99, 49}, {100, 49}, {101, 49}, {99, 50}, {101, 50}, {99, 51}, {100, 51},
                                          {101, 51}}));
        QCOMPARE(canvas.pixel(99, 49), primary);
        canvas.clear();
        model.g3d.drawVerticesSecondary(&canvas);
        QCOMPARE(canvas.pixel(101, 51), secondary);
    }

    void edgeIsAProjectedLine()
    {
        Model model({0, 0, 0, 100, 0, 0}, {0, 1}, 10, 20);
        RecordingCanvas canvas;
        model.g3d.drawEdgesPrimary(&canvas);
        // 100 x 20000 / 19950 = 100.25, truncated.
        QCOMPARE(canvas.pixels(), rows({{20, 10, 110}}));
        QCOMPARE(canvas.pixel(60, 20), primary);
        canvas.clear();
        model.g3d.drawEdgesSecondary(&canvas);
        QCOMPARE(canvas.pixel(110, 20), secondary);
        canvas.clear();
        model.g3d.drawEdges(&canvas, 0x123456);
        QCOMPARE(canvas.pixel(10, 20), 0x123456);
    }

    void projection_data()
    {
        QTest::addColumn<QVector<float>>("vertex");
        QTest::addColumn<QPoint>("screen");
        QTest::newRow("origin") << QVector<float>{0, 0, 0} << QPoint(0, 0);
        QTest::newRow("far to the right") << QVector<float>{19950, 0, 0} << QPoint(20000, 0);
        // -100 x 20000 / 19950 is -100.25; rounding down would give -101.
        QTest::newRow("left, truncated toward zero") << QVector<float>{-100, 0, 0} << QPoint(-100, 0);
        // The depth is 19950 + 19950 = 39900, so 100 becomes 50.1 and -200 becomes -100.3 before
        // truncation.
        QTest::newRow("twice as deep, half as far") << QVector<float>{100, -200, 19950} << QPoint(50, -100);
        QTest::newRow("nearer, further out") << QVector<float>{100, 0, -9975} << QPoint(200, 0);
    }

    void projection()
    {
        QFETCH(QVector<float>, vertex);
        QFETCH(QPoint, screen);
        Model model(vertex);
        QCOMPARE(dotCentre(model.g3d), screen);
    }

    void rotations_data()
    {
        QTest::addColumn<char>("axis");
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QVector<float>>("vertex");
        QTest::addColumn<QPoint>("screen");
        QTest::newRow("z 90") << 'z' << 90 << QVector<float>{100, 0, 0} << QPoint(0, 100);
        QTest::newRow("z -270") << 'z' << -270 << QVector<float>{100, 0, 0} << QPoint(0, 100);
        QTest::newRow("z 450") << 'z' << 450 << QVector<float>{100, 0, 0} << QPoint(0, 100);
        QTest::newRow("z 180") << 'z' << 180 << QVector<float>{100, 40, 0} << QPoint(-100, -40);
        QTest::newRow("x 0") << 'x' << 0 << QVector<float>{30, 40, 50} << QPoint(30, 40);
        QTest::newRow("x 90") << 'x' << 90 << QVector<float>{0, 0, 100} << QPoint(0, 100);
        QTest::newRow("y 90") << 'y' << 90 << QVector<float>{0, 0, 100} << QPoint(-100, 0);
    }

    void rotations()
    {
        QFETCH(char, axis);
        QFETCH(int, degrees);
        QFETCH(QVector<float>, vertex);
        QFETCH(QPoint, screen);
        Model model(vertex);
        if (axis == 'x')
            model.g3d.rotateX(degrees);
        else if (axis == 'y')
            model.g3d.rotateY(degrees);
        else
            model.g3d.rotateZ(degrees);
        const QPoint centre = dotCentre(model.g3d);
        // One pixel of slack in x or y: a sine or cosine slightly off can turn 30 into 29.99,
        // which truncates to 29.
        QVERIFY2((centre - screen).manhattanLength() <= 1,
                 qPrintable(QString("(%1, %2)").arg(centre.x()).arg(centre.y())));
    }

    void rotationsAccumulate()
    {
        Model twice({70, 20, 0});
        Model once({70, 20, 0});
        twice.g3d.rotateY(10);
        twice.g3d.rotateY(10);
        once.g3d.rotateY(20);
        QCOMPARE(dotCentre(twice.g3d), dotCentre(once.g3d));
    }

    void scaleAndMoves()
    {
        Model model({50, -25, 0});
        model.g3d.scale(2);
        QCOMPARE(dotCentre(model.g3d), QPoint(100, -50));
        model.g3d.moveX(7);
        model.g3d.moveY(-3);
        QCOMPARE(dotCentre(model.g3d), QPoint(107, -53));
        // Counted as depth, 5000 would shrink 100 to 100 x 20000 / 24950 = 80. The picture is
        // expected to stay as it was.
        model.g3d.moveZ(5000);
        QCOMPARE(dotCentre(model.g3d), QPoint(107, -53));
    }

    void projectionIsSharedByAllModels()
    {
        Model a({100, 0, 0});
        Model b({0, 200, 0});
        a.g3d.setProjection(10000, 10000);
        QCOMPARE(G3D::projectionFactor(), 10000);
        QCOMPARE(G3D::projectionDistance(), 10000);
        QCOMPARE(dotCentre(a.g3d), QPoint(100, 0));
        QCOMPARE(dotCentre(b.g3d), QPoint(0, 200));
        b.g3d.setProjection(5000, 10000);
        // 100 x 5000 / 10000. The two points before are the same under the default projection once
        // truncated, so this one shows that a follows a change made through b.
        QCOMPARE(dotCentre(a.g3d), QPoint(50, 0));
    }

    void instancesCountLiveModels()
    {
        Model first({0, 0, 0});
        const int before = first.g3d.instanceCount();
        QVERIFY(before >= 1);
        {
            Model second({0, 0, 0});
            QCOMPARE(first.g3d.instanceCount(), before + 1);
        }
        QCOMPARE(first.g3d.instanceCount(), before);
    }

    // Edges naming vertices that do not exist are left out at construction.
    void invalidEdgesAreSkipped()
    {
        // With two vertices the valid indices are 0 and 1. That drops (0, 5), (-1, 0) and (2, 1)
        // and keeps (0, 1) and (1, 1); the last is a line of length 0 whose pixel (10, 0) already
        // belongs to the first.
        Model model({0, 0, 0, 10, 0, 0}, {0, 5, -1, 0, 0, 1, 2, 1, 1, 1});
        QCOMPARE(model.g3d.vertexCount(), 2);
        QCOMPARE(model.g3d.edgeCount(), 2);
        RecordingCanvas canvas;
        model.g3d.drawEdgesPrimary(&canvas);
        QCOMPARE(canvas.pixels(), rows({{0, 0, 10}}));
        canvas.clear();
        model.g3d.drawEdge(&canvas, 0, 7, primary);
        model.g3d.drawEdge(&canvas, -3, 1, primary);
        model.g3d.drawEdge(nullptr, 0, 1, primary);
        QVERIFY(canvas.pixels().isEmpty());
    }

    // At or behind the projection distance a vertex has no image: it and the
    // edges touching it are left out, the rest is drawn.
    void verticesBehindTheViewerAreSkipped()
    {
        // Vertex 0 lies exactly at depth 0 and vertex 1 behind it. Vertex 4 is about 0.1 in front,
        // which would put it some 20 million pixels to the right, and it is expected to be left
        // out as well. Of the four edges only (2, 3) has both ends visible.
        Model model({0, 0, -19950, 0, 0, -30000, 10, 0, 0, 20, 0, 0, 100, 0, -19949.9f}, {0, 2, 1, 3, 2, 3, 4, 2});
        RecordingCanvas canvas;
        model.g3d.drawEdgesPrimary(&canvas);
        QCOMPARE(canvas.pixels(), rows({{0, 10, 20}}));
        canvas.clear();
        model.g3d.drawVerticesPrimary(&canvas);
        QCOMPARE(canvas.pixels(), sorted(Pixels{{9, -1}, {10, -1}, {11, -1}, {9, 0}, {11, 0}, {9, 1}, {10, 1}, {11, 1},
                                                {19, -1}, {20, -1}, {21, -1}, {19, 0}, {21, 0}, {19, 1}, {20, 1},
                                                {21, 1}}));
    }

    void emptyModelsDrawNothing()
    {
        // The count says three edges, but there is no list and no vertex, so nothing may be read
        // through the null pointers and no edge is kept.
        G3D model(0, nullptr, 3, nullptr, primary, secondary, 0, 0, 0);
        RecordingCanvas canvas;
        model.drawEdgesPrimary(&canvas);
        model.drawVerticesPrimary(&canvas);
        model.rotateX(30);
        model.scale(3);
        QVERIFY(canvas.pixels().isEmpty());
        QCOMPARE(model.edgeCount(), 0);
    }
};

QTEST_APPLESS_MAIN(tst_G3D)
#include "tst_G3D.moc"
