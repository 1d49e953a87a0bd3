/*
 * A focus change anywhere in the application reaches slotFocusChanged, which shows or hides the
 * child widgets according to whether the application still has an active window.
 */
#include "NoScreenShotWidget.h"

#include "NoScreeShotFilter.h"

#include <QApplication>

namespace QMWidgets {

NoScreenShotWidget::NoScreenShotWidget(QWidget* parent)
    : NoScreenShotWidget(QString(), parent)
{
}

NoScreenShotWidget::NoScreenShotWidget(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    // Empty text, which the parent-only constructor passes, selects the translated default
    // heading.
    setText(text.isEmpty() ? "<H1><CENTER>" + tr("No!") + "</CENTER></H1>" : text);
    connect(qApp, &QApplication::focusChanged, this, &NoScreenShotWidget::slotFocusChanged);
}

void NoScreenShotWidget::setChildrenVisible(QObject* root, bool visible)
{
    // The search is recursive, so nested widgets are set as well; root itself is left as it is.
    for (QWidget* widget : root->findChildren<QWidget*>())
        widget->setVisible(visible);
}

void NoScreenShotWidget::installKeyFilters()
{
    for (QWidget* widget : findChildren<QWidget*>())
        widget->installEventFilter(new NoScreeShotFilter(this));
}

bool NoScreenShotWidget::event(QEvent* event)
{
    return QLabel::event(event);
}

void NoScreenShotWidget::slotFocusChanged(QWidget*, QWidget*)
{
    setChildrenVisible(this, QApplication::activeWindow() != nullptr);
}

} // namespace QMWidgets
