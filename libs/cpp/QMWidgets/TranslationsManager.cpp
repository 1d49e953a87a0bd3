/*
 * Picks the interface language and swaps three translators to match. The first call to instance()
 * builds the manager, which takes the stored or system language, reduces it to a supported code
 * and applies it through setLanguage(). The three path prefixes are still empty at that moment;
 * their setters only store text, so reload() has to follow them before files are looked up under
 * the new paths.
 */
#include "TranslationsManager.h"

#include "App.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTranslator>

namespace QMWidgets {

TranslationsManager* TranslationsManager::instance()
{
    // Lives for the rest of the process, like the translators it installs.
    static TranslationsManager* manager = new TranslationsManager;
    return manager;
}

TranslationsManager::TranslationsManager()
    : m_qtTranslator(new QTranslator(this))
    , m_libsTranslator(new QTranslator(this))
    , m_appTranslator(new QTranslator(this))
{
    const QString stored = App::instance()->value("Language", QLocale::system().name()).toString();
    // setLanguage() writes the code back under the same key, so a system locale used as the
    // default becomes the stored setting.
    setLanguage(supportedCode(stored));
}

QString TranslationsManager::supportedCode(const QString& localeOrSetting)
{
    static const char* const codes[] = { "de", "ru", "es", "fr", "hi", "it", "pt", "ko", "ar", "zh_CN" };
    for (const char* code : codes) {
        // Case matters: "en_DE" does not match "de" and ends as "en"; so does "zh_TW", since only
        // "zh_CN" is listed.
        if (localeOrSetting.contains(QLatin1String(code)))
            return QLatin1String(code);
    }
    return QStringLiteral("en");
}

QStringList TranslationsManager::translationPaths(const QString& code) const
{
    // setLanguage() pairs these with its translators by index, so both orders must agree.
    return {
        ":/" + m_qtPrefix + "Translations/qt_" + code,
        ":/" + m_libsPrefix + "/Translations/libs_" + code,
        ":/" + m_appPrefix + "Translations/" + QCoreApplication::applicationName() + "_" + code,
    };
}

void TranslationsManager::setLanguage(const QString& code)
{
    QTranslator* const translators[] = { m_qtTranslator, m_libsTranslator, m_appTranslator };
    // Removed for every language, so that "en", which loads nothing, shows the source texts.
    for (QTranslator* t : translators)
        QCoreApplication::removeTranslator(t);

    if (code != QLatin1String("en")) {
        const QStringList paths = translationPaths(code);
        for (int i = 0; i < 3; ++i) {
            // A missing file leaves the translator empty; it is installed all
            // the same so that the texts simply stay as written.
            translators[i]->load(paths.at(i));
            QCoreApplication::installTranslator(translators[i]);
        }
    }

    m_language = code;
    QGuiApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    App::instance()->setValue("Language", code);
    App::instance()->setLanguage(code);
}

void TranslationsManager::reload() { setLanguage(m_language); }
QString TranslationsManager::language() const { return m_language; }
void TranslationsManager::setQtTranslationsPrefix(const QString& prefix) { m_qtPrefix = prefix; }
void TranslationsManager::setLibsTranslationsPrefix(const QString& prefix) { m_libsPrefix = prefix; }
void TranslationsManager::setAppTranslationsPrefix(const QString& prefix) { m_appPrefix = prefix; }

} // namespace QMWidgets
