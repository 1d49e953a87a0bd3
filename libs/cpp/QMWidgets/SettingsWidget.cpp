/*
 * Gives settings pages a default apply step that does nothing.
 */
#include "SettingsWidget.h"

namespace QMWidgets {

SettingsWidget::SettingsWidget(QWidget* parent)
    : QWidget(parent)
{
}

void SettingsWidget::slotApply()
{
}

} // namespace QMWidgets
