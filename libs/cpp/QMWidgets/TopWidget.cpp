#include "TopWidget.h"

#include "App.h"
#include "IconLabel.h"
#include "Styling.h"
#include "TitleLabel.h"
#include "WindowFit.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace QMWidgets {

// Watches the window for being hidden other than by exec() itself; a plain
// event filter, so that the window keeps QFrame's own event handling.
class TopWidgetCloseWatcher : public QObject
{
public:
    explicit TopWidgetCloseWatcher(TopWidget* window)
        : QObject(window)
        , m_window(window)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A spontaneous hide is the window being minimized: it stays open.
        if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous())
            m_window->endOnHide();
        // Sent before the window is mapped, so it appears where it belongs.
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous())
            m_window->placeOverHost();
        return false;
    }

private:
    TopWidget* m_window;
};

namespace {

QPushButton* titleButton(const QString& name, const QString& toolTip)
{
    auto* button = new QPushButton;
    setNameAndToolTip(button, name, toolTip);
    button->setFixedSize(24, 24);
    button->setFlat(true);
    return button;
}

} // namespace

TopWidget::TopWidget(bool useOverWidget, QWidget* parent)
    : QFrame(parent)
{
    WindowFit::keepOnScreen(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    eventLoop = new QEventLoop;

    closeButton = titleButton("TopWidgetClose", tr("Close"));
    maximizeButton = titleButton("TopWidgetMaximize", tr("Maximize"));
    minimizeButton = titleButton("TopWidgetMinimize", tr("Minimize"));
    titleLabel = new TitleLabel;
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setNameAndToolTip(titleLabel, "TopWidgetTitle", tr("Title"));
    iconLabel = new IconLabel;
    iconLabel->setFixedSize(24, 24);
    iconLabel->hide();
    connect(closeButton, SIGNAL(clicked()), this, SLOT(reject()));
    connect(maximizeButton, SIGNAL(clicked()), this, SLOT(showMaximized()));
    connect(minimizeButton, SIGNAL(clicked()), this, SLOT(showMinimized()));
    titleLabel->setFixedHeight(28);
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The buttons and the icon lie on top of the title text.
    auto* titleBar = new QHBoxLayout(titleLabel);
    titleBar->setContentsMargins(1, 1, 1, 1);
    titleBar->setSpacing(1);
    if (App::isStoreBuild()) {
        titleBar->addWidget(closeButton);
        titleBar->addWidget(maximizeButton);
        titleBar->addWidget(minimizeButton);
        titleBar->addStretch(1);
        titleBar->addWidget(iconLabel);
        titleBar->addStretch(1);
    } else {
        titleBar->addWidget(iconLabel);
        titleBar->addStretch(1);
        titleBar->addWidget(minimizeButton);
        titleBar->addWidget(maximizeButton);
        titleBar->addWidget(closeButton);
    }

    if (useOverWidget) {
        auto* overWidget = new QWidget;
        overWidget->setObjectName("TopOverWidget");
        contentBox = new QVBoxLayout(overWidget);
        contentBox->setContentsMargins(0, 0, 0, 0);
        contentBox->setSpacing(0);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(titleLabel);
        layout->addWidget(overWidget);
    } else {
        contentBox = new QVBoxLayout(this);
        contentBox->setContentsMargins(1, 1, 1, 1);
        contentBox->setSpacing(1);
        contentBox->addWidget(titleLabel);
    }

    closeWatcher = new TopWidgetCloseWatcher(this);
    installEventFilter(closeWatcher);
}

TopWidget::~TopWidget()
{
    // QWidget's destructor hides the window; by then this is no TopWidget.
    delete closeWatcher;
    if (destroyedDuringExec) {
        // exec() is still on the stack inside the loop: end it and let it
        // delete the loop once it has left it.
        *destroyedDuringExec = true;
        destroyedDuringExec = nullptr;
        eventLoop->exit(0);
    } else {
        delete eventLoop;
    }
}

int TopWidget::exec()
{
    // The loop is already running further up the stack.
    if (destroyedDuringExec)
        return 0;
    setAttribute(Qt::WA_ShowModal, true);
    show();
    if (!escapeAction) {
        escapeAction = new QAction(this);
        escapeAction->setShortcut(Qt::Key_Escape);
        connect(escapeAction, SIGNAL(triggered()), this, SLOT(reject()));
        addAction(escapeAction);
    }
    bool destroyed = false;
    destroyedDuringExec = &destroyed;
    loopEnding = false;
    QEventLoop* loop = eventLoop;
    const int code = loop->exec(QEventLoop::DialogExec);
    if (destroyed) {
        delete loop;
        return 0;
    }
    destroyedDuringExec = nullptr;
    hide();
    return code;
}

void TopWidget::accept()
{
    if (eventLoop->isRunning() && !loopEnding) {
        loopEnding = true;
        eventLoop->exit(1);
    }
}

void TopWidget::reject()
{
    if (eventLoop->isRunning()) {
        if (!loopEnding) {
            loopEnding = true;
            eventLoop->exit(0);
        }
        return;
    }
    hide();
}

void TopWidget::endOnHide()
{
    if (destroyedDuringExec && eventLoop->isRunning() && !loopEnding) {
        loopEnding = true;
        eventLoop->exit(0);
    }
}

void TopWidget::placeOverHost()
{
    // Placed already: by its owner, by the user's drag, by an earlier show.
    if (testAttribute(Qt::WA_Moved))
        return;
    QWidget* host = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (host == this || (host && !host->isVisible()))
        host = nullptr;
    // A frameless window has no window system's frame: its frame is itself.
    QRect frame(QPoint(), size());
    QScreen* screen = nullptr;
    if (host) {
        frame.moveCenter(host->frameGeometry().center());
        screen = host->screen();
    } else {
        screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        frame.moveCenter(screen->availableGeometry().center());
    }
    // Kept on the screen, title first, over a host near its edge.
    if (screen) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
        frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
    }
    move(frame.topLeft());
}

QBoxLayout* TopWidget::contentLayout() { return contentBox; }

void TopWidget::setTitle(const QString& title)
{
    titleLabel->setText(title);
    setWindowTitle(title);
}

void TopWidget::setTitleHeight(int height) { titleLabel->setFixedHeight(height); }

void TopWidget::hideCloseButton() { closeButton->hide(); }

void TopWidget::hideMaximizeButton() { maximizeButton->hide(); }

void TopWidget::hideMinimizeButton() { minimizeButton->hide(); }

void TopWidget::showCloseButton() { closeButton->show(); }

void TopWidget::showMaximizeButton() { maximizeButton->show(); }

void TopWidget::showMinimizeButton() { minimizeButton->show(); }

void TopWidget::setIcon(const QPixmap& pixmap)
{
    iconLabel->setPixmap(pixmap.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    iconLabel->show();
}

void TopWidget::setTitleOverlay(QWidget* widget, const QPoint& offset)
{
    titleLabel->setOverlayWidget(widget, offset);
}

void TopWidget::setTitlePixmap(const QPixmap& pixmap, const QPoint& offset)
{
    auto* label = new QLabel;
    label->setPixmap(pixmap);
    titleLabel->setOverlayWidget(label, offset);
    label->setFixedSize(pixmap.size());
    label->setAutoFillBackground(false);
    // Only the picture's opaque pixels show; a picture without
    // transparency has no mask and shows whole.
    label->setMask(pixmap.mask());
}

void TopWidget::setTitleMovie(QMovie* movie, const QPoint& offset)
{
    auto* label = new QLabel;
    label->setMovie(movie);
    titleLabel->setOverlayWidget(label, offset);
    movie->start();
    const QPixmap frame = movie->currentPixmap();
    label->setFixedSize(frame.size());
    label->setAutoFillBackground(false);
    label->setMask(frame.mask());
}

} // namespace QMWidgets
