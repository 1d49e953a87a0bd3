#pragma once

#include <QMenu>

class QAction;

namespace QMWidgets {

// The application menu: the user-facing services of the App (rating or the
// update check, sharing, joining, other apps, contact, support, about) and
// "Quit". "Quit" only raises quitPressed(); the owner decides what ends.
class AppMenu : public QMenu
{
    Q_OBJECT
public:
    explicit AppMenu(QWidget* parent = nullptr);

    // Each hides its entry for good; an entry this build lacks is ignored.
    void hideRate();
    void hideShare();
    void hideJoin();
    void hideMoreApps();
    void hideSupportPage();

signals:
    void quitPressed();

private:
    // "Rate this App" on store builds, "Check Updates" otherwise.
    QAction* m_rateAction = nullptr;
    QAction* m_shareAction = nullptr;
    QAction* m_joinAction = nullptr;
    QAction* m_moreAppsAction = nullptr;
    QAction* m_supportPageAction = nullptr;
};

} // namespace QMWidgets
