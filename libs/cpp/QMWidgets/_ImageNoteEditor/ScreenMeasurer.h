#pragma once

#include "ScreenCropper.h"

#include <QFont>

namespace QMWidgets {

// An on-screen ruler on top of the cropper: while the user drags over the
// desktop picture it writes the rectangle's size in pixels. It cuts and saves
// nothing; Escape closes it and announces doQuit(). The host shows it (full
// screen) after grabScreen().
class ScreenMeasurer : public ScreenCropper
{
    Q_OBJECT
public:
    explicit ScreenMeasurer(QWidget* parent = nullptr);

    // The text the next paint draws for the current selection, "%1x%2".
    QString sizeText() const;
    // The font it is drawn in: scaled to the width, or to the height when
    // that font would not fit, and small enough for the whole text to fit
    // the width (the text is clipped to the rectangle); never below 1 point.
    QFont sizeFont() const;
    HintLayout hintLayout() const override;

public slots:
    void grabScreen() override;

signals:
    void doQuit();

protected slots:
    void slotClose() override;

protected:
    void updateSaveLocation() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace QMWidgets
