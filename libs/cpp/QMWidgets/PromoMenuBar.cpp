/*
 * Builds a horizontal bar of flat buttons and the menu behind its "More" button. Button clicks go
 * to slots of the application object, looked up by name, while menu entries made by addUrlAction
 * carry a URL through one shared signal mapper to slotCallUrl, which opens it. Store entries take
 * the same path once their link has been put together. The constructor creates all buttons, so the
 * hide methods can be called at any time afterwards.
 */
#include "PromoMenuBar.h"

#include "App.h"
#include "AppButton.h"
#include "LazyIconEngine.h"
#include "MakerAddresses.h"
#include "MenuPlacement.h"
#include "Styling.h"

#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QSignalMapper>
#include <QUrl>

namespace QMWidgets {

namespace {

const QSize kButtonSize(60, 32);

} // namespace

PromoMenuBar::PromoMenuBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("MenuBar");

    // triggered() carries no URL, so the mapper looks up the string stored for the sending action
    // and passes that on to slotCallUrl.
    m_mapper = new QSignalMapper(this);
    connect(m_mapper, &QSignalMapper::mappedString, this, &PromoMenuBar::slotCallUrl);

    m_introButton = new QPushButton;
    m_moreButton = new QPushButton;
    m_rateButton = new QPushButton;
    m_moreAppsButton = new QPushButton;
    m_shareButton = new QPushButton;
    m_joinButton = new QPushButton;
    m_introButton->setObjectName("IntroButton");
    m_moreButton->setObjectName("MoreButton");
    m_rateButton->setObjectName("RateButton");
    m_moreAppsButton->setObjectName("MoreAppsButton");
    m_shareButton->setObjectName("ShareButton");
    m_joinButton->setObjectName("JoinButton");
    // The application button is not in this list because it is created further down; it gets the
    // same flatness and size there.
    const QList<QPushButton*> plain = { m_introButton, m_moreButton, m_rateButton,
                                        m_moreAppsButton, m_shareButton, m_joinButton };
    for (QPushButton* button : plain)
        button->setFlat(true);
    setToolTipAndAccessibleName(m_introButton, tr("Introduction"));
    setToolTipAndAccessibleName(m_moreButton, tr("More"));
    setToolTipAndAccessibleName(m_rateButton, tr("Rate App"));
    setToolTipAndAccessibleName(m_moreAppsButton, tr("More Apps"));
    setToolTipAndAccessibleName(m_shareButton, tr("Share"));
    setToolTipAndAccessibleName(m_joinButton, tr("Join Us"));

    m_moreMenu = new QMenu(m_moreButton);
    m_moreButton->setMenu(m_moreMenu);
    MenuPlacement::besideOpener(m_moreMenu);
    // These two start hidden, although they are connected and laid out like the others.
    m_moreAppsButton->hide();
    m_rateButton->hide();

    m_appButton = new AppButton;
    m_appButton->setFlat(true);
    m_appButton->setObjectName("AppButton");
    setToolTipAndAccessibleName(m_appButton, tr("App Menu"));

    for (QPushButton* button : plain)
        button->setFixedSize(kButtonSize);
    m_appButton->setFixedSize(kButtonSize);

    // By signature, so that a host without the App only loses these buttons.
    QObject* app = QCoreApplication::instance();
    connect(m_introButton, SIGNAL(clicked()), app, SLOT(slotHelp()));
    connect(m_rateButton, SIGNAL(clicked()), app, SLOT(slotRateApp()));
    connect(m_moreAppsButton, SIGNAL(clicked()), app, SLOT(slotShowMoreApps()));
    connect(m_shareButton, SIGNAL(clicked()), app, SLOT(slotShareApp()));
    connect(m_joinButton, SIGNAL(clicked()), app, SLOT(slotJoin()));
    // quit() is a slot of QCoreApplication itself, so this connection works with a plain
    // application object too.
    connect(m_appButton, SIGNAL(quitPressed()), app, SLOT(quit()));

    // Both groups start empty and are filled through addRightWidget and addCenterWidget; the right
    // group comes before the introduction button.
    m_rightGroup = new QHBoxLayout;
    m_centerGroup = new QHBoxLayout;
    m_centerGroup->setContentsMargins(0, 0, 0, 0);
    m_centerGroup->setSpacing(0);

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->addWidget(m_moreButton);
    // The two equal stretches share the spare width, which puts the centre group midway between
    // the "More" button and the right-hand buttons, not necessarily in the middle of the bar.
    layout->addStretch(1);
    layout->addLayout(m_centerGroup);
    layout->addStretch(1);
    layout->addLayout(m_rightGroup);
    layout->addWidget(m_introButton);
    layout->addWidget(m_shareButton);
    layout->addWidget(m_joinButton);
    layout->addWidget(m_moreAppsButton);
    layout->addWidget(m_rateButton);
    layout->addWidget(m_appButton);
    // Makes the bar the parent of the buttons, which were created without one, so they are deleted
    // with it.
    setLayout(layout);

    // Without an App instance nothing is hidden here. In a promotion-free App the introduction
    // button is the only one of the bar's own buttons left showing.
    const App* theApp = App::instance();
    if (theApp && theApp->isPromotionFree()) {
        m_appButton->hide();
        m_appButton->hideSupportPage();
        m_moreButton->hide();
        m_appButton->hideRate();
        m_rateButton->hide();
        m_appButton->hideMoreApps();
        m_moreAppsButton->hide();
        m_shareButton->hide();
        m_appButton->hideShare();
        m_joinButton->hide();
        m_appButton->hideJoin();
    }
}

// Wraps the pixmap in an icon and leaves the rest to the QIcon overload.
void PromoMenuBar::addUrlAction(const QPixmap& pixmap, const QString& title, const QString& url)
{
    addUrlAction(QIcon(pixmap), title, url);
}

void PromoMenuBar::addUrlAction(const QIcon& icon, const QString& title, const QString& url)
{
    // The bar owns the action, since QMenu::addAction(QAction*) does not take ownership.
    auto* action = new QAction(icon, title, this);
    connect(action, SIGNAL(triggered()), m_mapper, SLOT(map()));
    // Needed as well as the connection: map() emits nothing for a sender that has no mapping.
    m_mapper->setMapping(action, url);
    m_moreMenu->addAction(action);
}

// Only the slug is lowercased; the id goes in unchanged. Slug "Tuner" and id "id42" give a link
// ending in "/app/tuner/id42?ls=1&mt=12".
QString PromoMenuBar::storeAppLink(const QString& slug, const QString& id)
{
    return QString("https://") + MakerAddresses::appStoreHost + "/app/" + slug.toLower() + "/" + id
           + "?ls=1&mt=12";
}

void PromoMenuBar::addStoreApp(const QPixmap& pixmap, const QString& title, const QString& slug,
                               const QString& id)
{
    addUrlAction(pixmap, title, storeAppLink(slug, id));
}

void PromoMenuBar::addStoreApp(const QIcon& icon, const QString& title, const QString& slug,
                               const QString& id)
{
    addUrlAction(icon, title, storeAppLink(slug, id));
}

void PromoMenuBar::addSeparator() { m_moreMenu->addSeparator(); }
// Hides QWidget::addAction: called on a PromoMenuBar, it puts the action into the "More" menu, not
// into the bar's own action list. The caller keeps ownership.
void PromoMenuBar::addAction(QAction* action) { m_moreMenu->addAction(action); }

void PromoMenuBar::addMoreAppsAction()
{
    // Separators on both sides set the entry apart; by default QMenu collapses doubled ones and
    // does not show one at either end of the menu.
    m_moreMenu->addSeparator();
    m_moreMenu->addAction(LazyIconEngine::icon(":/moreappsicon.png"), tr("More Apps"),
                          QCoreApplication::instance(), SLOT(slotShowMoreApps()));
    m_moreMenu->addSeparator();
}

QMenu* PromoMenuBar::moreMenu() const { return m_moreMenu; }

// Widgets appear in the order of the calls, and the layout makes the bar their parent.
void PromoMenuBar::addCenterWidget(QWidget* widget) { m_centerGroup->addWidget(widget); }
void PromoMenuBar::addRightWidget(QWidget* widget) { m_rightGroup->addWidget(widget); }

void PromoMenuBar::hideSupportPage() { m_appButton->hideSupportPage(); }
void PromoMenuBar::hideIntro() { m_introButton->hide(); }
void PromoMenuBar::hideIntroButton() { m_introButton->hide(); }
void PromoMenuBar::hideMore() { m_moreButton->hide(); }
void PromoMenuBar::hideMoreButton() { m_moreButton->hide(); }

// Passes the request to the application button too, whereas hideRateButton touches only the button
// in the bar. The other paired hide methods for more apps, share and join differ in the same way.
void PromoMenuBar::hideRate()
{
    m_appButton->hideRate();
    m_rateButton->hide();
}

void PromoMenuBar::hideRateButton() { m_rateButton->hide(); }

// An entry added by addMoreAppsAction stays in the "More" menu.
void PromoMenuBar::hideMoreApps()
{
    m_appButton->hideMoreApps();
    m_moreAppsButton->hide();
}

void PromoMenuBar::hideMoreAppsButton() { m_moreAppsButton->hide(); }

void PromoMenuBar::hideShare()
{
    m_shareButton->hide();
    m_appButton->hideShare();
}

void PromoMenuBar::hideShareButton() { m_shareButton->hide(); }

void PromoMenuBar::hideJoin()
{
    m_joinButton->hide();
    m_appButton->hideJoin();
}

void PromoMenuBar::hideJoinButton() { m_joinButton->hide(); }

void PromoMenuBar::slotCallUrl(const QString& strUrl)
{
    // Tolerant parsing mends small slips in the address, such as a bare space, which becomes %20.
    QDesktopServices::openUrl(QUrl(strUrl, QUrl::TolerantMode));
}

} // namespace QMWidgets
