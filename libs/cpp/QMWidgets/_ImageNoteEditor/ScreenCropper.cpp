// The screen cropper: a full-screen picture of the desktop from which the
// user drags out a rectangle, cut at the screen's own resolution.
#include "ScreenCropper.h"

#include <MTools/FileSaver.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/Styling.h>
#include <graphics/Os.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QWindow>

#include <cmath>

namespace QMWidgets {

ScreenCropper::ScreenCropper(QWidget* parent)
    : QFrame(parent)
{
    auto* close = new QAction("Close", this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(close);
    connect(close, SIGNAL(triggered()), this, SLOT(slotClose()));
    connect(close, SIGNAL(triggered()), this, SIGNAL(escaped()));
}

QString ScreenCropper::hintText() const
{
    return tr("Select the area you want to crop.\n") + tr("The image file will be saved ") + m_locationText + "\n"
        + tr("Hold [ALT] to go, after screenshot is done, to its location\n")
        + tr("Press [ESC] to cancel this operation");
}

QString ScreenCropper::shortHintText() const
{
    return tr("Select the area you want to crop. \n") + tr("(to cancel this operation press ESC button)");
}

void ScreenCropper::setHintText(const QString& text)
{
    m_hintText = text;
}

void ScreenCropper::setShowMode(int mode)
{
    m_showMode = mode;
}

QPixmap ScreenCropper::croppedPixmap() const
{
    return m_cutOut;
}

void ScreenCropper::resetDisplay()
{
    m_displayCopy = m_grab;
}

QString ScreenCropper::screenshotFileName(const QString& folder, const QDateTime& when)
{
    return folder + "/ScreenShot_" + when.toString("yyyy-MM-dd_hh-mm-ss") + ".png";
}

QString ScreenCropper::shownHint() const
{
    return m_hintText.isEmpty() ? hintText() : m_hintText;
}

void ScreenCropper::setAppCursor(Qt::CursorShape shape)
{
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

void ScreenCropper::showByMode()
{
    if (m_showMode == 0)
        showFullScreen();
    else if (m_showMode == 1)
        showMaximized();
    else
        show();
}

void ScreenCropper::grabScreen()
{
    // Until a folder is chosen a save would go to the filesystem root.
    if (m_saveFolder.isEmpty())
        updateSaveLocation();
    // A reveal asked for in an earlier capture must not follow later ones.
    m_revealRequest = false;
    m_selecting = false;
    m_grab = grabDesktop();
    showByMode();
    raise();
    activateWindow();
    m_displayCopy = m_grab;
    repaint();
    // Window managers may map a frame shown again at its old size before
    // making it full screen; what Qt drew into the first, smaller frame
    // then stays cut off. Every exposure of the window draws it whole.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    setFocus(Qt::OtherFocusReason);
    setCursor(Qt::CrossCursor);
    setAppCursor(Qt::CrossCursor);
}

void ScreenCropper::slotClose()
{
    setAppCursor(Qt::ArrowCursor);
    m_selecting = false;
    showByMode();
    hide();
    emit closed();
}

void ScreenCropper::updateSaveLocation()
{
    if (QDir(m_saveFolder).isReadable()) {
        m_saveFolder = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
        m_locationText = tr("on Desktop");
    } else {
        m_saveFolder = QStandardPaths::standardLocations(QStandardPaths::HomeLocation).value(0);
        m_locationText = tr("in Home Location");
    }
}

void ScreenCropper::slotSave()
{
    if (m_saveFolder.isEmpty())
        updateSaveLocation();
    const bool reveal = m_revealRequest;
    m_revealRequest = false;

    // The desktop folder is often missing on Linux; make it rather than lose
    // the picture.
    if (!m_saveFolder.isEmpty() && !QDir(m_saveFolder).exists())
        QDir().mkpath(m_saveFolder);

    // Nothing has been cut in this capture: there is no picture to keep.
    if (m_cutOut.isNull())
        return;

    const QString fileName = screenshotFileName(m_saveFolder, QDateTime::currentDateTime());
    const QString problem = MTools::FileSaver::save(
        fileName, [this](QIODevice& file) { return m_cutOut.save(&file, "PNG"); },
        tr("the picture could not be encoded as PNG"));
    if (!problem.isEmpty()) {
        // The frame has already closed; the message goes over whatever
        // window the host brought up for the cut-out.
        QWidget* parent = isVisible() ? this : QApplication::activeWindow();
        MMessageBox::warning(parent, QString(), tr("The screenshot could not be saved: %1.").arg(problem));
        return;
    }
    if (reveal)
        Os::revealInExplorer(fileName);
    emit saved();
}

void ScreenCropper::mousePressEvent(QMouseEvent* event)
{
    m_selection.setTopLeft(event->pos());
    m_selection.setBottomRight(event->pos());
    m_pressPosition = pointerPosition(event);
    m_currentPosition = m_pressPosition;
    m_selecting = true;
    QFrame::mousePressEvent(event);
    repaint();
}

void ScreenCropper::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    m_selection.setBottomRight(event->pos());
    m_currentPosition = pointerPosition(event);
    repaint();
}

void ScreenCropper::mouseReleaseEvent(QMouseEvent* event)
{
    // A release whose press fell elsewhere (the button that started the
    // capture, say) selects nothing.
    if (!m_selecting) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    // A click is no selection: a one-pixel "screenshot" would only leave a
    // file to delete. The capture goes on, waiting for a drag or Escape.
    if ((m_selection.bottomRight() - m_selection.topLeft()).manhattanLength() < QApplication::startDragDistance()) {
        QFrame::mouseReleaseEvent(event);
        m_selecting = false;
        repaint();
        return;
    }
    if (event->modifiers() & Qt::AltModifier)
        m_revealRequest = true;
    QFrame::mouseReleaseEvent(event);
    m_currentPosition = pointerPosition(event);
    // Corner to corner, both included, in the grab's own pixels.
    const QRect cut = QRect(grabPixelAt(m_pressPosition), grabPixelAt(m_currentPosition)).normalized();
    m_cutOut = m_grab.copy(cut & m_grab.rect());
    slotClose();
    emit done(m_cutOut);
    emit done();
}

QSizeF ScreenCropper::logicalSize(const QPixmap& picture)
{
    return QSizeF(picture.size()) / picture.devicePixelRatio();
}

QPointF ScreenCropper::pointerPosition(const QMouseEvent* event) const
{
    // A widget's event carries its position rounded to a logical pixel; the
    // position in the window keeps the fraction the device pixel gives.
    return event->windowPos() - QPointF(mapTo(window(), QPoint(0, 0)));
}

QPoint ScreenCropper::grabPixelAt(const QPointF& position) const
{
    // The ratio is the grab's own, so the picture and the positions agree
    // even where the screen's factor changed since it was taken. A pointer
    // at a scale above 100 % lands on whole device pixels, which come as
    // fractions of logical ones.
    const qreal ratio = m_grab.isNull() ? Os::scaleFactor() : m_grab.devicePixelRatio();
    return QPoint(int(std::floor(position.x() * ratio + 1e-6)), int(std::floor(position.y() * ratio + 1e-6)));
}

void ScreenCropper::keyPressEvent(QKeyEvent* event)
{
    QFrame::keyPressEvent(event);
    if (event->key() == Qt::Key_Return)
        m_revealRequest = true;
}

void ScreenCropper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int W = width();
    const int H = height();

    // The grab's logical size is the frame's when it covers the screen; a
    // fractional scale leaves less than a logical pixel between them.
    const QSizeF shown = logicalSize(m_displayCopy);
    const bool sameSize = qAbs(shown.width() - W) < 1.0 && qAbs(shown.height() - H) < 1.0;
    const bool covered = sameSize && !m_displayCopy.hasAlphaChannel();
    painter.setPen(QPen(QColor(255, 255, 255, 128), 7, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (!covered) {
        // Only a picture that leaves something uncovered needs the black ground.
        painter.setBrush(Qt::black);
        painter.drawRect(QRect(QPoint(0, 0), QPoint(W, H)));
    }
    // Same size: a plain blit, no rescale on every mouse move of a drag.
    if (sameSize)
        painter.drawPixmap(0, 0, m_displayCopy);
    else if (!m_displayCopy.isNull())
        painter.drawPixmap(rect(), m_displayCopy);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect());

    if (m_selecting) {
        painter.setPen(QPen(QColor(210, 210, 210), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(QColor(10, 10, 80, 100));
        painter.drawRect(m_selection);
        return;
    }
    paintHint(painter, hintLayout());
}

ScreenCropper::HintLayout ScreenCropper::hintLayout() const
{
    return hintLayout(3.7, 20);
}

ScreenCropper::HintLayout ScreenCropper::hintLayout(double widthDivisor, int pixelSize) const
{
    const int W = width();
    const int H = height();
    const int b = int(W / widthDivisor);
    int a = int(H / 2.5);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
    const QString text = shownHint();
    // The box is a fifth of the frame's height, which holds the hint's four
    // lines only on a large screen: at 200 % on a 1080-line screen, or at
    // 125 % on a 768-line one, its lines wrap and ran out over the picture.
    // The box grows around them instead, and the letters get smaller only
    // where even the whole frame is too low for them.
    constexpr int padding = 8;
    HintLayout layout;
    layout.font = font();
    for (int size = pixelSize;; --size) {
        layout.font.setPixelSize(size);
        const int textWidth = qMax(1, W - 2 * b - 2 * padding);
        const int needed = QFontMetrics(layout.font).boundingRect(QRect(0, 0, textWidth, H), flags, text).height()
            + 2 * padding;
        if (needed <= H - 2 * a)
            break;
        if (needed <= H || size <= 8) {
            a = qMax(0, (H - needed) / 2);
            break;
        }
    }
    layout.box = QRectF(b, a, W - 2 * b, H - 2 * a);
    layout.textArea = QRect(QPoint(b + padding, a), QPoint(W - 1 - b - padding, H - 1 - a));
    return layout;
}

void ScreenCropper::paintHint(QPainter& painter, const HintLayout& layout) const
{
    painter.setFont(layout.font);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(200, 200, 200), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QColor(0, 0, 0, 180));
    painter.drawRoundedRect(layout.box, 5, 20, Qt::RelativeSize);
    painter.drawText(layout.textArea, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, shownHint());
}

void ScreenCropper::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_displayCopy = m_grab;
}

void ScreenCropper::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

bool ScreenCropper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        update();
    return QFrame::eventFilter(watched, event);
}

void ScreenCropper::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
}

void ScreenCropper::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateSaveLocation();
}

} // namespace QMWidgets
