#pragma once

#include <QFrame>

class QHBoxLayout;

namespace QMWidgets {

// A plain frame holding a page with a small margin; the host's style sheet
// gives it its look through the object name "MobileSimulator".
class MobileSimulator : public QFrame
{
    Q_OBJECT
public:
    explicit MobileSimulator(QWidget* parent = nullptr);

    // Appends the widget; a second call adds it beside the first and only
    // the newer one is remembered.
    void setWidget(QWidget* widget);

private:
    QHBoxLayout* simulatorLayout;
    QWidget* pageWidget = nullptr;
};

} // namespace QMWidgets
