#pragma once

#include <QLabel>

namespace QMWidgets {

// A half-transparent frameless window on top of the others that asks the
// user to wait, with a running animation, while a check goes on.
class WaitLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WaitLabel(const QString& text, QWidget* parent = nullptr);
};

} // namespace QMWidgets
