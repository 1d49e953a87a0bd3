#pragma once

#include <QFrame>

class QButtonGroup;
class QHBoxLayout;
class QSignalMapper;
class QTimer;

namespace QMWidgets {

class HelpDisplay;

// The slide area of the introduction: the current slide above a row of
// numbered buttons, and a timer that moves on to the next slide.
class HelpViewArea : public QFrame
{
    Q_OBJECT
public:
    explicit HelpViewArea(QWidget* parent = nullptr);

    void addSlide(const QString& filePath);

private slots:
    void slotButtonClicked();
    void slotShowSlide(const QString& filePath);
    void slotShowNextSlide();

public slots:
    void slotStartSlideShow();
    void slotStopSlideShow();

private:
    QTimer* m_timer = nullptr;
    HelpDisplay* m_display = nullptr;
    QHBoxLayout* m_buttonsLayout = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QSignalMapper* m_mapper = nullptr;
};

} // namespace QMWidgets
