#pragma once

#include <QDialog>
#include <QSize>
#include <QVector>

class QComboBox;

namespace QMWidgets {

class ResolutionSetupWidget;

// The virtual-resolution settings: the mode, the virtual resolution, and Ok,
// Cancel and Apply. Apply announces the settings and keeps the dialog open.
// The "OpenGL Acceleration" box and the "Window Size" group are placeholders:
// the box is disabled and the group hidden.
class VirtualResolutionDialog : public QDialog
{
    Q_OBJECT
public:
    enum Mode { VirtualMode = 0, NormalMode = 1 };
    Q_ENUM(Mode)

    explicit VirtualResolutionDialog(QWidget* parent = nullptr);

    Mode mode() const;
    QSize virtualResolution() const;

    // The virtual resolutions offered, in slider order.
    static QVector<QSize> presets();

signals:
    // A preset was chosen with the slider.
    void virtualResolutionChanged(QSize);
    void changeVirtualResolution(QSize);
    void changeSettings();

private slots:
    void slotApply();
    void slotModeChanged(int);

private:
    QComboBox* modeBox;
    ResolutionSetupWidget* virtualSetup;
    ResolutionSetupWidget* windowSetup;
};

} // namespace QMWidgets
