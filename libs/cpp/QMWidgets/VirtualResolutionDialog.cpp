/*
 * Builds the dialog for choosing a mode and a virtual resolution, and reports the choice by
 * signals instead of applying it. The constructor fills the slider group from the preset table and
 * passes its changes on as they happen. Apply sends the current resolution followed by a general
 * change signal; Ok and Cancel merely end the dialog, so after Ok the choice is read through
 * mode() and virtualResolution().
 */
#include "VirtualResolutionDialog.h"

#include "ResolutionSetupWidget.h"
#include "Styling.h"
#include "WindowFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace QMWidgets {

namespace {

// Width and height of each preset, in slider order. Three are not standard
// screen sizes (1980 x 1250, 2650 x 1600, 5300 x 3200); they are kept as the
// dialog has always offered them.
constexpr int presetTable[][2] = {
    {1024, 768},  {1152, 864},  {1280, 800},  {1280, 1024}, {1440, 900},  {1600, 1200}, {1680, 1050},
    {1920, 1200}, {1980, 1250}, {2048, 1536}, {2650, 1600}, {3840, 2400}, {4096, 3072}, {5300, 3200},
};

} // namespace

// Builds a new list on each call, 14 sizes from 1024 x 768 to 5300 x 3200, in the order in which
// the constructor adds them to the slider.
QVector<QSize> VirtualResolutionDialog::presets()
{
    QVector<QSize> sizes;
    for (const auto& preset : presetTable)
        sizes.append(QSize(preset[0], preset[1]));
    return sizes;
}

VirtualResolutionDialog::VirtualResolutionDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    modeBox = new QComboBox;
    modeBox->addItem(tr("Virtual Resolution Mode"));
    modeBox->addItem(tr("Normal Model"));
    // activated comes from the user's choices only, so setCurrentIndex() does not reach
    // slotModeChanged(). The start is consistent because index 0 goes with an enabled group; code
    // that sets another index must set the enabled state too.
    connect(modeBox, QOverload<int>::of(&QComboBox::activated), this, &VirtualResolutionDialog::slotModeChanged);
    modeBox->setCurrentIndex(0);

    auto* openGlBox = new QCheckBox;
    openGlBox->setChecked(false);
    openGlBox->setEnabled(false);
    auto* openGlLabel = new QLabel(tr("OpenGL Acceleration"));
    // The label beside the box names it, for a screen reader too.
    openGlLabel->setBuddy(openGlBox);

    auto* logo = new QLabel;
    const QPixmap logoPicture(QStringLiteral(":/pix/vrlogo.png"));
    logo->setPixmap(logoPicture);
    // The pixmap's size counts device pixels, the label's logical ones: a 400 x 100 picture with a
    // ratio of 2 gets a 200 x 50 label.
    logo->setFixedSize(logoPicture.size() / logoPicture.devicePixelRatio());

    virtualSetup = new ResolutionSetupWidget;
    windowSetup = new ResolutionSetupWidget;
    for (const QSize& preset : presets())
        virtualSetup->addPreset(preset.width(), preset.height());
    connect(virtualSetup, &ResolutionSetupWidget::resolutionChanged, this,
            &VirtualResolutionDialog::virtualResolutionChanged);
    virtualSetup->setTitle(tr("Virtual Resolution"));
    windowSetup->setTitle(tr("Window Size"));
    // Hidden explicitly, the group stays hidden when the dialog shows its children.
    windowSetup->hide();

    auto* okButton = new QPushButton(tr("&Ok"));
    auto* cancelButton = new QPushButton(tr("&Cancel"));
    auto* applyButton = new QPushButton(tr("&Apply"));
    stylePushButton(okButton);
    stylePushButton(cancelButton);
    stylePushButton(applyButton);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(applyButton, &QPushButton::clicked, this, &VirtualResolutionDialog::slotApply);

    auto* openGlRow = new QHBoxLayout;
    openGlRow->setContentsMargins(5, 5, 5, 5);
    openGlRow->setSpacing(1);
    openGlRow->addWidget(openGlLabel);
    openGlRow->addWidget(openGlBox);
    openGlRow->addStretch();

    auto* setupRow = new QHBoxLayout;
    setupRow->setContentsMargins(5, 5, 5, 5);
    setupRow->setSpacing(5);
    setupRow->addWidget(virtualSetup);
    setupRow->addWidget(windowSetup);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(5, 5, 5, 5);
    buttonRow->setSpacing(3);
    buttonRow->addStretch();
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    buttonRow->addWidget(applyButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(3);
    layout->addWidget(logo);
    layout->addLayout(openGlRow);
    layout->addWidget(modeBox);
    layout->addLayout(setupRow);
    layout->addLayout(buttonRow);
}

// Relies on the order of the addItem() calls in the constructor. An index other than 0, even -1
// for no selection, counts as NormalMode.
VirtualResolutionDialog::Mode VirtualResolutionDialog::mode() const
{
    return modeBox->currentIndex() == 0 ? VirtualMode : NormalMode;
}

QSize VirtualResolutionDialog::virtualResolution() const
{
    return virtualSetup->resolution();
}

// The resolution goes out first, so a directly connected listener has it before changeSettings
// arrives. It is sent in normal mode too, and the mode is not passed along: a listener has to ask
// mode().
void VirtualResolutionDialog::slotApply()
{
    emit changeVirtualResolution(virtualResolution());
    emit changeSettings();
}

void VirtualResolutionDialog::slotModeChanged(int index)
{
    virtualSetup->setEnabled(index == 0);
}

} // namespace QMWidgets
