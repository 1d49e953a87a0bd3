#pragma once

#include <QObject>

namespace QMWidgets {

// Installed on the children of a NoScreenShotWidget (its parent): a key
// press hides them all and is swallowed.
class NoScreeShotFilter : public QObject
{
    Q_OBJECT
public:
    explicit NoScreeShotFilter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace QMWidgets
