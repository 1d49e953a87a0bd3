/*
 * Walks two fixed tables of applications and hands each row to the menu bar as an icon, a title
 * and a web address built from its slug. One application stands outside the tables because its
 * call takes the slug and a store id, not a finished address.
 */
#include "PromotionEntries.h"

#include <QMWidgets/LazyIconEngine.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/PromoMenuBar.h>

namespace {

struct PromoApp
{
    const char* icon;
    const char* title;
    // Goes into the address unescaped, so it must already be valid in a URL.
    const char* slug;
};

// The maker's other applications, advertised in the "More" menu.
const PromoApp kLinksBefore[] = {
    { ":/promo/chordhaven.png", "Chordhaven Guitar", "chordhaven" },
    { ":/promo/ukemere.png", "Ukemere Ukulele", "ukemere" },
    { ":/promo/ivoryfen.png", "Ivoryfen Piano", "ivoryfen" },
    { ":/promo/mandolark.png", "Mandolark Mandolin", "mandolark" },
    { ":/promo/tunewarden.png", "Tunewarden Tuner", "tunewarden" },
    { ":/promo/pulsewick.png", "Pulsewick Metronome", "pulsewick" },
};
const PromoApp kStoreApp = { ":/promo/clefmoor.png", "Clefmoor Notes Trainer", "clefmoor" };
const char* const kStoreAppId = "id604218375";
const PromoApp kLinksAfter[] = {
    { ":/promo/bassmoor.png", "Bassmoor Bass", "bassmoor" },
    { ":/promo/balamir.png", "Balamir Balalaika", "balamir" },
};

QString appLink(const PromoApp& app)
{
    // Starting from a QString makes each + join text: "ukemere" gives the site followed by
    // /apps/ukemere/.
    return QString(QMWidgets::MakerAddresses::site) + "/apps/" + app.slug + "/";
}

} // namespace

// The icons are read when the menu first opens, not while the window is
// being built.
void addPromotionEntries(QMWidgets::PromoMenuBar* bar)
{
    using QMWidgets::LazyIconEngine;
    for (const PromoApp& app : kLinksBefore)
        bar->addUrlAction(LazyIconEngine::icon(app.icon), app.title, appLink(app));
    bar->addSeparator();
    bar->addStoreApp(LazyIconEngine::icon(kStoreApp.icon), kStoreApp.title, kStoreApp.slug, kStoreAppId);
    // Kept apart from the first table so that the store entry falls between the two runs of links.
    for (const PromoApp& app : kLinksAfter)
        bar->addUrlAction(LazyIconEngine::icon(app.icon), app.title, appLink(app));
}
