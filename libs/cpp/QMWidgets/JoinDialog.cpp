#include "JoinDialog.h"

#include "DialogLayout.h"
#include "JoinWidget.h"
#include "WindowFit.h"

namespace QMWidgets {

JoinDialog::JoinDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    setWindowTitle(tr("Join us"));
    setObjectName("Dialog");
    // The panel carries its own heading.
    layOutPanelDialog(this, nullptr, new JoinWidget, tr("&Close"));
}

} // namespace QMWidgets
