/*
 * Switches one widget between being a window of its own and being a child of contentHolder, the
 * widget that the virtual view displays. The pages stay in this widget's layout throughout; only
 * its parent and geometry change. The settings dialog is created on first request and drives the
 * switch through its changeSettings signal.
 */
#include "HybridWidget.h"

#include "VirtualResolutionWidget.h"

#include <QVBoxLayout>

namespace QMWidgets {

namespace {
const QSize defaultVirtualSize(1280, 800);
const QPoint normalModePosition(50, 50);
} // namespace

HybridWidget::HybridWidget(QWidget* parent)
    : QWidget(parent)
{
    contentHolder = new QWidget(nullptr);
    virtualView = new VirtualResolutionWidget(nullptr);
    virtualView->setWidget(contentHolder);
    pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
}

HybridWidget::~HybridWidget()
{
    // In virtual mode this widget is a child of contentHolder, which goes
    // with virtualView's scene: leave it first, or it would be deleted twice.
    if (parentWidget() == contentHolder)
        setParent(nullptr);
    delete virtualView;
    // Created without a parent, so nothing else deletes it; it is null if it was never opened.
    delete settingsDialog;
}

void HybridWidget::addWidget(QWidget* widget)
{
    pageLayout->addWidget(widget);
}

void HybridWidget::setWindowTitle(const QString& title)
{
    QWidget::setWindowTitle(title);
    virtualView->setWindowTitle(title);
}

bool HybridWidget::isVirtualResolutionMode() const
{
    return virtualMode;
}

void HybridWidget::setVirtualSize(const QSize& size)
{
    virtualView->slotSetSize(size);
    setGeometry(0, 0, contentHolder->width(), contentHolder->height());
}

void HybridWidget::slotSetVirtualResolutionMode(bool on)
{
    // Entering twice would overwrite normalGeometry with the virtual size and lose the size to
    // return to.
    if (on == virtualMode)
        return;
    if (on) {
        normalGeometry = QRect(0, 0, width(), height());
        hide();
        contentHolder->setFixedSize(size());
        // Changing the parent hides a widget, hence the explicit show() after it here and in the
        // other branch.
        setParent(contentHolder);
        virtualView->show();
        show();
        setVirtualSize(settingsDialog ? settingsDialog->virtualResolution() : defaultVirtualSize);
        setGeometry(0, 0, contentHolder->width(), contentHolder->height());
        virtualMode = true;
    } else {
        setParent(nullptr);
        // Only the size matters here, as the stored corner is (0, 0): a 900 x 600 window gets that
        // size back and is then moved to (50, 50).
        setGeometry(normalGeometry);
        move(normalModePosition);
        show();
        virtualView->hide();
        virtualMode = false;
    }
}

void HybridWidget::slotShowFullScreenMode(bool on)
{
    fullScreen = on;
    QWidget* window = virtualMode ? static_cast<QWidget*>(virtualView) : this;
    if (on)
        window->showFullScreen();
    else
        window->showNormal();
}

void HybridWidget::slotSetSize(QSize size)
{
    if (virtualMode)
        setVirtualSize(size);
}

void HybridWidget::slotSetMode(VirtualResolutionDialog::Mode mode)
{
    slotSetVirtualResolutionMode(mode == VirtualResolutionDialog::VirtualMode);
}

void HybridWidget::slotSetSettings()
{
    // The mode comes first because the size is applied in virtual mode only. The dialog must exist
    // by now, which holds when its own signal calls this slot.
    slotSetMode(settingsDialog->mode());
    if (virtualMode)
        setVirtualSize(settingsDialog->virtualResolution());
}

void HybridWidget::slotShowSettingsDialog()
{
    // The dialog is kept after closing, so later mode switches can still read the resolution from
    // it.
    if (!settingsDialog) {
        settingsDialog = new VirtualResolutionDialog(nullptr);
        connect(settingsDialog, &VirtualResolutionDialog::changeSettings, this, &HybridWidget::slotSetSettings);
    }
    settingsDialog->raise();
    settingsDialog->activateWindow();
    settingsDialog->show();
}

} // namespace QMWidgets
