#include <QMViewer/SimpleViewer.h>

#include <QTemporaryDir>
#include <QtTest>

using QMViewer::SimpleViewer;

class tst_SimpleViewer : public QObject
{
    Q_OBJECT
private slots:
    void stretchesThePictureOverItself();
    void unreadableFileLeavesGrey();
};

void tst_SimpleViewer::stretchesThePictureOverItself()
{
    QTemporaryDir dir;
    QImage image(10, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(dir.filePath("tall.png"), "PNG"));

    SimpleViewer viewer;
    viewer.resize(80, 20);
    viewer.slotSetItem(dir.filePath("tall.png"));
    const QImage shot = viewer.grab().toImage();
    // Aspect ratio not kept: red from corner to corner.
    for (const QPoint& p : {QPoint(0, 0), QPoint(79, 19), QPoint(40, 10), QPoint(0, 19)})
        QCOMPARE(shot.pixelColor(p), QColor(Qt::red));
}

void tst_SimpleViewer::unreadableFileLeavesGrey()
{
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    SimpleViewer viewer;
    viewer.resize(30, 30);
    viewer.slotSetItem(broken.fileName());
    QCOMPARE(viewer.grab().toImage().pixelColor(15, 15), QColor(Qt::darkGray));
}

QTEST_MAIN(tst_SimpleViewer)
#include "tst_SimpleViewer.moc"
