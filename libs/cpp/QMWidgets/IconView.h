#pragma once

#include <QListWidget>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QMenu;

namespace QMWidgets {

// The pictures of one folder as 80 x 80 thumbnails with their base names.
// Items can be dragged out (as an IconViewDragPayload) but nothing can be
// dropped in; clicks, double clicks and a request to open a picture on its
// own are reported with the picture's path.
class IconView : public QListWidget
{
    Q_OBJECT
public:
    explicit IconView(QWidget* parent = nullptr);

    // Lists the last folder again.
    void reload();
    // Appends an item for a picture; the caption is the file's base name.
    void addPiece(const QPixmap& pixmap, QPoint location, const QString& filePath);

signals:
    void showItem(QString);
    void showViewerItem(QString);
    void showInSeparateView(QString);

public slots:
    // Replaces the items with the pictures of the folder. Events are handled
    // before each file so the window stays alive while a large folder loads;
    // a newer listing started meanwhile (or the view's deletion) ends this one.
    virtual void addItems(QString folder);

protected slots:
    void slotItemClicked(QListWidgetItem* item);
    void slotItemDoubleClicked(QListWidgetItem* item);
    void slotSeparateView();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

    QMenu* contextMenu;
    QString directory;

private:
    // Counts listings, so that one overtaken by a newer one stops.
    quint64 listingCount = 0;
};

} // namespace QMWidgets
