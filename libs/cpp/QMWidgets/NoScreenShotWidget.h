#pragma once

#include <QLabel>

namespace QMWidgets {

// A label whose child widgets are hidden while no window of the
// application is active, or after any key pressed in them (with key filters
// installed); its own text is what stays visible then.
class NoScreenShotWidget : public QLabel
{
    Q_OBJECT
public:
    explicit NoScreenShotWidget(QWidget* parent = nullptr);
    NoScreenShotWidget(const QString& text, QWidget* parent = nullptr);

    static void setChildrenVisible(QObject* root, bool visible);
    void installKeyFilters();

protected:
    bool event(QEvent* event) override;

protected slots:
    void slotFocusChanged(QWidget* old, QWidget* now);
};

} // namespace QMWidgets
