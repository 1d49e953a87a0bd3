// The tuners' panels: the concert pitch and repeat settings, the pitch and
// application menus, and the More menu with its links.

#include "AppTestMain.h"
#include "UrlCatcher.h"

#include <QMMusic/ModesPanel.h>
#include <QMMusic/TunersCommonPanel.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/PromoMenuBar.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using QMMusic::ModesPanel;
using QMMusic::TunersCommonPanel;
using QMWidgets::App;

namespace {

// Switches between the two kinds of build by making or removing an empty marker file, then checks
// that App sees the change at once. A failing check returns only from this helper: the test is
// marked as failed, but its body goes on.
void setIndependent(bool independent)
{
    const QString marker = App::instance()->resourcesPath() + "independent";
    if (independent) {
        // Opening a file for writing does not create its folder, so the folder is made first;
        // mkpath succeeds if it is already there.
        QDir().mkpath(App::instance()->resourcesPath());
        QFile file(marker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // Removing a marker that does not exist only returns false, which is why init can call
        // this before every test.
        QFile::remove(marker);
    }
    QCOMPARE(App::isStoreBuild(), !independent);
}

// First button under the panel with exactly this text, or null. The panel may be const; the
// buttons come back writable, so callers can click them.
QPushButton* buttonWithText(const QWidget& panel, const QString& text)
{
    for (QPushButton* b : panel.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The pitch button changes its text with the pitch, from A4:440Hz to A4:415Hz for instance, so it
// is found by the part that stays.
QPushButton* pitchButton(const QWidget& panel)
{
    for (QPushButton* b : panel.findChildren<QPushButton*>())
        if (b->text().startsWith("A4:"))
            return b;
    return nullptr;
}

// A separator has no text worth comparing and becomes a dash, which keeps its place in the list.
QStringList entryTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    return texts;
}

QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Reads the store itself under the key App maps the name to. An invalid value therefore means that
// nothing was written, which a default would hide.
QVariant stored(const QString& key) { return App::instance()->settings()->value(App::instance()->settingsKey(key)); }

} // namespace

// Panels are built without a window around them, and their effects are read where they land: in
// the buttons' texts, in the settings store and in the links the catcher collects.
class tst_TunersCommonPanel : public QObject
{
    Q_OBJECT

    UrlCatcher m_catcher;

private slots:
    // The settings, the caught links and the marker file all outlive a single test. The marker
    // matters most: when a check in applicationMenu fails, its own last line is not reached, and
    // the file would turn later tests into independent builds.
    void init()
    {
        App::instance()->settings()->clear();
        m_catcher.clear();
        setIndependent(false);
    }

    void buttonsAndNames()
    {
        TunersCommonPanel panel;
        QCOMPARE(panel.objectName(), QString("TunersCommonPanel"));
        const QList<QPushButton*> buttons = panel.findChildren<QPushButton*>();
        // Repeat, Pitch and App only; Modes and More belong to ModesPanel.
        QCOMPARE(buttons.size(), 3);
        for (QPushButton* b : buttons) {
            QCOMPARE(b->objectName(), QString("PanelButton"));
            QVERIFY(b->isFlat());
        }
        QVERIFY(buttonWithText(panel, "Repeat")->isCheckable());
        QVERIFY(buttonWithText(panel, "App")->menu());
        QVERIFY(pitchButton(panel)->menu());
    }

    // A fresh store and an offered pitch are shown and written back as read;
    // a value the menu does not offer, for which there are no tones, and one
    // that is no number become the default.
    void pitchAtConstruction_data()
    {
        // A QVariant column lets a row hold a number, a text or nothing at all.
        QTest::addColumn<QVariant>("storedPitch");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("written");
        QTest::newRow("fresh") << QVariant() << "A4:440Hz" << 440;
        QTest::newRow("offered 415") << QVariant(415) << "A4:415Hz" << 415;
        QTest::newRow("offered 460") << QVariant(460) << "A4:460Hz" << 460;
        // Lies between the offered 445 and 452 and must fall back to 440, not move to a neighbour.
        QTest::newRow("450") << QVariant(450) << "A4:440Hz" << 440;
        QTest::newRow("abc") << QVariant("abc") << "A4:440Hz" << 440;
        // Written as a difference because 2147483648 does not fit an int, and the minus sign would
        // be applied only afterwards.
        QTest::newRow("smallest number") << QVariant(-2147483647 - 1) << "A4:440Hz" << 440;
    }

    void pitchAtConstruction()
    {
        QFETCH(QVariant, storedPitch);
        QFETCH(QString, text);
        QFETCH(int, written);
        // Stored before the panel exists, as the panel reads it while being built. The fresh row
        // has an invalid value and stores nothing.
        if (storedPitch.isValid())
            App::instance()->setValue("Pitch", storedPitch);
        TunersCommonPanel panel;
        QCOMPARE(pitchButton(panel)->text(), text);
        // The pitch is written back even when the user touched nothing, so a stored 450 has become
        // 440 by now.
        QCOMPARE(stored("Pitch").toString(), QString::number(written));
        QVERIFY(!buttonWithText(panel, "Repeat")->isChecked());
        // Unlike the pitch, the repeat setting is read without being written.
        QVERIFY(!stored("Repeat").isValid());
    }

    void pitchMenu()
    {
        TunersCommonPanel panel;
        const QMenu* menu = pitchButton(panel)->menu();
        const QStringList expected = {
            "A4:415Hz (Baroque Pitch)",
            "A4:430Hz (Scientific Pitch)",
            "A4:435Hz (France1859 Pitch)",
            "A4:439Hz (New Philharmonic Pitch)",
            "A4:440Hz (Concert Pitch)",
            "A4:442Hz (Boston Symphony Orchestra Pitch)",
            "A4:443Hz (New Berliner Philharmonic Pitch)",
            "A4:445Hz (Old Berliner Philharmonic Pitch)",
            "A4:452Hz (Old Philharmonic Pitch)",
            "A4:460Hz (Renaissance Pitch)",
        };
        QCOMPARE(entryTexts(menu), expected);
        // Every entry sets the pitch its text names.
        for (QAction* action : menu->actions()) {
            // Skips the three characters of A4: and takes the three digits, so the Baroque entry
            // gives 415.
            const QString hz = action->text().mid(3, 3);
            action->trigger();
            // The button shows the pitch without the name in brackets, while the store holds the
            // bare number.
            QCOMPARE(pitchButton(panel)->text(), "A4:" + hz + "Hz");
            QCOMPARE(stored("Pitch").toInt(), hz.toInt());
        }
    }

    // Each click turns the setting over, stores it and emits one signal with the new state.
    void repeatClickedTwice()
    {
        TunersCommonPanel panel;
        QSignalSpy spy(&panel, &TunersCommonPanel::repeatModeChangedTo);
        QPushButton* repeat = buttonWithText(panel, "Repeat");
        repeat->click();
        // Checked between the clicks, since after the second one the store would look the same as
        // if the first had written nothing wrong.
        QCOMPARE(stored("Repeat").toBool(), true);
        repeat->click();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        QCOMPARE(stored("Repeat").toBool(), false);
    }

    // The setting is stored first because the panel takes it over in its constructor.
    void repeatReadWithoutEmitting()
    {
        App::instance()->setValue("Repeat", true);
        TunersCommonPanel panel;
        QVERIFY(buttonWithText(panel, "Repeat")->isChecked());
    }

    void applicationMenu_data()
    {
        QTest::addColumn<bool>("independent");
        QTest::addColumn<QStringList>("texts");
        // The entries both builds share. The store build puts one more in front of them and
        // changes nothing else.
        const QStringList common = {"Share", "Join", "More Apps", "Contact Us", "Support Page", "About", "-", "Quit"};
        QTest::newRow("store build") << false << (QStringList{"Rate this App"} + common);
        QTest::newRow("independent build") << true << common;
    }

    void applicationMenu()
    {
        QFETCH(bool, independent);
        QFETCH(QStringList, texts);
        // Has to come before the panel is built: the menu's entries are read below without the
        // menu being opened.
        setIndependent(independent);
        TunersCommonPanel panel;
        const QMenu* menu = buttonWithText(panel, "App")->menu();
        QCOMPARE(entryTexts(menu), texts);
        for (const char* text : {"Share", "Join", "More Apps", "Contact Us", "Support Page", "About"})
            QVERIFY2(!entry(menu, text)->icon().isNull(), qPrintable(text));
        QVERIFY(entry(menu, "Quit")->icon().isNull());
        setIndependent(false);
    }

    // The dialog is modal, so trigger does not return while it is open. The timer set beforehand
    // fires inside the dialog's own event loop, notes what it finds and closes it; without that
    // the test would hang.
    void aboutOpensOverThePanel()
    {
        TunersCommonPanel panel;
        QWidget* seenParent = nullptr;
        QString seenName;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog) {
                // Noted while the dialog is alive; after trigger returns it may be gone.
                seenParent = dialog->parentWidget();
                seenName = dialog->objectName();
                dialog->close();
            }
        });
        entry(buttonWithText(panel, "App")->menu(), "About")->trigger();
        QCOMPARE(seenName, QString("AboutDialog"));
        QCOMPARE(seenParent, &panel);
    }

    // Only the three buttons shared with the plain panel go. The panel is not shown, so the test
    // asks for the hidden flag, and Modes, which starts hidden, is shown first to make its check
    // mean something.
    void hideButtonsKeepsModesAndMore()
    {
        ModesPanel panel;
        panel.modesButton()->show();
        panel.hideButtons();
        QVERIFY(buttonWithText(panel, "Repeat")->isHidden());
        QVERIFY(buttonWithText(panel, "App")->isHidden());
        QVERIFY(pitchButton(panel)->isHidden());
        QVERIFY(!panel.modesButton()->isHidden());
        QVERIFY(!buttonWithText(panel, "More")->isHidden());
    }

    void modesPanelRow()
    {
        ModesPanel panel;
        QCOMPARE(panel.objectName(), QString("ModesPanel"));
        QCOMPARE(panel.modesButton()->text(), QString("Modes"));
        QVERIFY(panel.modesButton()->isHidden());
        // A new panel has no modes to offer. The More menu, in contrast, exists from the start and
        // is empty.
        QVERIFY(!panel.modesButton()->menu());
        QPushButton* more = buttonWithText(panel, "More");
        QVERIFY(more->menu());
        QVERIFY(more->menu()->actions().isEmpty());
        // Repeat, Pitch, App, Modes, More from left to right.
        panel.resize(700, 60);
        // A hidden button gets no place in the row, so Modes is shown before the layout is done
        // and the positions are compared.
        panel.modesButton()->show();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QList<QPushButton*> order = {buttonWithText(panel, "Repeat"), pitchButton(panel),
                                           buttonWithText(panel, "App"), panel.modesButton(), more};
        for (int i = 1; i < order.size(); ++i)
            QVERIFY(order[i]->x() > order[i - 1]->x());
        for (QPushButton* b : order) {
            QCOMPARE(b->objectName(), QString("PanelButton"));
            QVERIFY(b->minimumHeight() >= 32);
        }
    }

    // Entries appear in the order of the calls that add them. The shop entries look up their link
    // when triggered, which is what lets a page set or change it later.
    void moreMenuOrderAndLinks()
    {
        ModesPanel panel;
        // Replaced further down; this first link must not be opened.
        panel.setMustHaveUrl("http://shop.example.com/a");
        panel.addLinkAction(QPixmap(), "Other App", "http://apps.example.com/other");
        panel.addStoreAppAction(QPixmap(), "Store App", "Clefmoor", "id42");
        panel.addMoreSeparator();
        panel.addShopActions();
        const QMenu* menu = buttonWithText(panel, "More")->menu();
        QCOMPARE(entryTexts(menu), (QStringList{"Other App", "Store App", "-", "Must Have", "Nice to Have", "Read",
                                                "Hear", "See", "-", "Wikipedia"}));
        // A link set after the entries exist is the one opened.
        panel.setMustHaveUrl("http://shop.example.com/b");
        panel.setWikipediaUrl("http://en.wikipedia.org/wiki/Cello");
        entry(menu, "Must Have")->trigger();
        entry(menu, "Wikipedia")->trigger();
        entry(menu, "Other App")->trigger();
        entry(menu, "Store App")->trigger();
        // Links never set open nothing.
        entry(menu, "Read")->trigger();
        // Five entries were triggered and four links are expected, in the order of the triggers.
        // The missing fifth is Read, which had no link.
        QCOMPARE(m_catcher.links,
                 (QStringList{"http://shop.example.com/b", "http://en.wikipedia.org/wiki/Cello",
                              "http://apps.example.com/other", QMWidgets::PromoMenuBar::storeAppLink("Clefmoor", "id42")}));
        // The app's name is put into the path in lower case, Clefmoor as clefmoor, followed by its
        // id.
        QVERIFY(m_catcher.links.last().startsWith(QString("https://") + QMWidgets::MakerAddresses::appStoreHost
                                                  + "/app/clefmoor/id42?ls=1&mt=12"));
        for (const char* text : {"Must Have", "Nice to Have", "Read", "Hear", "See", "Wikipedia"})
            QVERIFY2(!entry(menu, text)->icon().isNull(), qPrintable(text));
    }
};

STRUMVALE_APP_TEST_MAIN(tst_TunersCommonPanel)
#include "tst_TunersCommonPanel.moc"
