// The share and join panels and their dialogs: which buttons show, and the
// exact link each button opens.

#include "AccessibleNames.h"
#include "AppTestMain.h"
#include "UrlCatcher.h"

#include <QMWidgets/App.h>
#include <QMWidgets/JoinDialog.h>
#include <QMWidgets/JoinWidget.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/TellDialog.h>
#include <QMWidgets/TellWidget.h>

#include <QLabel>
#include <QPushButton>

using namespace QMWidgets;

// The tests click the real buttons and compare what UrlCatcher collected with the expected text.
// Which buttons show depends on the share links held by the App, so those are set anew before each
// test.
class tst_TellWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void buttonsFollowTheShareLinks();
    void links_data();
    void links();
    void dialogs();
    void everyButtonHasAnAccessibleName();

private:
    // Takes the web and mail links the buttons open, so that a click can be checked here instead
    // of starting a browser or mail program.
    UrlCatcher m_catcher{ { "http", "https", "mailto" } };
};

void tst_TellWidget::init()
{
    // buttonsFollowTheShareLinks() empties the Twitter link on the shared App; without this call
    // the later tests would miss that button.
    App::instance()->initShareLinks();
    m_catcher.clear();
}

void tst_TellWidget::buttonsFollowTheShareLinks()
{
    const QStringList tellNames = { "FaceBookShareButton", "TwitterShareButton", "VKontakteShareButton",
                                    "EmailShareButton" };
    const QStringList joinNames = { "FaceBookJoinButton", "TwitterJoinButton", "VKontakteJoinButton",
                                    "EmailJoinButton" };
    // Returns the names whose button exists and is not hidden, in the order given. It asks
    // isHidden() because the panels are not shown here, and isVisible() would be false for every
    // button.
    auto shown = [](QWidget* panel, const QStringList& names) {
        QStringList visible;
        for (const QString& name : names) {
            auto* button = panel->findChild<QPushButton*>(name);
            if (button && !button->isHidden())
                visible << name;
        }
        return visible;
    };

    TellWidget tell;
    JoinWidget join;
    QCOMPARE(shown(&tell, tellNames), tellNames);
    QCOMPARE(shown(&join, joinNames), joinNames);
    // One button stands for the look of the rest: flat, checkable, without text and of a fixed
    // place size.
    auto* first = tell.findChild<QPushButton*>("FaceBookShareButton");
    QVERIFY(first->isFlat() && first->isCheckable() && first->text().isEmpty());
    QCOMPARE(first->size(), QSize(190, 35));

    // New panels are built after the change, so what is tested is the link as it stands at
    // construction. The one share link governs the button in both panels: without it the join
    // panel loses its Twitter button too.
    App::instance()->setTwitterShareLink(QString());
    TellWidget tellWithoutTwitter;
    JoinWidget joinWithoutTwitter;
    QCOMPARE(shown(&tellWithoutTwitter, tellNames),
             (QStringList{ "FaceBookShareButton", "VKontakteShareButton", "EmailShareButton" }));
    QCOMPARE(shown(&joinWithoutTwitter, joinNames),
             (QStringList{ "FaceBookJoinButton", "VKontakteJoinButton", "EmailJoinButton" }));
}

void tst_TellWidget::links_data()
{
    QTest::addColumn<bool>("join");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("link");

    const QString site = MakerAddresses::site;
    // The join links differ just in the last word. EmailJoinButton opens such a page as well,
    // whereas EmailShareButton opens a mailto link.
    const QString community = site + "/apps/appscontrol/index.php?app=Strumvale&social=";
    QTest::newRow("share facebook") << false << "FaceBookShareButton" << site + "/apps/strumvale/strumvalefacebook.php";
    QTest::newRow("share twitter") << false << "TwitterShareButton" << site + "/apps/strumvale/strumvaletwitter.php";
    QTest::newRow("share vkontakte") << false << "VKontakteShareButton"
                                     << site + "/apps/strumvale/strumvalevkontakte.php";
    // The blanks and the comma stand unescaped, and the link is compared in just that form.
    QTest::newRow("share by mail") << false << "EmailShareButton"
                                   << "mailto:?subject=Check out the cool Strumvale app!&body=Hi, check out this cool "
                                      "Strumvale app - available in the App Stores: "
                                          + site + "/apps/strumvale";
    QTest::newRow("join facebook") << true << "FaceBookJoinButton" << community + "facebook";
    QTest::newRow("join twitter") << true << "TwitterJoinButton" << community + "twitter";
    QTest::newRow("join vkontakte") << true << "VKontakteJoinButton" << community + "vkontakte";
    QTest::newRow("join by mail opens the page") << true << "EmailJoinButton" << community + "email";
}

void tst_TellWidget::links()
{
    QFETCH(bool, join);
    QFETCH(QString, button);
    QFETCH(QString, link);

    // Both panels are handled as QWidget, since the buttons are found by object name and nothing
    // else of the panel is needed.
    std::unique_ptr<QWidget> panel;
    if (join)
        panel = std::make_unique<JoinWidget>();
    else
        panel = std::make_unique<TellWidget>();
    auto* target = panel->findChild<QPushButton*>(button);
    QVERIFY(target);
    target->click();
    // Compares the whole list, so a click that opens two links fails as well.
    QCOMPARE(m_catcher.links, QStringList{ link });
    // Checkable: a second click unchecks it and opens the link again.
    target->click();
    QCOMPARE(m_catcher.links.size(), 2);
}

void tst_TellWidget::dialogs()
{
    TellDialog tell;
    QCOMPARE(tell.windowTitle(), QString("Share Strumvale"));
    QCOMPARE(tell.objectName(), QString("Dialog"));
    QStringList tellTexts;
    for (QLabel* label : tell.findChildren<QLabel*>())
        tellTexts << label->text();
    // The share dialog may hold further labels, so the text is looked for among them; the join
    // dialog below must have exactly one label.
    QVERIFY(tellTexts.contains("<CENTER><H1>If you like<br>\"Strumvale\",<br>please share it with your friends.<br>"
                               "Thanks!</H1></CENTER>"));
    QVERIFY(tell.findChild<TellWidget*>());

    JoinDialog join;
    QCOMPARE(join.windowTitle(), QString("Join us"));
    QCOMPARE(join.objectName(), QString("Dialog"));
    QStringList joinTexts;
    for (QLabel* label : join.findChildren<QLabel*>())
        joinTexts << label->text();
    QCOMPARE(joinTexts, QStringList{ "<H1>Join us and stay informed<br>about our</H1><H2>   1. FREE APP Actions<br>"
                                     "   2. APP Updates<br>   3. New APPs<br>   4. Important News<br>   and more...</H2>" });

    // The casts give both pointers the one type that the braced list needs.
    for (QDialog* dialog : { static_cast<QDialog*>(&tell), static_cast<QDialog*>(&join) }) {
        // Found by its text, because PushButton is a name that styled buttons share and could
        // match another one. The & marks the shortcut letter and is part of the text.
        QPushButton* close = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "&Close")
                close = button;
        }
        QVERIFY(close);
        QCOMPARE(close->objectName(), QString("PushButton"));
        // exec() blocks, so the click is queued and runs once the dialog's event loop has started.
        // Closing this way counts as Accepted, not as Rejected.
        QTimer::singleShot(0, close, &QPushButton::click);
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
    }
    // Opening and closing the dialogs must not open a link by itself.
    QVERIFY(m_catcher.links.isEmpty());
}

// A screen reader names every picture button of the share and join dialogs.
void tst_TellWidget::everyButtonHasAnAccessibleName()
{
    TellDialog tell;
    JoinDialog join;
    for (QDialog* dialog : { static_cast<QDialog*>(&tell), static_cast<QDialog*>(&join) }) {
        // The dialog has to be on the screen because the count below is of visible buttons.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Four link buttons and Close. The fixed count keeps the next check from passing on a
        // dialog that shows no buttons.
        QCOMPARE(visibleButtons(dialog), 5);
        QVERIFY2(unnamedButtons(dialog).isEmpty(), qPrintable(unnamedButtons(dialog).join("; ")));
        dialog->hide();
    }
}

STRUMVALE_APP_TEST_MAIN(tst_TellWidget)
#include "tst_TellWidget.moc"
