#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

namespace QMMusic {

// Six web links about one instrument: five shop categories ("Must Have",
// "Nice to Have", "Read", "Hear", "See") and its encyclopedia article, chosen
// once, when the shop is made, from the country of a locale. Each instrument
// has its own subclass; a bare base has six empty links.
class MusicShopBase : public QObject
{
    Q_OBJECT
public:
    explicit MusicShopBase(QObject* parent = nullptr);

    QString mustHaveLink() const;
    QString niceToHaveLink() const;
    QString readLink() const;
    QString hearLink() const;
    QString seeLink() const;
    QString wikipediaLink() const;

    // One instrument's category numbers per country site (in the order of
    // ShopLinks::Site) and link order, and its article titles. A site may
    // leave a link at the United States site's (KeepDefault).
    static constexpr int KeepDefault = 0;
    struct Catalogue
    {
        int categories[5][5];
        const char* englishTitle;
        const char* germanTitle;
        const char* frenchTitle;
    };

    // The six links in menu order ("Must Have", "Nice to Have", "Read",
    // "Hear", "See", "Wikipedia") for the country of the given locale.
    static QStringList links(const Catalogue& catalogue, const QLocale& locale);

protected:
    // Fills the six links for the country of the given locale.
    void fillLinks(const Catalogue& catalogue, const QLocale& locale);

private:
    QString m_mustHaveLink;
    QString m_niceToHaveLink;
    QString m_readLink;
    QString m_hearLink;
    QString m_seeLink;
    QString m_wikipediaLink;
};

} // namespace QMMusic
