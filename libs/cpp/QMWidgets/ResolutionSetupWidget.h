#pragma once

#include <QGroupBox>
#include <QSize>
#include <QVector>

class QSlider;
class QSpinBox;

namespace QMWidgets {

// Chooses a resolution by a slider over presets or by width and height
// boxes. Only a slider move is announced; typed values are read by
// resolution().
class ResolutionSetupWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit ResolutionSetupWidget(QWidget* parent = nullptr);

    // The boxes show the first preset after every call.
    void addPreset(int width, int height);
    QSize resolution() const;

signals:
    void resolutionChanged(QSize);

private slots:
    void slotValueChanged(int n);

private:
    QVector<int> presetWidths;
    QVector<int> presetHeights;
    QSlider* slider;
    QSpinBox* widthBox;
    QSpinBox* heightBox;
};

} // namespace QMWidgets
