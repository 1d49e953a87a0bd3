/*
 * Builds the share dialog in its constructor: a message with a smaller heading on small screens,
 * the share buttons and a Close button, all handed to layOutPanelDialog().
 */
#include "TellDialog.h"

#include "App.h"
#include "DialogLayout.h"
#include "TellWidget.h"
#include "WindowFit.h"

#include <QLabel>

namespace QMWidgets {

TellDialog::TellDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    const QString name = QCoreApplication::applicationName();
    setWindowTitle("Share " + name);
    setObjectName("Dialog");

    const bool small = App::isSmallScreen();
    const QString tag = small ? "H4" : "H1";
    // The tags make QLabel detect rich text, so the name is parsed as markup too.
    const QString message = "<CENTER><" + tag + ">" + tr("If you like<br>\"") + name + "\","
                            + tr("<br>please share it with your friends.<br>Thanks!") + "</" + tag
                            + "></CENTER>";
    layOutPanelDialog(this, new QLabel(message), new TellWidget, tr("&Close"));
}

} // namespace QMWidgets
