/*
 * Checks a button whose drop-down menu collects web links and other actions in the order they are
 * added. Each link entry opens its own address when triggered, and the opened addresses are read
 * back from m_catcher. That catcher is shared by the test functions, so init() empties it before
 * each one and counts start from zero.
 */
#include "AppTestMain.h"
#include "UrlCatcher.h"

#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/MoreAppsButton.h>

#include <QAction>
#include <QMenu>

using QMWidgets::MoreAppsButton;

class tst_MoreAppsButton : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_catcher.clear(); }
    void newButtonHasAnEmptyMenu();
    void entriesKeepOrderAndOpenTheirOwnUrl();
    void storeAppLink();

private:
    UrlCatcher m_catcher;
};

void tst_MoreAppsButton::newButtonHasAnEmptyMenu()
{
    MoreAppsButton button(nullptr);
    QVERIFY(button.menu());
    QVERIFY(button.menu()->actions().isEmpty());
    QVERIFY(button.text().isEmpty());
    QVERIFY(button.objectName().isEmpty());
}

void tst_MoreAppsButton::entriesKeepOrderAndOpenTheirOwnUrl()
{
    MoreAppsButton button(nullptr);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    button.addUrlAction(red, "Tuner", "http://one.example.com/a");
    button.addSeparator();
    // The text repeats that of the first entry, so an address looked up by text would be found
    // out. The query with its & has to arrive whole.
    button.addUrlAction(QPixmap(), "Tuner", "http://two.example.com/b?x=1&y=2");
    auto* extra = new QAction("Extra", &button);
    button.addAction(extra);

    const QList<QAction*> actions = button.menu()->actions();
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions.at(0)->text(), QString("Tuner"));
    QVERIFY(!actions.at(0)->icon().isNull());
    QVERIFY(actions.at(1)->isSeparator());
    QVERIFY(actions.at(2)->icon().isNull());
    // Compares pointers: the menu must hold this very action, not a copy of it.
    QCOMPARE(actions.at(3), extra);

    // Triggered in reverse order, so the recorded list shows that the address belongs to the entry
    // and not to its turn.
    actions.at(2)->trigger();
    actions.at(0)->trigger();
    QCOMPARE(m_catcher.urls, (QList<QUrl>{ QUrl("http://two.example.com/b?x=1&y=2"), QUrl("http://one.example.com/a") }));
}

void tst_MoreAppsButton::storeAppLink()
{
    MoreAppsButton button(nullptr);
    button.addStoreApp(QPixmap(), "Ukulele Chords", "Ukulele-Chords", "Id123AbC");
    QCOMPARE(button.menu()->actions().size(), 1);
    QCOMPARE(button.menu()->actions().at(0)->text(), QString("Ukulele Chords"));
    button.menu()->actions().at(0)->trigger();
    QCOMPARE(m_catcher.urls.size(), 1);
    // The name part goes into the link in lower case, "Ukulele-Chords" as "ukulele-chords", while
    // the id "Id123AbC" keeps its capitals.
    QCOMPARE(m_catcher.urls.at(0),
             QUrl(QString("https://") + QMWidgets::MakerAddresses::appStoreHost
                  + "/app/ukulele-chords/Id123AbC?ls=1&mt=12"));
}

STRUMVALE_APP_TEST_MAIN(tst_MoreAppsButton)
#include "tst_MoreAppsButton.moc"
