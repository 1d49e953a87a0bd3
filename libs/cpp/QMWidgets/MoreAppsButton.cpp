/*
 * Builds a drop-down of links that share one signal mapper: a triggered entry goes to the mapper,
 * which finds the address stored for it and passes that to slotCallUrl to be opened on the
 * desktop. Entries handed to addAction bypass the mapper and keep their own connections.
 */
#include "MoreAppsButton.h"

#include "MakerAddresses.h"
#include "MenuPlacement.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QSignalMapper>
#include <QUrl>

namespace QMWidgets {

MoreAppsButton::MoreAppsButton(QWidget* parent)
    : QPushButton(parent)
{
    m_mapper = new QSignalMapper(this);
    connect(m_mapper, &QSignalMapper::mappedString, this, &MoreAppsButton::slotCallUrl);
    m_menu = new QMenu(this);
    setMenu(m_menu);
    // The menu's parent is this button, which the placement takes as the opener.
    MenuPlacement::besideOpener(m_menu);
}

void MoreAppsButton::addUrlAction(const QPixmap& pixmap, const QString& title, const QString& url)
{
    auto* action = new QAction(QIcon(pixmap), title, this);
    connect(action, SIGNAL(triggered()), m_mapper, SLOT(map()));
    m_mapper->setMapping(action, url);
    m_menu->addAction(action);
}

void MoreAppsButton::addStoreApp(const QPixmap& pixmap, const QString& title, const QString& slug,
                                 const QString& id)
{
    // Slug "MyApp" with id "id42" gives the path "/app/myapp/id42".
    const QString link = QString("https://") + MakerAddresses::appStoreHost + "/app/" + slug.toLower()
                         + "/" + id + "?ls=1&mt=12";
    addUrlAction(pixmap, title, link);
}

void MoreAppsButton::addSeparator() { m_menu->addSeparator(); }

void MoreAppsButton::addAction(QAction* action) { m_menu->addAction(action); }

void MoreAppsButton::slotCallUrl(QString strUrl)
{
    QDesktopServices::openUrl(QUrl(strUrl, QUrl::TolerantMode));
}

} // namespace QMWidgets
