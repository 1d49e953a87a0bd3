#include "Styling.h"

#include "App.h"

#include <graphics/Os.h>

#include <QDesktopWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace QMWidgets {

namespace {

int transparencySetting(const char* key)
{
    // A missing value means the default 35; a non-numeric one converts to 0.
    return qBound(0, App::instance()->value(key, 35).toInt(), 100);
}

} // namespace

double opacityForTransparency(int percent)
{
    // Single-precision constants, as the opacity has always been computed;
    // the default 35 gives 0.95. Percentages are bounded to 0 to 100, so a
    // window is never less than 0.3 opaque: at 130 and above popups and
    // menus would be invisible.
    return double(1.3f - float(qBound(0, percent, 100)) / 100.0f);
}

void setNameAndToolTip(QWidget* widget, const QString& name, const QString& toolTip)
{
    widget->setObjectName(name);
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
}

void stylePushButton(QPushButton* button)
{
    button->setObjectName("PushButton");
    button->setFlat(true);
    button->setMinimumHeight(32);
}

void styleSquareButton(QPushButton* button)
{
    button->setFlat(true);
    button->setFixedSize(32, 32);
}

void setDialogOpacity(QWidget* dialog)
{
    dialog->setWindowOpacity(opacityForTransparency(transparencySetting("TransparencyParameters/ChartDialogs")));
}

void setMenuOpacity(QWidget* widget)
{
    const double opacity = opacityForTransparency(transparencySetting("TransparencyParameters/ContextMenus"));
    widget->setWindowOpacity(opacity);
    const QList<QMenu*> menus = widget->findChildren<QMenu*>();
    for (QMenu* menu : menus)
        menu->setWindowOpacity(opacity);
}

QPixmap grabDesktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    const QRect geometry = screen->geometry();
    const int width = int((geometry.right() - geometry.left() + 1) * Os::scaleFactor());
    const int height = int((geometry.bottom() - geometry.top() + 1) * Os::scaleFactor());
    return screen->grabWindow(QApplication::desktop()->winId(), geometry.left(), geometry.top(), width, height);
}

} // namespace QMWidgets
