#pragma once

#include "VirtualResolutionDialog.h"

#include <QRect>
#include <QWidget>

class QVBoxLayout;

namespace QMWidgets {

class VirtualResolutionWidget;

// A page container that shows itself either normally or, in virtual
// resolution mode, laid out at a fixed size (1280 x 800 unless the settings
// dialog says otherwise) inside a separate window that scales it to fit.
// Back in normal mode the window returns at (50, 50) with the size it had.
class HybridWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HybridWidget(QWidget* parent = nullptr);
    ~HybridWidget() override;

    void addWidget(QWidget* widget);
    // Titles this widget and the virtual-resolution window.
    void setWindowTitle(const QString& title);
    bool isVirtualResolutionMode() const;
    void setVirtualSize(const QSize& size);

public slots:
    void slotSetVirtualResolutionMode(bool on);
    // Full screen for the window in use: the virtual-resolution window in
    // that mode, this widget otherwise.
    void slotShowFullScreenMode(bool on);
    // Applies in virtual resolution mode only.
    void slotSetSize(QSize size);
    void slotSetMode(VirtualResolutionDialog::Mode mode);
    void slotSetSettings();
    void slotShowSettingsDialog();

private:
    QWidget* contentHolder;
    VirtualResolutionWidget* virtualView;
    QVBoxLayout* pageLayout;
    bool virtualMode = false;
    bool fullScreen = false;
    VirtualResolutionDialog* settingsDialog = nullptr;
    QRect normalGeometry;
};

} // namespace QMWidgets
