#include "AppMenu.h"

#include "App.h"
#include "LazyIconEngine.h"

#include <QAction>
#include <QIcon>

namespace QMWidgets {

namespace {

// Without the program's App there is no distribution marker to look at;
// such a host is treated as a store build.
bool storeBuild()
{
    return App::instance() ? App::isStoreBuild() : true;
}

// Some pictures double as the promotion bar's wide button pictures, with
// their motif in the middle; a menu shows their centre square, undistorted.
// They are read when the menu first opens, not while the window is built.
QIcon menuIcon(const char* resource)
{
    return LazyIconEngine::icon(QString::fromLatin1(resource), LazyIconEngine::CentreSquare);
}

void hideAction(QAction* action)
{
    if (action)
        action->setVisible(false);
}

} // namespace

AppMenu::AppMenu(QWidget* parent)
    : QMenu(parent)
{
    // Connected by signature to whatever application object runs: when it is
    // not the App, Qt reports the failed connections and the entries do nothing.
    QObject* app = QCoreApplication::instance();

    if (storeBuild())
        m_rateAction = addAction(menuIcon(":/star.png"), tr("Rate this App"), app, SLOT(slotRateApp()));
    m_shareAction = addAction(menuIcon(":/share_hover.png"), tr("Share"), app, SLOT(slotShareApp()));
    m_joinAction = addAction(menuIcon(":/join_hover.png"), tr("Join Us"), app, SLOT(slotJoin()));
    m_moreAppsAction = addAction(menuIcon(":/moreappsicon.png"), tr("More Apps"), app, SLOT(slotShowMoreApps()));
    addAction(menuIcon(":/feedback.png"), tr("Contact Us"), app, SLOT(slotContactUs()));
    m_supportPageAction = addAction(menuIcon(":/webpage.png"), tr("Support Page"), app, SLOT(slotSupportPage()));
    if (!storeBuild())
        m_rateAction = addAction(menuIcon(":/star.png"), tr("Check Updates"), app, SLOT(slotCheckUpdate()));
    addAction(menuIcon(":/appicon.png"), tr("About"), app, SLOT(slotAbout()));
    addSeparator();
    addAction(tr("Quit"), this, SIGNAL(quitPressed()));
}

void AppMenu::hideRate() { hideAction(m_rateAction); }
void AppMenu::hideShare() { hideAction(m_shareAction); }
void AppMenu::hideJoin() { hideAction(m_joinAction); }
void AppMenu::hideMoreApps() { hideAction(m_moreAppsAction); }
void AppMenu::hideSupportPage() { hideAction(m_supportPageAction); }

} // namespace QMWidgets
