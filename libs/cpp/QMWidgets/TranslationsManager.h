#pragma once

#include <QObject>
#include <QString>

class QTranslator;

namespace QMWidgets {

// Chooses the user-interface language once per run and installs the
// toolkit's, the libraries' and the application's translators for it.
class TranslationsManager : public QObject
{
    Q_OBJECT
public:
    static TranslationsManager* instance();

    void setLanguage(const QString& code);
    void reload();
    QString language() const;

    void setQtTranslationsPrefix(const QString& prefix);
    void setLibsTranslationsPrefix(const QString& prefix);
    void setAppTranslationsPrefix(const QString& prefix);

    // The supported code found in a setting or locale name ("de_AT" gives
    // "de"), or "en" when none is found.
    static QString supportedCode(const QString& localeOrSetting);

    // The three resource paths loaded for a language, in loading order.
    QStringList translationPaths(const QString& code) const;

private:
    TranslationsManager();

    QTranslator* m_qtTranslator;
    QTranslator* m_libsTranslator;
    QTranslator* m_appTranslator;
    QString m_language;
    QString m_appPrefix;
    QString m_libsPrefix;
    QString m_qtPrefix;
};

} // namespace QMWidgets
