#include "PreviewArea.h"

#include <QDebug>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace QMViewer {

PreviewArea::PreviewArea(QWidget* parent)
    : QFrame(parent)
    , currentItem(QLatin1String(""))
    , contextMenu(nullptr)
{
#ifdef Q_OS_WIN
    // Painting straight onto the screen spares a copy on Windows. Elsewhere
    // a painter on such a widget gets no paint engine and the area would
    // stay blank, so the backing store is kept there.
    setAttribute(Qt::WA_PaintOnScreen);
#endif
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(30, 30);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);

    // Dark grey until the first picture is shown.
    sourcePicture = Thumbnail(width(), height());
    sourcePicture.fill(Qt::darkGray);

    contextMenu = new QMenu(this);
    contextMenu->addAction(QStringLiteral("&Edit"), this, &PreviewArea::slotEditItem);
    QMenu* operations = contextMenu->addMenu(QStringLiteral("&Operations"));
    operations->addAction(QStringLiteral("&Rotate"), this, &PreviewArea::slotOperateItem);
    operations->addAction(QStringLiteral("&Negate"), this, &PreviewArea::slotOperateItem);
    operations->addAction(QStringLiteral("&Contrast/Brightnes/Intensity"), this, &PreviewArea::slotOperateItem);
    operations->setWindowOpacity(0.6);
    contextMenu->addAction(QStringLiteral("&Empty2"));
    contextMenu->setWindowOpacity(0.6);
}

void PreviewArea::displayItem(QString str)
{
    QImageReader reader(str);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        qDebug().noquote() << tr("Cannot load %1.").arg(str);
        return;
    }
    currentItem = str;
    // Decoded once here; paints only rescale the picture held.
    sourcePicture = Thumbnail(image.width(), image.height(), image);
    fitFramePicture();
    update();
}

void PreviewArea::displayPixmap(QPixmap pix)
{
    sourcePicture = Thumbnail(pix.width(), pix.height(), pix);
    fitFramePicture();
    update();
}

void PreviewArea::slotEditItem()
{
    if (!currentItem.isNull())
        emit editItem(currentItem);
}

void PreviewArea::slotOperateItem()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || currentItem.isNull())
        return;
    emit operateItem(currentItem, action->text());
}

void PreviewArea::redisplay()
{
    displayItem(currentItem);
}

QPixmap PreviewArea::displayedPixmap() const
{
    return framePicture;
}

void PreviewArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        contextMenu->exec(event->screenPos().toPoint());
}

void PreviewArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit showItem(currentItem);
}

void PreviewArea::paintEvent(QPaintEvent* event)
{
    fitFramePicture();
    QPainter painter(this);
    painter.drawPixmap(0, 0, framePicture);
    painter.end();
    // The two-pixel box over the picture's edge.
    QFrame::paintEvent(event);
}

void PreviewArea::fitFramePicture()
{
    // Fitted at the screen's own density, so that a dense screen shows the
    // picture sharp rather than doubled.
    const qreal ratio = devicePixelRatioF();
    framePicture = Thumbnail(qRound(width() * ratio), qRound(height() * ratio), sourcePicture);
    framePicture.setDevicePixelRatio(ratio);
}

} // namespace QMViewer
