#include "PreviewArea.h"

#include "PictureQueue.h"
#include "ScaledPicture.h"

#include <QDebug>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace QMViewer {

namespace {

// A read finishing sooner than this swaps the picture without a flash of
// the busy note.
constexpr int busyDelayMs = 150;
// Waits for a resize to settle before the picture is read again larger.
constexpr int sharpenDelayMs = 200;

} // namespace

PreviewArea::PreviewArea(QWidget* parent)
    : QFrame(parent)
    , currentItem(QLatin1String(""))
    , contextMenu(nullptr)
    , pictureQueue(new PictureQueue(this))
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
    operations->addAction(QStringLiteral("&Contrast/Brightness/Intensity"), this, &PreviewArea::slotOperateItem);
    operations->setWindowOpacity(0.6);
    contextMenu->addAction(QStringLiteral("&Empty2"));
    contextMenu->setWindowOpacity(0.6);

    connect(pictureQueue, &PictureQueue::ready, this,
            [this](quint64, const QString& path, const ScaledPicture& picture) { pictureRead(path, picture); });
}

void PreviewArea::displayItem(QString str)
{
    if (str.isEmpty()) {
        qDebug().noquote() << tr("Cannot load %1.").arg(str);
        return;
    }
    currentItem = str;
    requestPicture(true);
}

void PreviewArea::requestPicture(bool showBusyNote)
{
    sharpenTimer.stop();
    // Only the newest request counts: a picture read for an earlier one
    // must never replace it.
    pictureQueue->clear();
    pictureQueue->add(currentItem, shownBox());
    if (showBusyNote)
        busyTimer.start(busyDelayMs, this);
}

void PreviewArea::pictureRead(const QString& path, const ScaledPicture& picture)
{
    busyTimer.stop();
    busyShown = false;
    if (picture.status() == ScaledPicture::Read) {
        const QImage image = picture.image();
        // Read once here at the size shown; paints only rescale it.
        sourcePicture = Thumbnail(image.width(), image.height(), image);
        placeholder.clear();
        readFromSize = image.size() == picture.fullSize() ? QSize() : picture.fullSize();
    } else {
        qDebug().noquote() << tr("Cannot load %1.").arg(path);
        // Never the previous picture under the name of one that failed.
        showGrey();
        placeholder = picture.message();
        readFromSize = QSize();
    }
    fitFramePicture();
    update();
}

void PreviewArea::showBusy()
{
    if (!pictureQueue->isBusy())
        return;
    showGrey();
    placeholder.clear();
    busyShown = true;
    fitFramePicture();
    update();
}

void PreviewArea::showGrey()
{
    sourcePicture = Thumbnail(qMax(1, width()), qMax(1, height()));
    sourcePicture.fill(Qt::darkGray);
}

void PreviewArea::displayPixmap(QPixmap pix)
{
    pictureQueue->clear();
    busyTimer.stop();
    sharpenTimer.stop();
    busyShown = false;
    placeholder.clear();
    readFromSize = QSize();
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

bool PreviewArea::isLoading() const
{
    return pictureQueue->isBusy();
}

QString PreviewArea::placeholderText() const
{
    return placeholder;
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
    const QString note = busyShown ? tr("Reading \u201c%1\u201d\u2026").arg(QFileInfo(currentItem).fileName())
                                   : placeholder;
    if (!note.isEmpty()) {
        // Light text on a dark plate reads over any grey.
        const QRect room = contentsRect().adjusted(16, 16, -16, -16);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        const QRect text = painter.boundingRect(room, flags, note).intersected(room);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 170));
        painter.drawRoundedRect(QRectF(text.adjusted(-10, -8, 10, 8)), 6, 6);
        painter.setPen(Qt::white);
        painter.drawText(room, flags, note);
    }
    painter.end();
    // The two-pixel box over the picture's edge.
    QFrame::paintEvent(event);
    sharpenIfGrown();
}

void PreviewArea::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == busyTimer.timerId()) {
        busyTimer.stop();
        showBusy();
    } else if (event->timerId() == sharpenTimer.timerId()) {
        sharpenTimer.stop();
        requestPicture(false);
    } else {
        QFrame::timerEvent(event);
    }
}

void PreviewArea::fitFramePicture()
{
    // Fitted at the screen's own density, so that a dense screen shows the
    // picture sharp rather than doubled. A full-screen frame at ratio 2 is
    // tens of megabytes, so it is made again only when the picture, the size
    // or the density changed, not at every paint.
    const qreal ratio = devicePixelRatioF();
    if (!framePicture.isNull() && fittedSource == sourcePicture.cacheKey() && fittedSize == size()
        && qFuzzyCompare(fittedRatio, ratio))
        return;
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (framePicture.size() == pixels && qFuzzyCompare(framePicture.devicePixelRatio(), ratio)) {
        // Painted over in place when the size stays, as it does while the
        // user pages through pictures: the first touches of a fresh frame's
        // memory cost the GUI thread more than drawing into it.
        framePicture.drawCentered(sourcePicture.isNull()
                                      ? QPixmap()
                                      : sourcePicture.scaled(pixels, Qt::KeepAspectRatio, Qt::FastTransformation));
    } else {
        framePicture = Thumbnail(width(), height(), sourcePicture, ratio);
    }
    fittedSource = sourcePicture.cacheKey();
    fittedSize = size();
    fittedRatio = ratio;
}

QSize PreviewArea::shownBox() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(qMax(1, qRound(width() * ratio)), qMax(1, qRound(height() * ratio)));
}

void PreviewArea::sharpenIfGrown()
{
    if (!readFromSize.isValid() || pictureQueue->isBusy() || sharpenTimer.isActive())
        return;
    const QSize wanted = readFromSize.scaled(shownBox(), Qt::KeepAspectRatio).boundedTo(readFromSize);
    // A pixel or two is rounding, not growth.
    if (wanted.width() > sourcePicture.width() + 2 || wanted.height() > sourcePicture.height() + 2)
        sharpenTimer.start(sharpenDelayMs, this);
}

} // namespace QMViewer
