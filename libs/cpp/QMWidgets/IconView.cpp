#include "IconView.h"

#include "IconViewDragPayload.h"
#include "ListWidgetItem.h"

#include <QMViewer/Thumbnail.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDrag>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace QMWidgets {

namespace {

constexpr int thumbnailSide = 80;

QString filePathOf(const QListWidgetItem* item)
{
    const auto* withPath = dynamic_cast<const ListWidgetItem*>(item);
    return withPath ? withPath->filePath() : QString();
}

} // namespace

IconView::IconView(QWidget* parent)
    : QListWidget(parent)
    , contextMenu(nullptr)
    , directory(QLatin1String(""))
{
    setViewMode(QListView::IconMode);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(false);
    setDragEnabled(true);
    setIconSize(QSize(thumbnailSide, thumbnailSide));
    setSpacing(10);
    setAcceptDrops(true);
    setDropIndicatorShown(true);

    contextMenu = new QMenu(this);
    contextMenu->addAction(tr("&Open In Separate View"), this, &IconView::slotSeparateView);
    contextMenu->addAction(QStringLiteral("&Empty2"));
    contextMenu->setWindowOpacity(0.6);

    connect(this, &QListWidget::itemClicked, this, &IconView::slotItemClicked);
    connect(this, &QListWidget::itemDoubleClicked, this, &IconView::slotItemDoubleClicked);
}

void IconView::addItems(QString folder)
{
    clear();
    directory = folder;
    const quint64 listing = ++listingCount;
    const QPointer<IconView> alive(this);

    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QStringList() << QStringLiteral("*.*"), QDir::Files, QDir::NoSort);
    int n = 0;
    for (const QFileInfo& file : files) {
        QCoreApplication::processEvents();
        // Deleted, or overtaken by a newer listing, while events ran.
        if (!alive || listing != listingCount)
            return;
        const QString path = file.absoluteFilePath();
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        // Fast scaling of the image itself gives the same pixels as fast
        // scaling its full-size pixmap, without converting every pixel first.
        const QImage fitted = image.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::FastTransformation);
        addPiece(QMViewer::Thumbnail(thumbnailSide, thumbnailSide, QPixmap::fromImage(fitted)), QPoint(0, n), path);
        ++n;
    }
}

void IconView::reload()
{
    addItems(directory);
}

void IconView::addPiece(const QPixmap& pixmap, QPoint location, const QString& filePath)
{
    auto* item = new ListWidgetItem(this);
    item->setData(Qt::DisplayRole, QFileInfo(filePath).baseName());
    item->setData(Qt::DecorationRole, QIcon(pixmap));
    item->setData(Qt::BackgroundRole, QColor(Qt::darkGray));
    item->setData(Qt::UserRole, pixmap);
    item->setData(Qt::UserRole + 1, location);
    item->setFilePath(filePath);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
}

void IconView::slotItemClicked(QListWidgetItem* item)
{
    if (item)
        emit showItem(filePathOf(item));
}

void IconView::slotItemDoubleClicked(QListWidgetItem* item)
{
    if (item)
        emit showViewerItem(filePathOf(item));
}

void IconView::slotSeparateView()
{
    // The menu can open over an empty view or where nothing is current.
    QListWidgetItem* item = currentItem();
    if (!item)
        return;
    const QString path = filePathOf(item);
    qDebug().noquote() << "$$$$$$$$$$$$$$$$";
    qDebug().noquote() << "####:" << path;
    emit showInSeparateView(path);
}

void IconView::mousePressEvent(QMouseEvent* event)
{
    // The menu acts on the item current before this press; the press makes
    // the item under the mouse current only after the menu closes.
    const QPointer<IconView> alive(this);
    if (event->button() == Qt::RightButton)
        contextMenu->exec(event->screenPos().toPoint());
    if (alive)
        QAbstractItemView::mousePressEvent(event);
}

void IconView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(IconViewDragPayload::mimeType())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void IconView::dropEvent(QDropEvent* event)
{
    event->ignore();
}

void IconView::startDrag(Qt::DropActions)
{
    QListWidgetItem* item = currentItem();
    if (!item)
        return;
    const QVariant picture = item->data(Qt::UserRole);
    const QPixmap pixmap = picture.value<QPixmap>();

    auto* mimeData = new QMimeData;
    mimeData->setData(IconViewDragPayload::mimeType(), IconViewDragPayload::encode(picture, item->data(Qt::UserRole + 1)));
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData);
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(pixmap.width() / 2, pixmap.height() / 2));

    // The drag runs its own event loop: a listing may clear the items, or
    // the view may go, before it returns.
    const int itemRow = row(item);
    const quint64 listing = listingCount;
    const QPointer<IconView> alive(this);
    const Qt::DropAction action = drag->exec(Qt::MoveAction);
    if (action != Qt::MoveAction || !alive || listing != listingCount)
        return;
    if (this->item(itemRow) == item)
        delete takeItem(itemRow);
}

} // namespace QMWidgets
