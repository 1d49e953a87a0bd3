/*
 * Checks the dialog that offers the tutorial: its check box writes a setting, Yes opens a web
 * address and No opens nothing. The tests click the real buttons, and the addresses that would be
 * opened are read from the shared UrlCatcher. init() runs before each test and clears both the
 * catcher and the stored setting, so that no test sees what another left behind.
 */
#include "AppTestMain.h"
#include "UrlCatcher.h"

#include <QMWidgets/LinkDialog.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/TranslationsManager.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>

using QMWidgets::App;
using QMWidgets::LinkDialog;

class tst_LinkDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rememberBoxFollowsTheSetting();
    void yesOpensTheTutorialOfTheLanguage_data();
    void yesOpensTheTutorialOfTheLanguage();
    void noOpensNothing();

private:
    QPushButton* button(LinkDialog& dialog, const QString& text);
    UrlCatcher m_catcher;
};

void tst_LinkDialog::init()
{
    m_catcher.clear();
    // The tests check whether this key exists at all, so it is removed, not set to a default.
    App::instance()->settings()->remove("Strumvale/ShowTutoralDialog");
}

QPushButton* tst_LinkDialog::button(LinkDialog& dialog, const QString& text)
{
    // The text must match exactly, including the "&" of the shortcut. Without a match the result
    // is null, which callers check before clicking.
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void tst_LinkDialog::rememberBoxFollowsTheSetting()
{
    {
        // This dialog is destroyed at the end of the block, so the second one can know the state
        // of the box only from the settings.
        LinkDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Strumvale Information"));
        auto* box = dialog.findChild<QCheckBox*>();
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        // Building the dialog alone must not store anything.
        QVERIFY(!App::instance()->settings()->contains("Strumvale/ShowTutoralDialog"));

        // Written at once, not when the dialog closes.
        box->setChecked(true);
        // The stored value is the reverse of the box: ticked means false, do not show. value()
        // takes the key without the "Strumvale/" that settings() needs.
        QCOMPARE(App::instance()->value("ShowTutoralDialog"), QVariant(false));
        box->setChecked(false);
        QCOMPARE(App::instance()->value("ShowTutoralDialog"), QVariant(true));
        box->setChecked(true);
    }
    LinkDialog again(nullptr);
    QVERIFY(again.findChild<QCheckBox*>()->isChecked());
}

void tst_LinkDialog::yesOpensTheTutorialOfTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("path");
    // English has no language folder in its path, the other languages have their code in front.
    QTest::newRow("en") << "en" << "/tutorial/tutorial.htm";
    QTest::newRow("ru") << "ru" << "/ru/tutorial/tutorial.htm";
    QTest::newRow("de") << "de" << "/de/tutorial/tutorial.htm";
}

void tst_LinkDialog::yesOpensTheTutorialOfTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, path);
    // Set before the dialog is built, and put back to English at the end because the manager is
    // shared by all tests.
    QMWidgets::TranslationsManager::instance()->setLanguage(language);

    LinkDialog dialog(nullptr);
    dialog.show();
    QPushButton* yes = button(dialog, "&Yes");
    QVERIFY(yes);
    yes->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // Comparing the whole list also catches an address opened twice.
    QCOMPARE(m_catcher.urls, QList<QUrl>{ QUrl(QString(QMWidgets::MakerAddresses::site) + path) });
    QMWidgets::TranslationsManager::instance()->setLanguage("en");
}

void tst_LinkDialog::noOpensNothing()
{
    LinkDialog dialog(nullptr);
    dialog.show();
    QPushButton* no = button(dialog, "&No");
    QVERIFY(no);
    no->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_catcher.urls.isEmpty());
    // Answering No without touching the box leaves the setting unwritten, so the box alone decides
    // it.
    QVERIFY(!App::instance()->settings()->contains("Strumvale/ShowTutoralDialog"));
}

STRUMVALE_APP_TEST_MAIN(tst_LinkDialog)
#include "tst_LinkDialog.moc"
