#pragma once

#include <QPixmap>
#include <QString>

class QPushButton;
class QWidget;

// The common look of the program's widgets: object names the application
// style sheet selects, flat fixed-size buttons, window transparency taken
// from the settings, and a picture of the desktop.
namespace QMWidgets {

void setNameAndToolTip(QWidget* widget, const QString& name, const QString& toolTip);
void stylePushButton(QPushButton* button);
void styleSquareButton(QPushButton* button);
void setDialogOpacity(QWidget* dialog);
void setMenuOpacity(QWidget* widget);
QPixmap grabDesktop();

// Window opacity for a transparency percentage: 1.3 - value / 100.
double opacityForTransparency(int percent);

} // namespace QMWidgets
