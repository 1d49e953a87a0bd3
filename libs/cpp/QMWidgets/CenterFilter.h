#pragma once

#include <QObject>

namespace QMWidgets {

// Centres each watched widget when it is shown: a child inside its parent,
// a window over its parent window, a window without one on the desktop.
class CenterFilter : public QObject
{
    Q_OBJECT
public:
    explicit CenterFilter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace QMWidgets
