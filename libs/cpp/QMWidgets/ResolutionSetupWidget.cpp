/*
 * Couples a slider to a pair of number boxes through two parallel lists, in which the slider's
 * position is the index of a preset. The coupling runs one way: a slider move fills the boxes, but
 * typing in a box does not move the slider. The boxes hold the value that resolution() returns.
 */
#include "ResolutionSetupWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace QMWidgets {

ResolutionSetupWidget::ResolutionSetupWidget(QWidget* parent)
    : QGroupBox(parent)
{
    slider = new QSlider(Qt::Horizontal);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBelow);
    widthBox = new QSpinBox;
    // The boxes clamp what they are given, so a preset of 80 x 60 would show, and be returned, as
    // 100 x 100.
    widthBox->setRange(100, 30000);
    heightBox = new QSpinBox;
    heightBox->setRange(100, 30000);
    connect(slider, &QSlider::valueChanged, this, &ResolutionSetupWidget::slotValueChanged);

    auto* sliderRow = new QHBoxLayout;
    sliderRow->setContentsMargins(1, 1, 1, 1);
    sliderRow->setSpacing(1);
    sliderRow->addWidget(new QLabel(tr("Low")));
    sliderRow->addWidget(slider);
    sliderRow->addWidget(new QLabel(tr("High")));

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setContentsMargins(1, 1, 1, 1);
    sizeRow->setSpacing(1);
    sizeRow->addWidget(widthBox);
    auto* times = new QLabel(QStringLiteral("x"));
    times->setMaximumWidth(10);
    sizeRow->addWidget(times);
    sizeRow->addWidget(heightBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addLayout(sliderRow);
    layout->addLayout(sizeRow);
}

void ResolutionSetupWidget::addPreset(int width, int height)
{
    presetWidths.append(width);
    presetHeights.append(height);
    // Positions match list indexes: three presets give the range 0 to 2.
    slider->setRange(0, presetWidths.size() - 1);
    widthBox->setValue(presetWidths.first());
    heightBox->setValue(presetHeights.first());
}

QSize ResolutionSetupWidget::resolution() const
{
    return QSize(widthBox->value(), heightBox->value());
}

void ResolutionSetupWidget::slotValueChanged(int n)
{
    // A box without presets (or a value past them) has nothing to show.
    if (n < 0 || n >= presetWidths.size() || n >= presetHeights.size())
        return;
    widthBox->setValue(presetWidths.at(n));
    heightBox->setValue(presetHeights.at(n));
    // Emitted after both boxes are set, so that listeners get a width and height of the same
    // preset, already clamped to the boxes' range.
    emit resolutionChanged(resolution());
}

} // namespace QMWidgets
