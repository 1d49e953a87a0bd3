#pragma once

#include <QPushButton>

namespace QMWidgets {

class AppMenu;

// The push button that carries the application menu. Text, icon, tool tip,
// object name and size are left to the owner.
class AppButton : public QPushButton
{
    Q_OBJECT
public:
    explicit AppButton(QWidget* parent = nullptr);

    AppMenu* appMenu() const;

    void hideRate();
    void hideShare();
    void hideJoin();
    void hideMoreApps();
    void hideSupportPage();

signals:
    // Relayed from the menu's "Quit" entry.
    void quitPressed();

private:
    AppMenu* m_menu = nullptr;
};

} // namespace QMWidgets
