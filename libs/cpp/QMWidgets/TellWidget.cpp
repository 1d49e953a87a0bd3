/*
 * Builds a column of share buttons and sends each click to the desktop's link handler or, for
 * mail, to App. The links are read from App twice: in the constructor, where an empty one hides
 * its button, and again at the click. A link changed in between is therefore the one opened, but
 * the button stays shown or hidden as it was built.
 */
#include "TellWidget.h"

#include "App.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace QMWidgets {

namespace {

void openLink(const QString& link)
{
    // Tolerant parsing encodes a stray space as %20, where strict parsing would give an invalid
    // URL.
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

} // namespace

QPushButton* makeShareButton(const QString& objectName, bool shown)
{
    // Pictures and hover looks come from the style sheet, by object name.
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setFlat(true);
    // Each click also flips the checked state, and nothing here resets it.
    button->setCheckable(true);
    button->setFixedSize(190, 35);
    // An explicitly hidden button stays hidden when its parent is shown, and the layout leaves no
    // gap for it.
    if (!shown)
        button->hide();
    return button;
}

TellWidget::TellWidget(QWidget* parent)
    : QFrame(parent)
{
    const App* app = App::instance();
    QPushButton* facebook = makeShareButton("FaceBookShareButton", !app->facebookShareLink().isEmpty());
    QPushButton* twitter = makeShareButton("TwitterShareButton", !app->twitterShareLink().isEmpty());
    QPushButton* vkontakte = makeShareButton("VKontakteShareButton", !app->vkontakteShareLink().isEmpty());
    QPushButton* email = makeShareButton("EmailShareButton", true);
    // The buttons are pictures; a screen reader says where each one leads.
    facebook->setAccessibleName(tr("Share on Facebook"));
    twitter->setAccessibleName(tr("Share on Twitter"));
    vkontakte->setAccessibleName(tr("Share on VKontakte"));
    email->setAccessibleName(tr("Tell a friend by e-mail"));

    connect(facebook, &QPushButton::clicked, this, &TellWidget::slotFaceBookClicked);
    connect(twitter, &QPushButton::clicked, this, &TellWidget::slotTwitterClicked);
    connect(vkontakte, &QPushButton::clicked, this, &TellWidget::slotVKontakteClicked);
    connect(email, &QPushButton::clicked, this, &TellWidget::slotEmailClicked);

    auto* layout = new QVBoxLayout;
    layout->setSpacing(6);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(facebook);
    layout->addWidget(twitter);
    layout->addWidget(vkontakte);
    layout->addWidget(email);
    // The buttons were made without a parent; installing the layout makes this widget their owner.
    setLayout(layout);
}

void TellWidget::slotFaceBookClicked() { openLink(App::instance()->facebookShareLink()); }
void TellWidget::slotTwitterClicked() { openLink(App::instance()->twitterShareLink()); }
void TellWidget::slotVKontakteClicked() { openLink(App::instance()->vkontakteShareLink()); }
void TellWidget::slotEmailClicked() { App::instance()->slotTellFriend(); }

} // namespace QMWidgets
