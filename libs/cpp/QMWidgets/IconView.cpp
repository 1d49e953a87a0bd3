// The icon view: a folder's pictures as thumbnails, read off the GUI thread.
#include "IconView.h"

#include "IconViewDragPayload.h"
#include "ListWidgetItem.h"

#include <QMViewer/PictureQueue.h>
#include <QMViewer/ScaledPicture.h>
#include <QMViewer/Thumbnail.h>

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

namespace QMWidgets {

namespace {

constexpr int thumbnailSide = 80;

QString filePathOf(const QListWidgetItem* item)
{
    const auto* withPath = dynamic_cast<const ListWidgetItem*>(item);
    return withPath ? withPath->filePath() : QString();
}

// The device pixels of a thumbnail drawn on a screen of that density.
QSize thumbnailPixels(qreal ratio)
{
    return QSize(thumbnailSide, thumbnailSide) * ratio;
}

// An item's icon drawn from the thumbnail's own pixels. A plain QIcon hands
// the view a copy of the icon size in pixels unless the whole application
// asks for high-density pixmaps, so a dense screen would show the 160 x 160
// thumbnail shrunk to 80 x 80 and doubled again: soft. Drawn from the
// thumbnail, the pixels land one to one.
class ThumbnailIconEngine : public QIconEngine
{
public:
    explicit ThumbnailIconEngine(const QPixmap& picture)
        : m_picture(picture)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->drawPixmap(rect, forMode(mode));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QSize logical = m_picture.size() / m_picture.devicePixelRatio();
        return logical.boundedTo(size).isEmpty() ? QSize() : logical.scaled(logical.boundedTo(size), Qt::KeepAspectRatio);
    }

    // For callers that ask for pixels: the thumbnail's, fitted to the size.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap pixels = forMode(mode);
        pixels.setDevicePixelRatio(1);
        if (pixels.width() > size.width() || pixels.height() > size.height())
            pixels = pixels.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixels;
    }

    QIconEngine* clone() const override { return new ThumbnailIconEngine(m_picture); }

private:
    // As a plain icon shows its pixmap: tinted when selected, greyed when
    // disabled, by the style.
    QPixmap forMode(QIcon::Mode mode)
    {
        if (mode == QIcon::Normal || mode == QIcon::Active || m_picture.isNull())
            return m_picture;
        if (m_moded.isNull() || m_mode != mode) {
            QStyleOption option;
            option.palette = QApplication::palette();
            m_moded = QApplication::style()->generatedIconPixmap(mode, m_picture, &option);
            m_moded.setDevicePixelRatio(m_picture.devicePixelRatio());
            m_mode = mode;
        }
        return m_moded;
    }

    QPixmap m_picture;
    QPixmap m_moded;
    QIcon::Mode m_mode = QIcon::Normal;
};

// What a picture that cannot be shown shows in place of its thumbnail: why,
// in a word or two, and for a damaged one a torn picture frame above.
QPixmap noteThumbnail(const QString& note, bool torn, qreal ratio)
{
    // Drawn in logical pixels onto the screen's density.
    QMViewer::Thumbnail box(thumbnailSide, thumbnailSide, ratio);
    box.fill(Qt::darkGray);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing);
    QRect room = QRect(0, 0, thumbnailSide, thumbnailSide).adjusted(4, 4, -4, -4);
    if (torn) {
        // A frame with a mountain in it, split by a jagged tear.
        const QRectF frame(22.5, 10.5, 35, 26);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        painter.drawPolyline(QPolygonF({ { 26, 33 }, { 34, 23 }, { 40, 29 }, { 45, 24 }, { 54, 33 } }));
        painter.setPen(QPen(Qt::darkGray, 4));
        painter.drawPolyline(QPolygonF({ { 41, 8 }, { 37, 18 }, { 44, 24 }, { 38, 32 }, { 42, 39 } }));
        room.setTop(42);
    }
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, note);
    painter.end();
    return box;
}

// A file name as text that may be broken after a dot, a dash or an
// underscore as well as at spaces, and anywhere within a run too long for a
// line on its own: the breaks are zero-width spaces.
QString breakableName(const QString& name, const QFontMetrics& metrics, int width)
{
    const QChar breakHere(0x200B);
    QString result;
    QString run;
    const auto flush = [&] {
        if (metrics.horizontalAdvance(run) > width) {
            for (int i = 0; i < run.size(); ++i) {
                result += run.at(i);
                if (i + 1 < run.size() && !run.at(i).isHighSurrogate())
                    result += breakHere;
            }
        } else {
            result += run;
        }
        run.clear();
    };
    for (const QChar c : name) {
        run += c;
        if (c == '.' || c == '_' || c == '-') {
            flush();
            result += breakHere;
        } else if (c.isSpace()) {
            flush();
        }
    }
    flush();
    return result;
}

// Captions of file names wrap where the name can be read apart, so that
// "holiday.2024.08" shows whole on two lines of a cell where a word wrap
// would cut it; only the display changes, the item keeps the name.
class CaptionDelegate : public QStyledItemDelegate
{
public:
    explicit CaptionDelegate(QListView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    // The cell less the spacing between cells, so that the caption has the
    // two lines the cell keeps for it whatever its length.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize cell = m_view->gridSize();
        return cell.isValid() ? cell - QSize(m_view->spacing(), m_view->spacing())
                              : QStyledItemDelegate::sizeHint(option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!option->text.isEmpty())
            option->text = breakableName(option->text, option->fontMetrics,
                                         m_view->gridSize().width() - m_view->spacing() - 8);
    }

private:
    QListView* m_view;
};

} // namespace

IconView::IconView(QWidget* parent)
    : QListWidget(parent)
    , contextMenu(nullptr)
    , directory(QLatin1String(""))
    , pictureQueue(new QMViewer::PictureQueue(this))
{
    setViewMode(QListView::IconMode);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(false);
    setDragEnabled(true);
    setIconSize(QSize(thumbnailSide, thumbnailSide));
    setSpacing(10);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Equal cells: a long name or an odd picture cannot widen its item and
    // push the grid apart. Names wrap onto a second line; what does not fit
    // on two is cut at the end.
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new CaptionDelegate(this));
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    fitGrid();

    contextMenu = new QMenu(this);
    contextMenu->addAction(tr("&Open In Separate View"), this, &IconView::slotSeparateView);
    contextMenu->addAction(QStringLiteral("&Empty2"));
    contextMenu->setWindowOpacity(0.6);

    connect(this, &QListWidget::itemClicked, this, &IconView::slotItemClicked);
    connect(this, &QListWidget::itemDoubleClicked, this, &IconView::slotItemDoubleClicked);
    connect(pictureQueue, &QMViewer::PictureQueue::ready, this,
            [this](quint64, const QString& path, const QMViewer::ScaledPicture& picture) { pictureRead(path, picture); });
}

void IconView::addItems(QString folder)
{
    pictureQueue->clear();
    shownByPress = nullptr;
    clear();
    directory = folder;
    ++listingCount;
    nextLocation = 0;

    // Files only: named pipes, sockets and devices are left out, and the
    // reads open nothing but regular files in any case.
    const QFileInfoList files
        = QDir(folder).entryInfoList(QStringList() << QStringLiteral("*.*"), QDir::Files, QDir::NoSort);
    // Read for the screen the view is on, so that a dense one shows them sharp.
    listingRatio = devicePixelRatioF();
    for (const QFileInfo& file : files)
        pictureQueue->add(file.absoluteFilePath(), thumbnailPixels(listingRatio));
    if (pictureQueue->isBusy())
        viewport()->setCursor(Qt::BusyCursor);
    else
        viewport()->unsetCursor();
}

void IconView::pictureRead(const QString& path, const QMViewer::ScaledPicture& picture)
{
    if (!pictureQueue->isBusy())
        viewport()->unsetCursor();
    if (picture.status() == QMViewer::ScaledPicture::Read) {
        addPiece(QMViewer::Thumbnail(thumbnailSide, thumbnailSide, QPixmap::fromImage(picture.image()), listingRatio),
                 QPoint(0, nextLocation++), path);
    } else if (picture.status() == QMViewer::ScaledPicture::TooLarge
               || picture.status() == QMViewer::ScaledPicture::Broken) {
        // A picture it is, so it is listed under its name, and says why it
        // shows none; other files are no pictures and are left out.
        const bool tooLarge = picture.status() == QMViewer::ScaledPicture::TooLarge;
        ListWidgetItem* piece
            = makePiece(noteThumbnail(tooLarge ? tr("Too large to show") : tr("Cannot be read"), !tooLarge, listingRatio),
                        QPoint(0, nextLocation++), path);
        piece->setToolTip(picture.message());
        addItem(piece);
    }
}

bool IconView::isListing() const
{
    return pictureQueue->isBusy();
}

void IconView::reload()
{
    addItems(directory);
}

void IconView::addPiece(const QPixmap& pixmap, QPoint location, const QString& filePath)
{
    addItem(makePiece(pixmap, location, filePath));
}

ListWidgetItem* IconView::makePiece(const QPixmap& pixmap, QPoint location, const QString& filePath)
{
    auto* item = new ListWidgetItem;
    // Everything but the extension: "holiday.2024.08.jpg" is "holiday.2024.08".
    item->setData(Qt::DisplayRole, QFileInfo(filePath).completeBaseName());
    item->setData(Qt::DecorationRole, QIcon(new ThumbnailIconEngine(pixmap)));
    item->setData(Qt::BackgroundRole, QColor(Qt::darkGray));
    item->setData(Qt::UserRole, pixmap);
    item->setData(Qt::UserRole + 1, location);
    item->setFilePath(filePath);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
    return item;
}

void IconView::slotItemClicked(QListWidgetItem* item)
{
    const bool shown = item && item == shownByPress;
    shownByPress = nullptr;
    if (item && !shown)
        emit showItem(filePathOf(item));
}

void IconView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListWidget::currentChanged(current, previous);
    // The preview follows the current item however it became current: the
    // arrow keys, Home and End, a click. A listing that clears the view
    // leaves nothing current and shows nothing.
    QListWidgetItem* item = current.isValid() ? itemFromIndex(current) : nullptr;
    if (!item)
        return;
    if (pressing)
        shownByPress = item;
    emit showItem(filePathOf(item));
}

void IconView::keyPressEvent(QKeyEvent* event)
{
    const bool open = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (open && currentItem() && state() != EditingState) {
        emit showViewerItem(filePathOf(currentItem()));
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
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
    emit showInSeparateView(path);
}

void IconView::mousePressEvent(QMouseEvent* event)
{
    const QPointer<IconView> alive(this);
    shownByPress = nullptr;
    if (event->button() == Qt::RightButton) {
        // The menu acts on the picture it was opened on, as a desktop's
        // context menus do: that picture becomes the current one first.
        // Opened over empty space it has no picture to open.
        QListWidgetItem* clicked = itemAt(event->pos());
        if (clicked && !clicked->isSelected())
            setCurrentItem(clicked, QItemSelectionModel::ClearAndSelect);
        const QList<QAction*> entries = contextMenu->actions();
        if (!entries.isEmpty())
            entries.first()->setEnabled(clicked != nullptr);
        contextMenu->exec(event->screenPos().toPoint());
        if (!alive)
            return;
        if (!entries.isEmpty())
            entries.first()->setEnabled(true);
    }
    if (alive) {
        pressing = true;
        QAbstractItemView::mousePressEvent(event);
        pressing = false;
    }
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
    // The drag shows the picture at its logical size, and the hot spot is
    // in logical pixels too.
    const QSizeF shown = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    drag->setHotSpot(QPoint(int(shown.width()) / 2, int(shown.height()) / 2));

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

void IconView::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitGrid();
}

void IconView::fitGrid()
{
    // The thumbnail, two lines of caption and room around them.
    const int lines = 2 * fontMetrics().lineSpacing();
    setGridSize(QSize(thumbnailSide + 24, thumbnailSide + lines + 18));
}

} // namespace QMWidgets
