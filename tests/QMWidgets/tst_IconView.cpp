#include <QMWidgets/IconView.h>
#include <QMWidgets/IconViewDragPayload.h>
#include <QMWidgets/ListWidgetItem.h>

#include <QDataStream>
#include <QDir>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using QMWidgets::IconView;
using QMWidgets::IconViewDragPayload;
using QMWidgets::ListWidgetItem;

namespace {

// Opens the drag-and-drop handlers to the test.
class OpenIconView : public IconView
{
public:
    using IconView::dragMoveEvent;
    using IconView::dropEvent;
    using IconView::slotSeparateView;
    using IconView::startDrag;
};

void writePicture(const QString& path, const char* format, const QColor& colour = Qt::red)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY2(image.save(path, format), qPrintable(path));
}

void writeText(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("words, not pixels");
}

QSet<QString> captions(const QListWidget& view)
{
    QSet<QString> result;
    for (int i = 0; i < view.count(); ++i)
        result << view.item(i)->text();
    return result;
}

} // namespace

class tst_IconView : public QObject
{
    Q_OBJECT
private slots:
    void listsPicturesOnly();
    void captionIsTheBaseName_data();
    void captionIsTheBaseName();
    void listingAgainReplacesTheItems();
    void clicksReportThePath();
    void dragOverAcceptsOnlyPieces();
    void dropsAddNothing();
    void payloadHoldsPictureThenLocation_data();
    void payloadHoldsPictureThenLocation();
    void noCurrentItemDoesNothing();
    void newerListingWins();
    void deletedDuringListing();
    void copiedItemHasNoPath();
};

void tst_IconView::listsPicturesOnly()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("a.png"), "PNG");
    writeText(dir.filePath("b.txt"));
    writePicture(dir.filePath("c.jpg"), "JPG");
    QDir(dir.path()).mkdir("sub.dir");

    IconView view;
    view.addItems(dir.path());
    QCOMPARE(view.count(), 2);
    QCOMPARE(captions(view), (QSet<QString>{"a", "c"}));
    // Locations follow the listing order, which is the file system's.
    QList<QPoint> locations;
    for (int i = 0; i < view.count(); ++i) {
        QListWidgetItem* item = view.item(i);
        QCOMPARE(item->data(Qt::UserRole + 1).toPoint(), QPoint(0, i));
        locations << item->data(Qt::UserRole + 1).toPoint();
        QCOMPARE(int(item->flags()), 0x27);
        QCOMPARE(item->data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::darkGray));
        const QPixmap thumbnail = item->data(Qt::UserRole).value<QPixmap>();
        QCOMPARE(thumbnail.size(), QSize(80, 80));
        // A 2:1 picture fitted into 80 x 80, on dark grey above and below.
        const QImage pixels = thumbnail.toImage();
        QCOMPARE(pixels.pixelColor(40, 5), QColor(Qt::darkGray));
        QVERIFY(qAbs(pixels.pixelColor(40, 40).red() - 255) < 8);
        QVERIFY(!item->icon().isNull());
        auto* withPath = dynamic_cast<ListWidgetItem*>(item);
        QVERIFY(withPath);
        QCOMPARE(withPath->filePath(), QDir(dir.path()).absoluteFilePath(item->text() + (item->text() == "a" ? ".png" : ".jpg")));
    }
    QCOMPARE(locations, (QList<QPoint>{QPoint(0, 0), QPoint(0, 1)}));
}

void tst_IconView::captionIsTheBaseName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("dots after the first") << "photo.2020.png" << QStringList{"photo"};
    QTest::newRow("no dot at all") << "nodot" << QStringList{};
    QTest::newRow("picture named like text") << "shot.txt" << QStringList{"shot"};
}

void tst_IconView::captionIsTheBaseName()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // Written as PNG whatever the name: the content decides.
    writePicture(dir.filePath(file), "PNG");
    IconView view;
    view.addItems(dir.path());
    QStringList shown;
    for (int i = 0; i < view.count(); ++i)
        shown << view.item(i)->text();
    QCOMPARE(shown, expected);
}

void tst_IconView::listingAgainReplacesTheItems()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("a.png"), "PNG");
    writePicture(dir.filePath("b.png"), "PNG");
    IconView view;
    view.addItems(dir.path());
    view.addItems(dir.path());
    QCOMPARE(view.count(), 2);
    writePicture(dir.filePath("c.png"), "PNG");
    view.reload();
    QCOMPARE(captions(view), (QSet<QString>{"a", "b", "c"}));
    view.addItems(dir.filePath("missing"));
    QCOMPARE(view.count(), 0);
}

void tst_IconView::clicksReportThePath()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("a.png"), "PNG");
    IconView view;
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addItems(dir.path());
    QCOMPARE(view.count(), 1);
    QSignalSpy shown(&view, &IconView::showItem);
    QSignalSpy opened(&view, &IconView::showViewerItem);
    const QPoint centre = view.visualItemRect(view.item(0)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QDir(dir.path()).absoluteFilePath("a.png"));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), QDir(dir.path()).absoluteFilePath("a.png"));
}

void tst_IconView::dragOverAcceptsOnlyPieces()
{
    OpenIconView view;
    QMimeData piece;
    piece.setData(IconViewDragPayload::mimeType(), QByteArray("x"));
    QDragMoveEvent over(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &piece, Qt::LeftButton, Qt::NoModifier);
    over.ignore();
    view.dragMoveEvent(&over);
    QVERIFY(over.isAccepted());
    QCOMPARE(over.dropAction(), Qt::MoveAction);

    QMimeData text;
    text.setText("a.png");
    QDragMoveEvent other(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    other.accept();
    view.dragMoveEvent(&other);
    QVERIFY(!other.isAccepted());
}

void tst_IconView::dropsAddNothing()
{
    OpenIconView view;
    view.addPiece(QPixmap(80, 80), QPoint(0, 0), "/pictures/a.png");
    QMimeData piece;
    piece.setData(IconViewDragPayload::mimeType(),
                  IconViewDragPayload::encode(QPixmap(80, 80), QPoint(0, 0)));
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &piece, Qt::LeftButton, Qt::NoModifier);
    drop.accept();
    view.dropEvent(&drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(view.count(), 1);
}

void tst_IconView::payloadHoldsPictureThenLocation_data()
{
    QTest::addColumn<QVariant>("picture");
    QTest::addColumn<QPoint>("location");
    QPixmap blue(6, 4);
    blue.fill(Qt::blue);
    QTest::newRow("picture") << QVariant(blue) << QPoint(0, 7);
    QTest::newRow("no picture") << QVariant() << QPoint(0, 2);
}

void tst_IconView::payloadHoldsPictureThenLocation()
{
    QFETCH(QVariant, picture);
    QFETCH(QPoint, location);
    QCOMPARE(IconViewDragPayload::mimeType(), QString("image/x-puzzle-piece"));
    const QByteArray body = IconViewDragPayload::encode(picture, location);
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_5_2);
    QPixmap readPicture;
    QPoint readLocation;
    in >> readPicture >> readLocation;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(readLocation, location);
    QCOMPARE(readPicture.isNull(), !picture.isValid());
    if (picture.isValid())
        QCOMPARE(readPicture.toImage().pixelColor(3, 2), QColor(Qt::blue));
    // Big-endian: the location's last int is the row in its last bytes.
    QCOMPARE(int(body.at(body.size() - 1)), location.y());
}

void tst_IconView::noCurrentItemDoesNothing()
{
    OpenIconView view;
    QSignalSpy separate(&view, &IconView::showInSeparateView);
    view.slotSeparateView();
    view.startDrag(Qt::MoveAction);
    view.addPiece(QPixmap(80, 80), QPoint(0, 0), "/pictures/a.png");
    view.setCurrentItem(nullptr);
    view.slotSeparateView();
    view.startDrag(Qt::MoveAction);
    QCOMPARE(separate.count(), 0);
    QCOMPARE(view.count(), 1);

    view.setCurrentRow(0);
    QTest::ignoreMessage(QtDebugMsg, "$$$$$$$$$$$$$$$$");
    QTest::ignoreMessage(QtDebugMsg, "####: /pictures/a.png");
    view.slotSeparateView();
    QCOMPARE(separate.count(), 1);
    QCOMPARE(separate.at(0).at(0).toString(), QString("/pictures/a.png"));
}

void tst_IconView::newerListingWins()
{
    QTemporaryDir first;
    QTemporaryDir second;
    for (int i = 0; i < 5; ++i)
        writePicture(first.filePath(QString("old%1.png").arg(i)), "PNG");
    writePicture(second.filePath("new1.png"), "PNG");
    writePicture(second.filePath("new2.png"), "PNG");

    IconView view;
    // A folder click arriving while the first folder loads: the handler runs
    // inside the first listing's event processing.
    bool switched = false;
    QTimer::singleShot(0, &view, [&] {
        switched = true;
        view.addItems(second.path());
    });
    view.addItems(first.path());
    QVERIFY(switched);
    QCOMPARE(captions(view), (QSet<QString>{"new1", "new2"}));
    QCOMPARE(view.count(), 2);
}

void tst_IconView::deletedDuringListing()
{
    QTemporaryDir dir;
    for (int i = 0; i < 3; ++i)
        writePicture(dir.filePath(QString("p%1.png").arg(i)), "PNG");
    auto* view = new IconView;
    QTimer::singleShot(0, view, [view] { delete view; });
    QPointer<IconView> watch(view);
    view->addItems(dir.path());
    QVERIFY(!watch);
}

void tst_IconView::copiedItemHasNoPath()
{
    ListWidgetItem item(QString("a"));
    item.setFilePath("/pictures/a.png");
    ListWidgetItem copy(item);
    QCOMPARE(copy.text(), QString("a"));
    QCOMPARE(copy.filePath(), QString(""));
    QVERIFY(!copy.filePath().isNull());
}

QTEST_MAIN(tst_IconView)
#include "tst_IconView.moc"
