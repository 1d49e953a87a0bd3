/*
 * Shows a heading above a column of four picture buttons and opens a web page when one is clicked.
 * Each button's slot passes a fixed network name to one shared method, which puts it, with the
 * application's name, into an address template set at construction and gives the result to the
 * desktop's browser. The share links held by App only decide a flag for three of the buttons; they
 * are not the addresses opened here.
 */
#include "JoinWidget.h"

#include "App.h"
#include "MakerAddresses.h"
#include "TellWidget.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace QMWidgets {

JoinWidget::JoinWidget(QWidget* parent)
    : QFrame(parent)
    , m_addressTemplate(QString(MakerAddresses::site) + "/apps/appscontrol/index.php?app=%1&social=%2")
{
    const App* app = App::instance();
    // The flag is true when App has a non-empty share link for the network; the mail button below
    // depends on no link and gets true outright.
    QPushButton* facebook = makeShareButton("FaceBookJoinButton", !app->facebookShareLink().isEmpty());
    QPushButton* twitter = makeShareButton("TwitterJoinButton", !app->twitterShareLink().isEmpty());
    QPushButton* vkontakte = makeShareButton("VKontakteJoinButton", !app->vkontakteShareLink().isEmpty());
    QPushButton* email = makeShareButton("EmailJoinButton", true);
    // The buttons are pictures; a screen reader says where each one leads.
    facebook->setAccessibleName(tr("Join us on Facebook"));
    twitter->setAccessibleName(tr("Join us on Twitter"));
    vkontakte->setAccessibleName(tr("Join us on VKontakte"));
    email->setAccessibleName(tr("Join us by e-mail"));

    connect(facebook, &QPushButton::clicked, this, &JoinWidget::slotFaceBookClicked);
    connect(twitter, &QPushButton::clicked, this, &JoinWidget::slotTwitterClicked);
    connect(vkontakte, &QPushButton::clicked, this, &JoinWidget::slotVKontakteClicked);
    connect(email, &QPushButton::clicked, this, &JoinWidget::slotEmailClicked);

    const bool small = App::isSmallScreen();
    // The same test picks the opening and the closing tag, so each pair has to change together.
    // The translated lines between them carry their own line breaks.
    QString heading = small ? "<H5>" : "<H1>";
    heading += tr("Join us and stay informed<br>about our");
    heading += small ? "</H5>" : "</H1>";
    heading += small ? "<H4>" : "<H2>";
    heading += tr("   1. FREE APP Actions<br>");
    heading += tr("   2. APP Updates<br>");
    heading += tr("   3. New APPs<br>");
    heading += tr("   4. Important News<br>");
    heading += tr("   and more...");
    heading += small ? "</H4>" : "</H2>";
    auto* headingLabel = new QLabel(heading);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(10, 10, 10, 10);
    buttons->addWidget(facebook);
    buttons->addWidget(twitter);
    buttons->addWidget(vkontakte);
    buttons->addWidget(email);

    auto* centred = new QHBoxLayout;
    centred->setSpacing(0);
    centred->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides keep the button column in the middle when the widget is wider
    // than it.
    centred->addStretch(0);
    centred->addLayout(buttons);
    centred->addStretch(0);

    auto* layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(headingLabel);
    layout->addLayout(centred);
    // Installing the layout makes this widget the parent of the heading and the buttons placed in
    // it, so they are deleted with it.
    setLayout(layout);
}

void JoinWidget::openCommunityPage(const QString& network)
{
    // The first arg() fills %1 and the second %2, so the order matters: an application named Demo
    // and the network facebook give a query of app=Demo&social=facebook.
    const QString address = m_addressTemplate.arg(QCoreApplication::applicationName()).arg(network);
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void JoinWidget::slotFaceBookClicked() { openCommunityPage("facebook"); }
void JoinWidget::slotTwitterClicked() { openCommunityPage("twitter"); }
void JoinWidget::slotVKontakteClicked() { openCommunityPage("vkontakte"); }
void JoinWidget::slotEmailClicked() { openCommunityPage("email"); }

} // namespace QMWidgets
