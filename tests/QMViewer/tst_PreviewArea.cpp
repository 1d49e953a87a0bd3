#include <QMViewer/PreviewArea.h>
#include <QMViewer/Thumbnail.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using QMViewer::PreviewArea;
using QMViewer::Thumbnail;

namespace {

QString writePicture(const QTemporaryDir& dir, const QString& name, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG"))
        return QString();
    return path;
}

QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = findAction(action->menu(), text))
                return inner;
    }
    return nullptr;
}

bool rowIs(const QImage& image, int y, const QColor& colour)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != colour)
            return false;
    return true;
}

} // namespace

class tst_PreviewArea : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void newAreaIsAFramedGreyBox();
    void thumbnailCentresAFittedPicture_data();
    void thumbnailCentresAFittedPicture();
    void widePictureIsLetterboxed();
    void negateIsPassedOnWithItsMenuText();
    void operationsOutsideTheMenuAreIgnored();
    void failedLoadKeepsThePicture();
    void pixmapKeepsTheFileForEdit();
    void redisplayReadsTheFileAgain();
    void emptyPictureShowsGreyQuietly();

private:
    QTemporaryDir m_dir;
    QString m_red;
    QString m_blue;
};

void tst_PreviewArea::init()
{
    QVERIFY(m_dir.isValid());
    m_red = writePicture(m_dir, "red.png", QSize(200, 100), Qt::red);
    m_blue = writePicture(m_dir, "blue.png", QSize(100, 100), Qt::blue);
    QVERIFY(!m_red.isEmpty() && !m_blue.isEmpty());
}

void tst_PreviewArea::newAreaIsAFramedGreyBox()
{
    PreviewArea area;
    QCOMPARE(area.frameShape(), QFrame::Box);
    QCOMPARE(area.frameShadow(), QFrame::Plain);
    QCOMPARE(area.lineWidth(), 2);
    QCOMPARE(area.minimumSize(), QSize(30, 30));
    QCOMPARE(area.testAttribute(Qt::WA_OpaquePaintEvent), true);
    // A painter on an on-screen widget has no engine here; the area would
    // stay blank.
    QCOMPARE(area.testAttribute(Qt::WA_PaintOnScreen), false);

    area.resize(60, 40);
    const QImage shot = area.grab().toImage();
    QCOMPARE(shot.pixelColor(30, 20), QColor(Qt::darkGray));
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::black));

    // The path starts empty, not null: edit asks for "".
    QSignalSpy edit(&area, &PreviewArea::editItem);
    area.slotEditItem();
    QCOMPARE(edit.count(), 1);
    QCOMPARE(edit.at(0).at(0).toString(), QString(""));
}

void tst_PreviewArea::thumbnailCentresAFittedPicture_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("wide in square") << QSize(80, 80) << QSize(160, 40) << QRect(0, 30, 80, 20);
    QTest::newRow("tall in square") << QSize(80, 80) << QSize(30, 120) << QRect(30, 0, 20, 80);
    QTest::newRow("small grows") << QSize(40, 20) << QSize(10, 10) << QRect(10, 0, 20, 20);
}

void tst_PreviewArea::thumbnailCentresAFittedPicture()
{
    QFETCH(QSize, box);
    QFETCH(QSize, picture);
    QFETCH(QRect, drawn);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const QPixmap pixmap = QPixmap::fromImage(image);
    for (const QImage& result : {Thumbnail(box.width(), box.height(), image).toImage(),
                                 Thumbnail(box.width(), box.height(), pixmap).toImage()}) {
        QCOMPARE(result.size(), box);
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const QColor expected = drawn.contains(x, y) ? QColor(Qt::yellow) : QColor(Qt::darkGray);
                if (result.pixelColor(x, y) != expected)
                    QFAIL(qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
    }
}

void tst_PreviewArea::widePictureIsLetterboxed()
{
    PreviewArea area;
    area.resize(100, 100);
    area.displayItem(m_red);
    const QImage shown = area.displayedPixmap().toImage();
    QCOMPARE(shown.size(), QSize(100, 100));
    for (int y = 0; y < 100; ++y) {
        const QColor expected = (y >= 25 && y <= 74) ? QColor(Qt::red) : QColor(Qt::darkGray);
        QVERIFY2(rowIs(shown, y, expected), qPrintable(QString("row %1").arg(y)));
    }
}

void tst_PreviewArea::negateIsPassedOnWithItsMenuText()
{
    PreviewArea area;
    area.displayItem(m_red);
    QMenu* menu = area.findChild<QMenu*>();
    QVERIFY(menu);
    QVERIFY(findAction(menu, "&Edit"));
    QVERIFY(findAction(menu, "&Empty2"));
    QSignalSpy operate(&area, &PreviewArea::operateItem);
    QSignalSpy negate(&area, &PreviewArea::negateItem);
    for (const char* text : {"&Negate", "&Rotate", "&Contrast/Brightnes/Intensity"}) {
        QAction* action = findAction(menu, text);
        QVERIFY2(action, text);
        action->trigger();
        QCOMPARE(operate.last().at(0).toString(), m_red);
        QCOMPARE(operate.last().at(1).toString(), QString(text));
    }
    QCOMPARE(operate.count(), 3);
    QCOMPARE(negate.count(), 0);
}

void tst_PreviewArea::operationsOutsideTheMenuAreIgnored()
{
    PreviewArea area;
    area.displayItem(m_red);
    QSignalSpy operate(&area, &PreviewArea::operateItem);
    area.slotOperateItem();
    QCOMPARE(operate.count(), 0);
}

void tst_PreviewArea::failedLoadKeepsThePicture()
{
    PreviewArea area;
    area.resize(100, 100);
    area.displayItem(m_blue);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Cannot load %1.").arg(m_dir.filePath("missing.png"))));
    area.displayItem(m_dir.filePath("missing.png"));
    QCOMPARE(area.displayedPixmap().toImage().pixelColor(50, 50), QColor(Qt::blue));
    area.resize(60, 60);
    area.grab();
    QCOMPARE(area.displayedPixmap().toImage().pixelColor(30, 30), QColor(Qt::blue));
    QSignalSpy edit(&area, &PreviewArea::editItem);
    area.slotEditItem();
    QCOMPARE(edit.at(0).at(0).toString(), m_blue);
}

void tst_PreviewArea::pixmapKeepsTheFileForEdit()
{
    PreviewArea area;
    area.resize(100, 100);
    area.displayItem(m_blue);
    QPixmap green(50, 50);
    green.fill(Qt::green);
    area.displayPixmap(green);
    area.grab();
    QCOMPARE(area.displayedPixmap().toImage().pixelColor(50, 50), QColor(Qt::green));
    QSignalSpy edit(&area, &PreviewArea::editItem);
    findAction(area.findChild<QMenu*>(), "&Edit")->trigger();
    QCOMPARE(edit.count(), 1);
    QCOMPARE(edit.at(0).at(0).toString(), m_blue);
}

void tst_PreviewArea::redisplayReadsTheFileAgain()
{
    PreviewArea area;
    area.resize(100, 100);
    area.displayItem(m_blue);
    writePicture(m_dir, "blue.png", QSize(100, 100), Qt::magenta);
    area.grab();
    QCOMPARE(area.displayedPixmap().toImage().pixelColor(50, 50), QColor(Qt::blue));
    area.redisplay();
    QCOMPARE(area.displayedPixmap().toImage().pixelColor(50, 50), QColor(Qt::magenta));
}

namespace {
QStringList caught;
void catchMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg)
        caught << text;
}
} // namespace

void tst_PreviewArea::emptyPictureShowsGreyQuietly()
{
    PreviewArea area;
    area.resize(40, 40);
    area.displayItem(m_blue);
    caught.clear();
    const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
    // A null pixmap makes an empty picture: nothing to paint on, no painter
    // complaints, and the area grey.
    area.displayPixmap(QPixmap());
    const QImage shown = area.grab().toImage();
    Thumbnail empty(0, 0, QPixmap());
    qInstallMessageHandler(previous);
    QVERIFY2(caught.isEmpty(), qPrintable(caught.join('\n')));
    QVERIFY(empty.isNull());
    QCOMPARE(shown.pixelColor(20, 20), QColor(Qt::darkGray));
}

QTEST_MAIN(tst_PreviewArea)
#include "tst_PreviewArea.moc"
