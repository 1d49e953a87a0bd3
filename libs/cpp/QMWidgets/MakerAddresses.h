#pragma once

// Every address of the maker and of the stores the program links to, kept in
// one place. The maker's own hosts live under reserved example domains.
namespace QMWidgets {
namespace MakerAddresses {

// The maker's domain name and web site.
inline constexpr const char* domain = "halvory.example.com";
inline constexpr const char* site = "http://www.halvory.example.com";

// Where the contact mail goes.
inline constexpr const char* contactMail = "contact@halvory.example.com";

// The application store's web host; pages of the maker's other applications
// are "https://<host>/app/<slug>/<id>".
inline constexpr const char* appStoreHost = "apps.example.net";

// The maker's affiliate storefront on each country site of the online music
// shop: the site's host and the storefront's affiliate tag, which is the
// first path element of every storefront link.
struct ShopStorefront
{
    const char* host;
    const char* tag;
};
inline constexpr ShopStorefront shopUnitedStates = { "us.musicshop.example.com", "halvory-us-20" };
inline constexpr ShopStorefront shopGermany = { "de.musicshop.example.com", "halvory-de-21" };
inline constexpr ShopStorefront shopFrance = { "fr.musicshop.example.com", "halvory-fr-21" };
inline constexpr ShopStorefront shopUnitedKingdom = { "uk.musicshop.example.com", "halvory-uk-21" };
inline constexpr ShopStorefront shopCanada = { "ca.musicshop.example.com", "halvory-ca-20" };

// The language editions of the free online encyclopedia that instrument
// articles are linked in (not the maker's, hence real hosts).
inline constexpr const char* encyclopediaEnglish = "en.wikipedia.org";
inline constexpr const char* encyclopediaGerman = "de.wikipedia.org";
inline constexpr const char* encyclopediaFrench = "fr.wikipedia.org";

// The maker's servers that count first starts of independent distributions,
// a primary and a fallback: "http://" and a host. They are kept only encoded
// (Base64 of UTF-16BE text, MTools::decodeText), so that they stay out of
// plain sight in the program; App::serverBaseUrl and
// App::fallbackServerBaseUrl decode them.
// "http://counter.halvory.example.com"
inline constexpr const char* counterServerEncoded =
    "AGgAdAB0AHAAOgAvAC8AYwBvAHUAbgB0AGUAcgAuAGgAYQBsAHYAbwByAHkALgBlAHgAYQBtAHAAbABlAC4AYwBvAG0=";
// "http://counter.halvory.example.net"
inline constexpr const char* counterFallbackServerEncoded =
    "AGgAdAB0AHAAOgAvAC8AYwBvAHUAbgB0AGUAcgAuAGgAYQBsAHYAbwByAHkALgBlAHgAYQBtAHAAbABlAC4AbgBlAHQ=";

// The web-page translation service the web view hands pages to: plain HTTP
// and its host; NativeWebView::translationUrl appends the request.
inline constexpr const char* translationService = "http://translate.example.org";

// The page the update check reads the newest build's date from, and the
// page a user who wants a newer build is sent to.
inline constexpr const char* updateCheckPage = "http://www.halvory.example.com/updates.htm";
inline constexpr const char* updatesPage = "http://www.halvory.example.com/updates/";

// The web address of the maker of the Qt toolkit, named in the legal notice.
inline constexpr const char* qtSite = "https://www.qt.io";

} // namespace MakerAddresses
} // namespace QMWidgets
