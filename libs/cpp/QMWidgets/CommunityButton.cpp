/*
 * Builds a button whose drop-down menu hands each community entry to a small slot, which passes
 * the stored link to the desktop. The setters only store text, and a link is read when its entry
 * is chosen. A host may therefore set or change links at any time after construction without
 * rebuilding the menu.
 */
#include "CommunityButton.h"

#include "MenuPlacement.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QUrl>

namespace QMWidgets {

namespace {
// Tolerant parsing accepts links as people type them, for instance turning a space into %20, where
// strict parsing would reject the link.
void openLink(const QString& link)
{
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}
} // namespace

CommunityButton::CommunityButton(QWidget* parent)
    : QPushButton(parent)
{
    // QPushButton::setMenu does not take ownership, so the button is made the menu's parent and
    // deletes it.
    auto* menu = new QMenu(this);
    // The application object shares itself; with another application object
    // (a host without App) the entry is simply not connected.
    menu->addAction(QIcon(QPixmap(":/share_hover.png")), tr("Share"), QCoreApplication::instance(),
                    SLOT(slotShareApp()));
    menu->addSeparator();
    // These connections are matched by slot name at run time: renaming a slot without changing the
    // text here still compiles, but the entry then does nothing.
    menu->addAction(QIcon(QPixmap(":/pix/facebook.png")), "FaceBook", this, SLOT(slotFaceBook()));
    menu->addAction(QIcon(QPixmap(":/pix/youtube.png")), "YouTube", this, SLOT(slotYouTube()));
    menu->addAction(QIcon(QPixmap(":/pix/twitter.png")), "Twitter", this, SLOT(slotTwitter()));
    menu->addAction(QIcon(QPixmap(":/pix/xing.png")), "Xing", this, SLOT(slotXing()));
    menu->addAction(QIcon(QPixmap(":/pix/mailru.png")), "MoiMir", this, SLOT(slotMoiMir()));
    setMenu(menu);
    MenuPlacement::besideOpener(menu);
}

void CommunityButton::setFaceBookUrl(const QString& url)
{
    faceBookUrl = url;
}

void CommunityButton::setYouTubeUrl(const QString& url)
{
    youTubeUrl = url;
}

void CommunityButton::setTwitterUrl(const QString& url)
{
    twitterUrl = url;
}

void CommunityButton::setXingUrl(const QString& url)
{
    xingUrl = url;
}

void CommunityButton::setMoiMirUrl(const QString& url)
{
    moiMirUrl = url;
}

void CommunityButton::slotFaceBook()
{
    openLink(faceBookUrl);
}

void CommunityButton::slotYouTube()
{
    openLink(youTubeUrl);
}

void CommunityButton::slotTwitter()
{
    openLink(twitterUrl);
}

void CommunityButton::slotMoiMir()
{
    openLink(moiMirUrl);
}

void CommunityButton::slotXing()
{
    openLink(xingUrl);
}

} // namespace QMWidgets
