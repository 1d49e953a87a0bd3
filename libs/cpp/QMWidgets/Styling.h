#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

// The common look of the program's widgets: object names the application
// style sheet selects, flat fixed-size buttons, window transparency taken
// from the settings, and a picture of the desktop.
namespace QMWidgets {

// The object name, and the tool tip, which is also the name a screen reader
// speaks for a widget that shows no text of its own.
void setNameAndToolTip(QWidget* widget, const QString& name, const QString& toolTip);
void setToolTipAndAccessibleName(QWidget* widget, const QString& toolTip);
void stylePushButton(QPushButton* button);
void styleSquareButton(QPushButton* button);
void setDialogOpacity(QWidget* dialog);
void setMenuOpacity(QWidget* widget);
// A picture of the primary screen in its device pixels (its device pixel
// ratio set: 2 at 200 %); null when the grab failed.
QPixmap grabDesktop();
// Makes grabDesktop() return what the function gives instead of the screen:
// a test's known picture, on a headless platform that cannot grab a scaled
// screen. An empty function ends it.
void setDesktopGrabForTesting(std::function<QPixmap()> grab);

// Window opacity for a transparency percentage: 1.3 - value / 100.
double opacityForTransparency(int percent);

} // namespace QMWidgets
