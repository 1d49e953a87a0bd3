#include "Styling.h"

#include "App.h"

#include <QDesktopWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace QMWidgets {

namespace {

std::function<QPixmap()>& desktopGrabForTesting()
{
    static std::function<QPixmap()> grab;
    return grab;
}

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
        setToolTipAndAccessibleName(widget, toolTip);
}

void setToolTipAndAccessibleName(QWidget* widget, const QString& toolTip)
{
    widget->setToolTip(toolTip);
    // Screen readers announce a button by its name, which Qt takes from its
    // text alone: a button that shows only a picture would be read out as
    // "button". The tool tip says what it does.
    widget->setAccessibleName(toolTip);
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

void setDesktopGrabForTesting(std::function<QPixmap()> grab)
{
    desktopGrabForTesting() = std::move(grab);
}

QPixmap grabDesktop()
{
    if (desktopGrabForTesting())
        return desktopGrabForTesting()();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    // The grab takes the screen's logical geometry and returns its device
    // pixels, with their ratio set: at 200 % a 960 x 540 screen gives a
    // 1920 x 1080 picture. Multiplying the size here as well would ask for
    // four times the screen, which the window system refuses.
    const QRect geometry = screen->geometry();
    const WId desktop = QApplication::desktop()->winId();
    QPixmap picture = screen->grabWindow(desktop, geometry.left(), geometry.top(), geometry.width(), geometry.height());
    // At a fractional scale the logical size, rounded, can come back one
    // device pixel larger than the screen; the window system then refuses
    // the whole grab. One pixel less is the screen as far as it goes.
    if (picture.isNull() && !qFuzzyCompare(screen->devicePixelRatio(), 1.0))
        picture = screen->grabWindow(desktop, geometry.left(), geometry.top(), geometry.width() - 1,
                                     geometry.height() - 1);
    return picture;
}

} // namespace QMWidgets
