#pragma once

#include <QListWidget>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QMenu;

namespace QMViewer {
class PictureQueue;
class ScaledPicture;
} // namespace QMViewer

namespace QMWidgets {

class ListWidgetItem;

// The pictures of one folder as 80 x 80 thumbnails captioned with their
// names less the extension, in a grid of equal cells. Items can be dragged
// out (as an IconViewDragPayload) but nothing can be dropped in; clicks,
// double clicks and a request to open a picture on its own are reported with
// the picture's path. The keyboard works as the mouse does: the item made
// current by the arrow keys is reported as a click would report it
// (showItem), and Enter or Return opens the current item as a double click
// does (showViewerItem).
class IconView : public QListWidget
{
    Q_OBJECT
public:
    explicit IconView(QWidget* parent = nullptr);

    // Lists the last folder again.
    void reload();
    // Appends an item for a picture; the caption is the file's name less
    // its extension.
    void addPiece(const QPixmap& pixmap, QPoint location, const QString& filePath);
    // True while the pictures of the folder last listed are still being read.
    bool isListing() const;

signals:
    void showItem(QString);
    void showViewerItem(QString);
    void showInSeparateView(QString);

public slots:
    // Replaces the items with the pictures of the folder. The pictures are
    // read off the GUI thread at thumbnail size and appear as they are read,
    // in the folder's order, with a busy cursor meanwhile; a newer listing
    // (or the view's deletion) ends this one.
    virtual void addItems(QString folder);

protected slots:
    void slotItemClicked(QListWidgetItem* item);
    void slotItemDoubleClicked(QListWidgetItem* item);
    void slotSeparateView();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void changeEvent(QEvent* event) override;

    QMenu* contextMenu;
    QString directory;

private:
    void pictureRead(const QString& path, const QMViewer::ScaledPicture& picture);
    // An item ready to go in: the view hears of it only once it is whole,
    // so a slot that clears the view on its arrival finds nothing half made.
    static ListWidgetItem* makePiece(const QPixmap& pixmap, QPoint location, const QString& filePath);
    // One cell per item whatever its picture or name, sized for the font.
    void fitGrid();

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

    // The item whose showItem the change of the current item has already
    // sent during this press, so that the click ending it does not read the
    // same picture again.
    QListWidgetItem* shownByPress = nullptr;
    bool pressing = false;
    // Counts listings, so that a drag outlived by its listing changes nothing.
    quint64 listingCount = 0;
    QMViewer::PictureQueue* pictureQueue;
    // The next item's place among the pictures listed.
    int nextLocation = 0;
    // The device pixel ratio the listing reads its thumbnails for.
    qreal listingRatio = 1;
};

} // namespace QMWidgets
