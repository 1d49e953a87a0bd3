// Painting one picture file stretched over a widget, read once off the GUI thread.
#include "SimpleViewer.h"

#include "PictureQueue.h"
#include "ScaledPicture.h"

#include <QPainter>
#include <QTimerEvent>

namespace QMViewer {

namespace {

// A read finishing sooner than this replaces the picture before without a
// flash of grey between them.
constexpr int standInMs = 150;
// Waits for a resize to settle before the picture is read at the new size;
// meanwhile the one held is stretched over it.
constexpr int settleMs = 150;

} // namespace

SimpleViewer::SimpleViewer(QWidget* parent)
    : QWidget(parent)
    , pictureQueue(new PictureQueue(this))
{
    connect(pictureQueue, &PictureQueue::ready, this,
            [this](quint64, const QString& path, const ScaledPicture& read) { pictureRead(path, read); });
}

bool SimpleViewer::isLoading() const
{
    return pictureQueue->isBusy();
}

void SimpleViewer::slotSetItem(QString str)
{
    itemPath = str;
    newItem = true;
}

QSize SimpleViewer::shownSize() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void SimpleViewer::requestPicture()
{
    settleTimer.stop();
    // Only the newest request counts.
    pictureQueue->clear();
    const QSize shown = shownSize();
    readFor = shown;
    if (itemPath.isEmpty() || shown.isEmpty()) {
        picture = QImage();
        readFromSize = QSize();
        stretched = QImage();
        return;
    }
    // Read covering the widget, so that stretching it only ever shrinks.
    pictureQueue->add(itemPath, shown, Qt::KeepAspectRatioByExpanding);
}

void SimpleViewer::pictureRead(const QString&, const ScaledPicture& read)
{
    standInTimer.stop();
    standIn = false;
    // Header checked first: a file announcing a giant picture, or a named
    // pipe, reads as nothing and paints grey.
    picture = read.status() == ScaledPicture::Read ? read.image() : QImage();
    readFromSize = !picture.isNull() && picture.size() != read.fullSize() ? read.fullSize() : QSize();
    stretched = QImage();
    update();
}

bool SimpleViewer::worthReadingAgain() const
{
    const QSize shown = shownSize();
    if (shown.isEmpty() || itemPath.isEmpty())
        return false;
    if (readFor.isEmpty())
        return true;
    if (!readFromSize.isValid())
        return false;
    // A pixel or two is rounding, not growth; a smaller widget stretches
    // the picture held down as well as a new read would.
    const QSize wanted = readFromSize.scaled(shown, Qt::KeepAspectRatioByExpanding).boundedTo(readFromSize);
    return wanted.width() > picture.width() + 2 || wanted.height() > picture.height() + 2;
}

void SimpleViewer::paintEvent(QPaintEvent*)
{
    if (newItem) {
        newItem = false;
        requestPicture();
        if (!picture.isNull()) {
            standIn = true;
            standInTimer.start(standInMs, this);
        }
    } else if (!pictureQueue->isBusy() && !settleTimer.isActive() && worthReadingAgain()) {
        settleTimer.start(settleMs, this);
    }

    const QSize shown = shownSize();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
    painter.drawRect(rect());
    if (!picture.isNull() && !shown.isEmpty()) {
        if (stretched.size() != shown) {
            // Scaled once per size at the screen's density and drawn into
            // the logical size.
            stretched = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            stretched.setDevicePixelRatio(devicePixelRatioF());
        }
        painter.drawImage(0, 0, stretched);
    }
    painter.end();
}

void SimpleViewer::resizeEvent(QResizeEvent* event)
{
    repaint();
    QWidget::resizeEvent(event);
}

void SimpleViewer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == standInTimer.timerId()) {
        standInTimer.stop();
        // Taking long: grey rather than another file's picture under this one.
        if (standIn && pictureQueue->isBusy()) {
            standIn = false;
            picture = QImage();
            stretched = QImage();
            update();
        }
    } else if (event->timerId() == settleTimer.timerId()) {
        settleTimer.stop();
        if (worthReadingAgain())
            requestPicture();
    } else {
        QWidget::timerEvent(event);
    }
}

} // namespace QMViewer
