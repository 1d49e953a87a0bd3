/*
 * Checks how a stored or system language code is reduced to a supported one, and what choosing a
 * language changes. The reduction is tested as a plain function over a table, while the other
 * tests go through the shared App and TranslationsManager instances. Qt Test runs the slots in the
 * order they are declared, and the first one needs settings that hold no language yet, so the test
 * that stores languages comes last.
 */
#include "AppTestMain.h"

#include <QMWidgets/TranslationsManager.h>

#include <QLocale>
#include <QSettings>

using QMWidgets::App;
using QMWidgets::TranslationsManager;

class tst_TranslationsManager : public QObject
{
    Q_OBJECT
private slots:
    void firstUseFollowsTheSystemLocale();
    void supportedCode_data();
    void supportedCode();
    void translationPaths();
    void setLanguageStoresAndSwitchesDirection();
};

void tst_TranslationsManager::firstUseFollowsTheSystemLocale()
{
    // Nothing stored yet: the locale's name decides, and the result is kept.
    QVERIFY(!App::instance()->settings()->contains("Strumvale/Language"));
    const QString expected = TranslationsManager::supportedCode(QLocale::system().name());
    QCOMPARE(App::instance()->language(), expected);
    QCOMPARE(App::instance()->value("Language").toString(), expected);
    QCOMPARE(TranslationsManager::instance()->language(), expected);
}

void tst_TranslationsManager::supportedCode_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("code");
    QTest::newRow("austrian german") << "de_AT" << "de";
    QTest::newRow("us english") << "en_US" << "en";
    // Sharing the language part with zh_CN is not enough: "zh_TW" falls back to English.
    QTest::newRow("traditional chinese") << "zh_TW" << "en";
    QTest::newRow("simplified chinese") << "zh_CN" << "zh_CN";
    // "ru_de" contains two known codes, so the expected "de" pins down which one is tried first.
    QTest::newRow("german tested before russian") << "ru_de" << "de";
    QTest::newRow("case-sensitive country") << "es_AR" << "es";
    QTest::newRow("arabic") << "ar_EG" << "ar";
    QTest::newRow("empty") << "" << "en";
    QTest::newRow("unknown code") << "xx" << "en";
}

void tst_TranslationsManager::supportedCode()
{
    QFETCH(QString, stored);
    QFETCH(QString, code);
    QCOMPARE(TranslationsManager::supportedCode(stored), code);
}

void tst_TranslationsManager::translationPaths()
{
    // The order of the list counts as well as its text.
    const QStringList paths = TranslationsManager::instance()->translationPaths("de");
    QCOMPARE(paths, QStringList({ ":/Translations/qt_de", "://Translations/libs_de", ":/Translations/Strumvale_de" }));
}

void tst_TranslationsManager::setLanguageStoresAndSwitchesDirection()
{
    TranslationsManager* manager = TranslationsManager::instance();
    // Arabic goes first so that the next call has a right-to-left layout to turn back.
    manager->setLanguage("ar");
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(App::instance()->language(), QString("ar"));

    // Any code is accepted and stored; the next start reduces it again.
    manager->setLanguage("nl");
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(App::instance()->value("Language").toString(), QString("nl"));
    QCOMPARE(manager->language(), QString("nl"));

    manager->setLanguage("en");
    QCOMPARE(App::instance()->language(), QString("en"));
    // Texts stay as written: no translation file ships.
    QCOMPARE(QCoreApplication::translate("QMWidgets::App", "Quit"), QString("Quit"));
}

STRUMVALE_APP_TEST_MAIN(tst_TranslationsManager)
#include "tst_TranslationsManager.moc"
