/*
 * Gives a push button its application menu, forwarding the menu's quit signal outwards and the
 * owner's hide calls inwards.
 */
#include "AppButton.h"

#include "AppMenu.h"
#include "MenuPlacement.h"

namespace QMWidgets {

AppButton::AppButton(QWidget* parent)
    : QPushButton(parent)
    , m_menu(new AppMenu(this))
{
    connect(m_menu, &AppMenu::quitPressed, this, &AppButton::quitPressed);
    // setMenu() takes no ownership; the menu goes with the button because it is its child.
    setMenu(m_menu);
    MenuPlacement::besideOpener(m_menu);
}

AppMenu* AppButton::appMenu() const { return m_menu; }

void AppButton::hideRate() { m_menu->hideRate(); }
void AppButton::hideShare() { m_menu->hideShare(); }
void AppButton::hideJoin() { m_menu->hideJoin(); }
void AppButton::hideMoreApps() { m_menu->hideMoreApps(); }
void AppButton::hideSupportPage() { m_menu->hideSupportPage(); }

} // namespace QMWidgets
