/*
 * Checks icons that are built from a file name and read the picture only when something is asked
 * of them. Each test writes a picture or a damaged file into a temporary folder, builds an icon
 * for its path and looks at the sizes and pixels that come back. The colours from threeBands()
 * show which part of a wide picture was drawn.
 */
#include <QMWidgets/LazyIconEngine.h>

#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

using QMWidgets::LazyIconEngine;

namespace {

// A wide or square picture: red with a green centre square. A tall one: red.
QImage threeBands(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The width test in the loop condition keeps a tall picture red. For 60 x 20 the green columns
    // are 20 to 39, for a square one all of them.
    for (int y = 0; y < height && width >= height; ++y)
        for (int x = (width - height) / 2; x < (width + height) / 2; ++x)
            image.setPixelColor(x, y, Qt::green);
    return image;
}

} // namespace

class tst_LazyIconEngine : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFileOnlyWhenDrawn()
    {
        // The file is written after the icon has been built and handed to a
        // menu: only an icon that has not read it yet can show it.
        QTemporaryDir dir;
        const QString file = dir.filePath("late.png");
        QMenu menu;
        QAction* action = menu.addAction(LazyIconEngine::icon(file), "Entry");
        QVERIFY(threeBands(24, 24).save(file));

        const QImage drawn = action->icon().pixmap(QSize(24, 24)).toImage();
        QCOMPARE(drawn.size(), QSize(24, 24));
        QCOMPARE(drawn.pixelColor(12, 12), QColor(Qt::green));
        // The size offered is the one of the file written later, not one fixed when the icon was
        // built.
        QCOMPARE(action->icon().availableSizes(), QList<QSize>{QSize(24, 24)});
        QVERIFY(!action->icon().isNull());
    }

    // The colour at the left edge tells cropped from uncropped: of a 60 x 20 picture, the centre
    // square starts at green column 20, the whole picture at red column 0.
    void shapes_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QColor>("leftEdge");
        QTest::newRow("wide, centre square") << QSize(60, 20) << int(LazyIconEngine::CentreSquare) << QSize(20, 20) << QColor(Qt::green);
        QTest::newRow("wide, as is") << QSize(60, 20) << int(LazyIconEngine::AsIs) << QSize(60, 20) << QColor(Qt::red);
        QTest::newRow("square, centre square") << QSize(20, 20) << int(LazyIconEngine::CentreSquare) << QSize(20, 20) << QColor(Qt::green);
        // Only the width is ever cut: a 20 x 40 picture keeps its full height even with
        // CentreSquare.
        QTest::newRow("tall, centre square") << QSize(20, 40) << int(LazyIconEngine::CentreSquare) << QSize(20, 40) << QColor(Qt::red);
    }

    void shapes()
    {
        QFETCH(QSize, source);
        // The enum travels through the table as an int and is cast back below, so it needs no
        // metatype of its own.
        QFETCH(int, shape);
        QFETCH(QSize, shown);
        QFETCH(QColor, leftEdge);
        QTemporaryDir dir;
        const QString file = dir.filePath("picture.png");
        QVERIFY(threeBands(source.width(), source.height()).save(file));

        const QIcon icon = LazyIconEngine::icon(file, LazyIconEngine::Shape(shape));
        // value(0) gives an invalid size for an empty list, so an unread file fails the comparison
        // instead of indexing out of range.
        QCOMPARE(icon.availableSizes().value(0), shown);
        const QImage drawn = icon.pixmap(shown).toImage();
        QCOMPARE(drawn.size(), shown);
        QCOMPARE(drawn.pixelColor(0, shown.height() / 2), leftEdge);
    }

    void missingOrBrokenFileIsAnEmptyIcon()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath("broken.png");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A correct PNG signature followed by plain text: the file looks like a PNG by its first
        // bytes, and only decoding it fails.
        file.write("\x89PNG\r\n\x1a\nnot a picture");
        // Closing flushes the bytes, so the icon meets the damaged content and not an empty file.
        file.close();

        for (const QString& name : {dir.filePath("missing.png"), broken}) {
            const QIcon icon = LazyIconEngine::icon(name, LazyIconEngine::CentreSquare);
            QVERIFY(icon.isNull());
            QVERIFY(icon.pixmap(QSize(16, 16)).isNull());
            QVERIFY(icon.availableSizes().isEmpty());
        }
    }
};

QTEST_MAIN(tst_LazyIconEngine)
#include "tst_LazyIconEngine.moc"
