/*
 * Drives the favourites menu of a Transposer the way a user would and checks what ends up in the
 * menu, the chord strip and the settings. A test usually seeds the settings, builds a Transposer,
 * then triggers menu actions while a ModalSequence answers the dialogs they open. Seeding comes
 * before construction, because a Transposer reads the store at its start, and the sequence is set
 * up before the trigger, because the checks straight after it expect the dialogs to be answered.
 * The settings object is shared by all tests and by every Transposer in a test, so it is cleared
 * before each run.
 */
#include "AppTestMain.h"
#include "FullDevice.h"
#include "ModalSequence.h"

#include <QMMusic/ChordsButtonsPanel.h>
#include <QMMusic/FavoritesDeleteDlg.h>
#include <QMMusic/Transposer.h>
#include <QMWidgets/MMessageBox.h>

#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

using QMMusic::FavoritesDeleteDlg;
using QMMusic::Transposer;
using QMWidgets::App;
using QMWidgets::MMessageBox;

namespace {

const QString kDefaultName = "Orlen Dusk - Quiet Harbour";
// The stored form of a favourite is the name, a colon, then the chords joined by commas. A chord
// is text with a line break in it, and the part after the break may be empty, as in "D\n".
const QString kDefaultEntry =
    "Orlen Dusk - Quiet Harbour:B\nm,E\nm,F #\n7,A\n7,D\n,D\nm,G\nm,A\n7,C\n7,F\n";
// Must stay the comma-split tail of kDefaultEntry: one constant checks what is loaded, the other
// what is written.
const QStringList kDefaultChords = {"B\nm", "E\nm", "F #\n7", "A\n7", "D\n",
                                    "D\nm", "G\nm", "A\n7", "C\n7", "F\n"};

// An absent key comes back as an invalid QVariant, which the helpers below use to tell "never
// written" from a stored value.
QVariant stored(const QString& key) { return App::instance()->value(key); }

// Adds to what is already stored and clears nothing, so a test can seed in two calls.
void store(const QVariantMap& values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        App::instance()->setValue(it.key(), it.value());
}

// Everything the favourites wrote, in key order.
QStringList storedFavorites()
{
    // The result mixes the count and the entries in one list, so a single comparison catches a
    // wrong count, a wrong index and a leftover key alike.
    QStringList result;
    const QVariant count = stored("FavoritesCount");
    result << "count=" + (count.isValid() ? count.toString() : "absent");
    // Looks at indices 0 to 9 only and skips gaps, while the printed index keeps a gap visible:
    // entries 0 and 2 give "0=..." and "2=...". Tests with thousands of entries use
    // storedEntries() instead.
    for (int i = 0; i < 10; ++i) {
        const QVariant v = stored(QString("Favorite%1").arg(i));
        if (v.isValid())
            result << QString("%1=%2").arg(i).arg(v.toString());
    }
    return result;
}

// Every stored favourite entry, whatever its index, and whether the count
// covers exactly the indices 0 to count - 1.
QStringList storedEntries(bool* countMatches = nullptr)
{
    QSettings* settings = App::instance()->settings();
    // The raw settings object lists full keys, so the prefix has to go through settingsKey() as
    // well before it can be compared with them.
    const QString prefix = App::instance()->settingsKey("Favorite");
    QStringList entries;
    int highest = -1;
    for (const QString& key : settings->allKeys()) {
        // "FavoritesCount" also begins with "Favorite", so without this exclusion the count would
        // be taken for an entry.
        if (key.startsWith(prefix) && key != App::instance()->settingsKey("FavoritesCount")) {
            entries << settings->value(key).toString();
            // What follows the prefix is the index: for entry 3 the rest of the key is "3".
            highest = qMax(highest, key.mid(prefix.size()).toInt());
        }
    }
    // Indices are distinct, so if there are n of them and the highest is n - 1, none is missing.
    // Entries 0, 1 and 3 give size 3 but highest 3, not 2, and fail. With no entries highest stays
    // -1, which equals 0 - 1, so an empty store with count 0 passes.
    if (countMatches)
        *countMatches = stored("FavoritesCount").toInt() == entries.size() && highest == entries.size() - 1;
    // Sorting frees callers from the index an entry happens to have, so expected lists must be in
    // sorted order too.
    entries.sort();
    return entries;
}

QMenu* favoritesMenu(Transposer& t) { return t.findChild<QMenu*>("FavoritesMenu"); }

// The first four texts are "&New", "&Save...", "&Delete..." and the separator, which is why
// callers take mid(4) to get the favourites alone.
QStringList menuTexts(Transposer& t)
{
    QStringList texts;
    for (QAction* a : favoritesMenu(t)->actions())
        texts << (a->isSeparator() ? "---" : a->text());
    return texts;
}

// Matches the raw action text, so mnemonics and doubled ampersands must be spelled out, as in
// "&Save..." or "Rock && Roll". Returns null when nothing matches.
QAction* menuAction(Transposer& t, const QString& text)
{
    for (QAction* a : favoritesMenu(t)->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

ModalSequence::Step answerName(const QString& name)
{
    // The name is captured by value, since the step runs after answerName() has returned. A failed
    // QVERIFY in here leaves only the step and not the test function, so callers check done() as
    // well.
    return [name](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        QVERIFY(dialog);
        dialog->setTextValue(name);
        dialog->accept();
    };
}

// The pointer in seenText is kept until the step runs, so the string it names has to outlive the
// sequence.
ModalSequence::Step pressBoxButton(const QString& text, QString* seenText = nullptr)
{
    return [text, seenText](QWidget* w) {
        auto* box = qobject_cast<MMessageBox*>(w);
        QVERIFY(box);
        if (seenText) {
            for (QLabel* label : box->findChildren<QLabel*>()) {
                // Labels without text, such as one that shows only an icon, are passed over; of
                // several with text the last one found wins.
                if (!label->text().isEmpty())
                    *seenText = label->text();
            }
        }
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                // The click may close the box, so the label text has been read before it.
                b->click();
                return;
            }
        }
        // Reached only when no button matched, because the loop returns right after its click.
        QFAIL("no such button");
    };
}

// Picks a name in the deletion dialog and presses "&Delete" (or cancels
// when the name is empty).
ModalSequence::Step deleteInDialog(const QString& name, QStringList* listed = nullptr)
{
    return [name, listed](QWidget* w) {
        auto* dialog = qobject_cast<FavoritesDeleteDlg*>(w);
        QVERIFY(dialog);
        auto* list = dialog->findChild<QListWidget*>();
        // Names are appended in the order of the list without clearing the target, so pass an
        // empty list to compare the result as a whole.
        if (listed) {
            for (int i = 0; i < list->count(); ++i)
                *listed << list->item(i)->text();
        }
        if (name.isEmpty()) {
            // "PushButton" is the object name of the cancel button.
            dialog->findChild<QPushButton*>("PushButton")->click();
            return;
        }
        const auto items = list->findItems(name, Qt::MatchExactly);
        // Exactly one match is required before first() is used; this also catches a name listed
        // twice.
        QCOMPARE(items.size(), 1);
        list->setCurrentItem(items.first());
        dialog->findChild<QPushButton*>("DeleteButton")->click();
    };
}

} // namespace

// Each private slot is a test of its own for Qt Test, and a slot ending in _data supplies the rows
// for the slot it is named after.
class tst_TransposerFavorites : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // favourites saved by an earlier one.
    void init() { App::instance()->settings()->clear(); }

    void freshStoreOffersTheDefault()
    {
        Transposer t;
        QCOMPARE(menuTexts(t), (QStringList{"&New", "&Save...", "&Delete...", "---", kDefaultName}));
        // Saving is off until there are chords to save; loading the default below turns it on.
        QVERIFY(!menuAction(t, "&Save...")->isEnabled());
        menuAction(t, kDefaultName)->trigger();
        QCOMPARE(t.chords(), kDefaultChords);
        QCOMPARE(t.currentIndex(), 0);
        QVERIFY(menuAction(t, "&Save...")->isEnabled());
        // Nothing is written until the first save or deletion.
        QCOMPARE(storedFavorites(), QStringList{"count=absent"});
    }

    void savingStoresEntriesInNameOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("menuNames");
        // The progression that the test sets before it saves, in stored form; the two must be
        // changed together.
        const QString chords = "C\nm7,G\n";
        // The first save writes the built-in default as well, so the count goes from absent to 2.
        // "Blues" sorts before "Orlen Dusk", so it takes index 0 and the default moves to 1.
        QTest::newRow("plain") << "Blues"
                               << QStringList{"count=2", "0=Blues:" + chords, "1=" + kDefaultEntry}
                               << QStringList{"Blues", kDefaultName};
        // Lower-case letters sort after capitals, so "a:b" follows the default. The stored text
        // then holds two colons, and only the last one ends the name.
        QTest::newRow("colon kept whole")
            << "a:b" << QStringList{"count=2", "0=" + kDefaultEntry, "1=a:b:" + chords}
            << QStringList{kDefaultName, "a:b"};
        QTest::newRow("comma kept whole")
            << "x,y" << QStringList{"count=2", "0=" + kDefaultEntry, "1=x,y:" + chords}
            << QStringList{kDefaultName, "x,y"};
        // A name of blanks is not an empty name: it is kept untrimmed, and sorts first because a
        // space comes before letters.
        QTest::newRow("blanks only") << "   "
                                     << QStringList{"count=2", "0=   :" + chords, "1=" + kDefaultEntry}
                                     << QStringList{"   ", kDefaultName};
    }

    void savingStoresEntriesInNameOrder()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, menuNames);
        {
            // The inner block ends this Transposer before the next one is built, so what the
            // second one shows can only come from the store.
            Transposer t;
            t.setChords({"C\nm7", "G\n"});
            ModalSequence driver({answerName(name)});
            menuAction(t, "&Save...")->trigger();
            QVERIFY(driver.done());
            QCOMPARE(storedFavorites(), stored);
            QCOMPARE(menuTexts(t).mid(4), menuNames);
        }
        // Read back by the next start with the chords intact.
        Transposer next;
        QCOMPARE(menuTexts(next).mid(4), menuNames);
        // Loading through the menu proves that the name was split off at the right place, even
        // when it holds a colon or a comma.
        menuAction(next, name)->trigger();
        QCOMPARE(next.chords(), (QStringList{"C\nm7", "G\n"}));
    }

    // A name already taken asks before the progression under it goes; only
    // a clear yes replaces it.
    void savingOverAnExistingNameAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("yes replaces") << "Yes" << true;
        QTest::newRow("no keeps the old one") << "No" << false;
        // An empty answer stands for closing the box without pressing a button.
        QTest::newRow("closing the question keeps the old one") << "" << false;
    }
    void savingOverAnExistingNameAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        // Thirteen chords against the two being saved, so the size of the loaded progression alone
        // tells which version survived.
        const QString longer = "Long:C\n,D\nm,E\nm,F\n,G\n7,A\nm,B\ndim,C\n,F\n,G\n,C\n,A\nm,D\n7";
        store({{"FavoritesCount", 1}, {"Favorite0", longer}});
        Transposer t;
        t.setChords({"C\nm7", "G\n"});
        QString question;
        // The explicit Step gives both branches of the conditional the same type; a bare lambda
        // has a type of its own.
        ModalSequence::Step reply = answer.isEmpty()
            ? ModalSequence::Step([&question](QWidget* w) {
                  auto* box = qobject_cast<MMessageBox*>(w);
                  QVERIFY(box);
                  for (QLabel* label : box->findChildren<QLabel*>())
                      if (!label->text().isEmpty())
                          question = label->text();
                  box->close();
              })
            : pressBoxButton(answer, &question);
        // Steps are listed in the order the dialogs appear: first the name, then the question
        // about the name already taken.
        ModalSequence driver({answerName("Long"), reply});
        menuAction(t, "&Save...")->trigger();
        QVERIFY(driver.done());
        QCOMPARE(driver.titles.last(), QString("Save Favorite"));
        QCOMPARE(question, QString("A favorite named \"Long\" already exists.\nDo you want to replace it?"));
        // In both cases there is still one entry at index 0, so replacing neither adds a second
        // "Long" nor moves it.
        QCOMPARE(storedFavorites(),
                 QStringList({"count=1", "0=" + (replaced ? QString("Long:C\nm7,G\n") : longer)}));
        QCOMPARE(menuTexts(t).mid(4), QStringList{"Long"});
        // Loads the entry again, to check that the menu's copy agrees with the store: 2 chords
        // after a replacement, 13 otherwise.
        menuAction(t, "Long")->trigger();
        QCOMPARE(t.chords().size(), replaced ? 2 : 13);
    }

    void emptyOrCancelledNameStoresNothing()
    {
        Transposer t;
        t.setChords({"C\n"});
        QString warning;
        // An empty name is accepted by the input dialog and refused afterwards, so a second step
        // is needed to dismiss the warning.
        ModalSequence driver({answerName(""), pressBoxButton("Ok", &warning)});
        menuAction(t, "&Save...")->trigger();
        QVERIFY(driver.done());
        QCOMPARE(driver.titles.last(), QString("Warning"));
        QCOMPARE(warning, QString("Can not create the favorite without name"));
        // The count is still absent, not 0, so the refused save has not written the default
        // either.
        QCOMPARE(storedFavorites(), QStringList{"count=absent"});

        // Rejecting the dialog ends the save without a warning, hence a single step.
        ModalSequence cancel({[](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }});
        menuAction(t, "&Save...")->trigger();
        QVERIFY(cancel.done());
        QCOMPARE(storedFavorites(), QStringList{"count=absent"});
    }

    void listsFollowTheMapOrder()
    {
        // Seeded out of order on purpose, so the menu cannot pass by following the stored indices.
        store({{"FavoritesCount", 3},
               {"Favorite0", "Zebra:A\n"},
               {"Favorite1", "apple:B\n"},
               {"Favorite2", "Blues:C\n"}});
        Transposer t;
        // The order goes by character code and not by alphabet: both capitals come before the
        // lower-case "apple".
        QCOMPARE(menuTexts(t).mid(4), (QStringList{"Blues", "Zebra", "apple"}));

        // The deletion dialog lists them highest first, preselects the top
        // entry and puts the focus on "Cancel".
        QStringList listed;
        QString selected;
        bool focusOnCancel = false;
        // Written out here because deleteInDialog() always presses a button, while this step only
        // looks at the initial state and then rejects.
        ModalSequence driver({[&](QWidget* w) {
            auto* dialog = qobject_cast<FavoritesDeleteDlg*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("Delete the chords"));
            auto* list = dialog->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            selected = dialog->selectedName();
            // The dialog's own focusWidget() is asked, which names the child that holds the focus
            // within that window whether or not the window is active.
            focusOnCancel = dialog->focusWidget() == dialog->findChild<QPushButton*>("PushButton");
            dialog->reject();
        }});
        menuAction(t, "&Delete...")->trigger();
        QVERIFY(driver.done());
        QCOMPARE(listed, (QStringList{"apple", "Zebra", "Blues"}));
        QCOMPARE(selected, QString("apple"));
        QVERIFY(focusOnCancel);
    }

    void deletingAsksAndRewritesTheStore()
    {
        store({{"FavoritesCount", 3},
               {"Favorite0", "A:A\n"},
               {"Favorite1", "B:B\n"},
               {"Favorite2", "C:C\n"}});
        Transposer t;

        // "No" keeps everything.
        QString question;
        ModalSequence no({deleteInDialog("B"), pressBoxButton("No", &question)});
        menuAction(t, "&Delete...")->trigger();
        QVERIFY(no.done());
        QCOMPARE(question, QString("Remove the favorite:\n \"B\"?"));
        // Compared with indices and count, to show that a refused deletion has not even renumbered
        // the entries.
        QCOMPARE(storedFavorites(), (QStringList{"count=3", "0=A:A\n", "1=B:B\n", "2=C:C\n"}));

        // Cancelling the dialog asks nothing.
        ModalSequence cancel({deleteInDialog("")});
        menuAction(t, "&Delete...")->trigger();
        QVERIFY(cancel.done());

        // "Yes" removes it; entries move down, and the old last key goes, as
        // every entry present is read.
        ModalSequence yes({deleteInDialog("B"), pressBoxButton("Yes")});
        menuAction(t, "&Delete...")->trigger();
        QVERIFY(yes.done());
        // "C" has moved from index 2 to index 1. A key left behind at index 2 would show up here
        // as a third entry.
        QCOMPARE(storedFavorites(), (QStringList{"count=2", "0=A:A\n", "1=C:C\n"}));
        QCOMPARE(menuTexts(t).mid(4), (QStringList{"A", "C"}));

        // One dialog serves every deletion, and lists what is left.
        QList<QWidget*> dialogs;
        QStringList left;
        // The pointers are kept only to be compared for identity once the dialogs are closed.
        auto remember = [&dialogs](QWidget* w) { dialogs << w; };
        // deleteInDialog("") builds a step, which is then run at once on the same widget; that
        // lets one step both record the dialog and cancel it.
        ModalSequence first({[&](QWidget* w) { remember(w); deleteInDialog("")(w); }});
        menuAction(t, "&Delete...")->trigger();
        QVERIFY(first.done());
        ModalSequence again({[&](QWidget* w) { remember(w); deleteInDialog("", &left)(w); }});
        menuAction(t, "&Delete...")->trigger();
        QVERIFY(again.done());
        QCOMPARE(dialogs.size(), 2);
        QCOMPARE(dialogs.at(0), dialogs.at(1));
        // Highest name first, as the deletion dialog lists them, and without the "B" deleted
        // earlier.
        QCOMPARE(left, (QStringList{"C", "A"}));
    }

    void deletingTheLastLeavesNone()
    {
        Transposer t;
        QStringList listed;
        ModalSequence driver({deleteInDialog(kDefaultName, &listed), pressBoxButton("Yes")});
        menuAction(t, "&Delete...")->trigger();
        QVERIFY(driver.done());
        QCOMPARE(listed, QStringList{kDefaultName});
        // An explicit count of 0 is written. It is what sets a list the user has emptied apart
        // from a store never used, whose absent count brings the default back.
        QCOMPARE(storedFavorites(), QStringList{"count=0"});
        QCOMPARE(menuTexts(t), (QStringList{"&New", "&Save...", "&Delete...", "---"}));

        // The default does not come back, and with an empty list "&Delete"
        // asks nothing.
        Transposer next;
        // Only the three commands and the separator are left.
        QCOMPARE(menuTexts(next).size(), 4);
        // There is nothing to select, so the click alone has to end the dialog; no later step
        // would close it or answer a question.
        ModalSequence empty({[](QWidget* w) {
            w->findChild<QPushButton*>("DeleteButton")->click();
        }});
        menuAction(next, "&Delete...")->trigger();
        QVERIFY(empty.done());
        QCOMPARE(storedFavorites(), QStringList{"count=0"});
    }

    void savingKeepsEveryStoredEntry_data()
    {
        // A QVariant column lets one row hold no value, another text and another a number.
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<bool>("withDefault");
        // Entries 0, 1 and 3 are stored; what the count says must not
        // decide which of them survive the next save.
        QTest::newRow("count absent") << QVariant() << false;
        QTest::newRow("count text") << QVariant("many") << false;
        QTest::newRow("count negative") << QVariant(-3) << false;
        // The lowest int is an edge of its own, since subtracting from it or negating it would
        // overflow.
        QTest::newRow("count smallest int") << QVariant(QString("-2147483648")) << false;
        // Count 1 covers entry 0 only; entries 1 and 3 lie beyond it and must still be offered and
        // saved.
        QTest::newRow("count short") << QVariant(1) << false;
        // Count 3 promises indices 0 to 2. Index 2 is absent and brings in the default, while
        // entry 3 is kept although it lies past the count.
        QTest::newRow("count exact") << QVariant(3) << true; // index 2 is missing
        // A gap below the count stands for the default favourite, but the
        // count is never walked: this one would take minutes.
        QTest::newRow("count huge") << QVariant(2147483647) << true;
    }

    void savingKeepsEveryStoredEntry()
    {
        QFETCH(QVariant, count);
        QFETCH(bool, withDefault);
        QVariantMap values{{"Favorite0", "A:A\n"}, {"Favorite1", "B:B\n,E\nm"}, {"Favorite3", "D:D\n"}};
        // An invalid variant means that the key is not written at all, which differs from writing
        // an empty value.
        if (count.isValid())
            values.insert("FavoritesCount", count);
        store(values);
        QStringList names{"A", "B", "D"};
        // Appending keeps the list sorted, as "Orlen Dusk" comes after "D".
        if (withDefault)
            names << kDefaultName;
        Transposer t;
        QCOMPARE(menuTexts(t).mid(4), names);
        // Loading "B" provides the chords that are saved next, which is why "New" is expected with
        // the same "B\n,E\nm".
        menuAction(t, "B")->trigger();
        QCOMPARE(t.chords(), (QStringList{"B\n", "E\nm"}));

        ModalSequence driver({answerName("New")});
        menuAction(t, "&Save...")->trigger();
        QVERIFY(driver.done());
        QStringList expected{"A:A\n", "B:B\n,E\nm", "D:D\n", "New:B\n,E\nm"};
        if (withDefault)
            expected << kDefaultEntry;
        expected.sort();
        bool countMatches = false;
        QCOMPARE(storedEntries(&countMatches), expected);
        // The save closes the gap: without the default, entries 0, 1 and 3 plus the new one become
        // 0 to 3 with count 4.
        QVERIFY(countMatches);
        Transposer next;
        names << "New";
        // "New" was added at the end but belongs before the default, so the names are sorted
        // again.
        names.sort();
        QCOMPARE(menuTexts(next).mid(4), names);
    }

    void twoStripsKeepEachOthersSaves()
    {
        // Both read the store at their start, when it held only the default.
        Transposer first;
        Transposer second;
        first.setChords({"A\n"});
        second.setChords({"B\n"});

        ModalSequence firstSave({answerName("First")});
        menuAction(first, "&Save...")->trigger();
        QVERIFY(firstSave.done());
        ModalSequence secondSave({answerName("Second")});
        menuAction(second, "&Save...")->trigger();
        QVERIFY(secondSave.done());
        // "First" was saved after the second strip had read the store, so it can appear here only
        // if saving reads the store again before writing.
        QCOMPARE(menuTexts(second).mid(4), (QStringList{"First", kDefaultName, "Second"}));

        // A deletion in the first keeps what the second saved.
        ModalSequence deletion({deleteInDialog(kDefaultName), pressBoxButton("Yes")});
        // The first strip was last refreshed before "Second" existed, so a deletion working from
        // its old list would lose that entry.
        menuAction(first, "&Delete...")->trigger();
        QVERIFY(deletion.done());
        QCOMPARE(storedEntries(), (QStringList{"First:A\n", "Second:B\n"}));
        QCOMPARE(menuTexts(first).mid(4), (QStringList{"First", "Second"}));
    }

    void saveWaitsForAnotherCopysSave()
    {
        // Another copy of the program, with a settings object of its own,
        // saves while this one does: it holds the lock, writes its whole
        // settings file the way its own process would, and lets go.
        Transposer t;
        t.setChords({"C\n"});
        QSettings* settings = App::instance()->settings();
        // Brings the file on disk up to date before the other thread copies it.
        settings->sync();
        const QString file = settings->fileName();
        // The keys and the file name are worked out before the thread starts, so the thread needs
        // no access to the shared settings object.
        const QString count = App::instance()->settingsKey("FavoritesCount");
        const QString first = App::instance()->settingsKey("Favorite0");
        const QString second = App::instance()->settingsKey("Favorite1");
        // Holds the save back until the other side has the lock; otherwise this save could simply
        // come first and nothing would be tested.
        std::promise<void> locked;
        std::thread other([&] {
            QLockFile lock(Transposer::favoritesLockFile());
            QVERIFY(lock.lock());
            // The new contents are prepared beside the real file, which stays as it was until the
            // rename. A save that did not wait would read the old contents and then be
            // overwritten.
            const QString written = file + ".other";
            // QFile::copy() does not overwrite, so a leftover from an earlier run has to go first.
            QFile::remove(written);
            QFile::copy(file, written);
            {
                // The block matters: the QSettings destructor writes pending changes out, so the
                // file is complete before the main thread is told to go on.
                QSettings theirs(written, QSettings::IniFormat);
                theirs.setValue(count, 2);
                theirs.setValue(first, kDefaultEntry);
                theirs.setValue(second, "Theirs:G\n");
            }
            locked.set_value();
            // Keeps the lock held long enough for the save on the main thread to run into it.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            // std::rename() is used because QFile::rename() refuses a target that exists. It runs
            // while the lock is still held, as the lock is released only when the lambda returns.
            QCOMPARE(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(file).constData()), 0);
        });
        locked.get_future().wait();
        ModalSequence driver({answerName("Mine")});
        menuAction(t, "&Save...")->trigger();
        // Joined before the first check, because a failing check returns from the test and
        // destroying a thread that is still joinable ends the program.
        other.join();
        QVERIFY(driver.done());
        QCOMPARE(menuTexts(t).mid(4), (QStringList{"Mine", kDefaultName, "Theirs"}));
        // Reads the file again, so the entries compared are those on disk.
        settings->sync();
        QCOMPARE(storedEntries(), (QStringList{"Mine:C\n", kDefaultEntry, "Theirs:G\n"}));
    }

    // A favourite saved (or deleted) where the settings cannot be written
    // is not offered as if it were stored: the user is told why, the menu
    // shows what the disk holds, and the file keeps its bytes.
    void failedStoreIsToldAndNotOffered_data()
    {
        QTest::addColumn<bool>("deleting");
        // Room is the size limit in bytes handed to FullDevice: with 0 writing cannot even begin,
        // with 400 it begins but the end does not fit.
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("offered");
        const QString tooLarge = "the file would be larger than allowed.";
        const QString notBegun = "the settings file could not be written.";
        QTest::newRow("save, nothing fits") << false << 0 << "The favorite could not be saved: " + notBegun
                                            << QStringList{"Kept"};
        QTest::newRow("save, the end does not fit") << false << 400 << "The favorite could not be saved: " + tooLarge
                                                    << QStringList{"Kept"};
        // A failed deletion must leave both entries on offer, including the one the user
        // confirmed.
        QTest::newRow("delete, nothing fits") << true << 0 << "The favorite could not be deleted: " + notBegun
                                              << QStringList{"Kept", "Other"};
    }
    void failedStoreIsToldAndNotOffered()
    {
        QFETCH(bool, deleting);
        QFETCH(int, room);
        QFETCH(QString, message);
        QFETCH(QStringList, offered);
        // The count follows the number of names expected afterwards: one for the saving rows, two
        // for the deleting row, which needs "Other" to delete.
        store({{"FavoritesCount", offered.size()}, {"Favorite0", "Kept:A\n"}});
        if (offered.size() > 1)
            store({{"Favorite1", "Other:B\n"}});
        QSettings* settings = App::instance()->settings();
        // The seeded values must be on disk before the bytes are taken, or a later write of them
        // would look like a change.
        settings->sync();
        const QString file = settings->fileName();
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        Transposer t;
        // Long enough that the file with it outgrows the room.
        QStringList chords;
        // Half the chords have 2 characters and half have 3, which makes 500, plus 199 commas: 699
        // characters before any escaping, well over the 400 bytes of the middle rows.
        for (int i = 0; i < 200; ++i)
            chords << (i % 2 ? "G\n7" : "C\n");
        t.setChords(chords);
        QString told;
        {
            // The limit object lives for this block only, around the one action under test.
            FullDevice full(rlim_t(room + 0));
            ModalSequence driver(deleting ? QList<ModalSequence::Step>{deleteInDialog("Other"), pressBoxButton("Yes"),
                                                                       pressBoxButton("Ok", &told)}
                                          : QList<ModalSequence::Step>{answerName("Lost"),
                                                                       pressBoxButton("Ok", &told)});
            menuAction(t, deleting ? "&Delete..." : "&Save...")->trigger();
            QVERIFY(driver.done());
        }
        QCOMPARE(told, message);
        QCOMPARE(menuTexts(t).mid(4), offered);
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        // A new start offers the same.
        App::instance()->reopenSettings();
        // Built after the settings are reopened, because a QSettings object also keeps values in
        // memory, and this check is about the file.
        Transposer next;
        QCOMPARE(menuTexts(next).mid(4), offered);
    }

    // Thousands of favourites are all offered, at most twenty-five to a
    // menu, in groups named after their first and last, filled as they
    // open; and a save keeps every one of them.
    void manyFavoritesAreAllOfferedAndKept()
    {
        const int count = 5000;
        QVariantMap values{{"FavoritesCount", count}};
        QStringList names;
        for (int i = 0; i < count; ++i) {
            // Padding to five digits makes the text order equal the number order, so names is
            // already sorted when it is compared.
            const QString name = QString("Song %1").arg(i, 5, 10, QChar('0'));
            names << name;
            values.insert(QString("Favorite%1").arg(i), name + ":C\n,G\n7");
        }
        store(values);
        Transposer t;
        QStringList offered;
        int largestMenu = 0;
        // A queue of menus still to open: each group found is appended, so the nesting may have
        // any depth.
        QList<QMenu*> menus{favoritesMenu(t)};
        while (!menus.isEmpty()) {
            QMenu* menu = menus.takeFirst();
            // Groups fill on aboutToShow, so emitting the signal by hand stands in for opening the
            // menu.
            emit menu->aboutToShow();
            int entries = 0;
            for (QAction* action : menu->actions()) {
                if (action->menu()) {
                    QMenu* group = action->menu();
                    // A group must still be empty when it is found, which shows that nothing is
                    // built before it is opened.
                    QVERIFY(group->isEmpty());
                    menus << group;
                    ++entries;
                    QVERIFY2(action->text().startsWith("Song "), qPrintable(action->text()));
                } else if (action->data().isValid()) {
                    // Favourites carry their name as action data. Commands and separators have
                    // neither data nor a submenu, so they do not count towards the limit of 25.
                    offered << action->data().toString();
                    ++entries;
                }
            }
            largestMenu = qMax(largestMenu, entries);
        }
        offered.sort();
        QCOMPARE(offered, names);
        QVERIFY2(largestMenu <= 25, qPrintable(QString::number(largestMenu)));
        // Two levels of 25 hold 625 names, so 5000 favourites need eight groups at the top, and
        // the first runs from 0 to 624. Index 4 is the first action after the fixed ones.
        QCOMPARE(favoritesMenu(t)->actions().at(4)->text(), QString::fromUtf8("Song 00000 \u2013 Song 00624"));

        t.setChords({"A\n"});
        ModalSequence driver({answerName("Song 99999")});
        menuAction(t, "&Save...")->trigger();
        QVERIFY(driver.done());
        App::instance()->reopenSettings();
        bool countMatches = false;
        const QStringList entries = storedEntries(&countMatches);
        // The 5000 seeded entries and the one just saved; the new name sorts last, which the final
        // comparison relies on.
        QCOMPARE(entries.size(), count + 1);
        QVERIFY(countMatches);
        QCOMPARE(entries.first(), QString("Song 00000:C\n,G\n7"));
        QCOMPARE(entries.last(), QString("Song 99999:A\n"));
    }

    void longFavoriteLoadsWhole()
    {
        QStringList chords;
        // The five patterns repeat, and the last of the 5000 is the empty one, so the stored text
        // ends in a comma and the empty place after it must survive loading.
        for (int i = 0; i < 5000; ++i)
            chords << QStringList{"C\nm7", "G b\n", "A #\n7", "E\nsus4", ""}.at(i % 5);
        store({{"FavoritesCount", 1}, {"Favorite0", "Long:" + chords.join(',')}});
        Transposer t;
        // Shown at a small size so that loading runs against a visible strip with far more chords
        // than fit.
        t.resize(480, 120);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.setChords({"A\n", "B\n", "C\n"});
        // Moves off the first chord, so the index 0 expected after loading proves a reset and not
        // just an untouched default.
        t.setCurrentIndex(2);
        menuAction(t, "Long")->trigger();
        QCOMPARE(t.chords(), chords);
        QCOMPARE(t.currentIndex(), 0);
        // And back to a short one: the surplus goes.
        t.setChords({"D\n", "E\n"});
        QCOMPARE(t.chords(), (QStringList{"D\n", "E\n"}));
        QCOMPARE(t.currentIndex(), 0);
    }

    void loadingReadsStoredValues_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QStringList>("names");
        // The menu text to trigger, not the stored name; the two differ when a name holds an
        // ampersand.
        QTest::addColumn<QString>("load");
        QTest::addColumn<QStringList>("chords");
        QTest::newRow("missing index gives the default")
            << QVariantMap{{"FavoritesCount", 3}, {"Favorite0", "A:A\n"}, {"Favorite2", "C:C\n"}}
            << QStringList{"A", "C", kDefaultName} << kDefaultName << kDefaultChords;
        QTest::newRow("count not a number: the entries present still count")
            << QVariantMap{{"FavoritesCount", "many"}, {"Favorite0", "A:A\n"}} << QStringList{"A"}
            << "A" << QStringList{"A\n"};
        // Nothing after the colon still makes one place, an empty chord, and not a progression
        // without any.
        QTest::newRow("empty list gives one empty tab")
            << QVariantMap{{"FavoritesCount", 1}, {"Favorite0", "Empty:"}} << QStringList{"Empty"}
            << "Empty" << QStringList{""};
        // Three commas make four places, so both the empty one in the middle and the one at the
        // end are kept.
        QTest::newRow("empty places")
            << QVariantMap{{"FavoritesCount", 1}, {"Favorite0", "Gaps:C\n,,G\n,"}}
            << QStringList{"Gaps"} << "Gaps" << QStringList{"C\n", "", "G\n", ""};
        // Without a colon the whole text serves twice, as the name and as the list of chords.
        QTest::newRow("no colon")
            << QVariantMap{{"FavoritesCount", 1}, {"Favorite0", "C\n,G\n"}} << QStringList{"C\n,G\n"}
            << "C\n,G\n" << QStringList{"C\n", "G\n"};
        // The last colon divides: "a:b:c:D\n" gives the name "a:b:c" and the chord "D\n". The
        // short name "a" next to it must not be mixed up with it.
        QTest::newRow("name with colons")
            << QVariantMap{{"FavoritesCount", 2}, {"Favorite0", "a:b:c:D\n"}, {"Favorite1", "a:E\n"}}
            << QStringList{"a", "a:b:c"} << "a:b:c" << QStringList{"D\n"};
        QTest::newRow("same name twice: the later wins")
            << QVariantMap{{"FavoritesCount", 2}, {"Favorite0", "A:A\n"}, {"Favorite1", "A:B\n"}}
            << QStringList{"A"} << "A" << QStringList{"B\n"};
        // Qt takes a single ampersand in a menu text as a mnemonic mark, so it is doubled to be
        // shown.
        QTest::newRow("name with ampersand")
            << QVariantMap{{"FavoritesCount", 1}, {"Favorite0", "Rock & Roll:E\n"}}
            << QStringList{"Rock && Roll"} << "Rock && Roll" << QStringList{"E\n"};
    }

    void loadingReadsStoredValues()
    {
        QFETCH(QVariantMap, values);
        QFETCH(QStringList, names);
        QFETCH(QString, load);
        QFETCH(QStringList, chords);
        store(values);
        Transposer t;
        QCOMPARE(menuTexts(t).mid(4), names);
        if (!load.isEmpty())
            menuAction(t, load)->trigger();
        QCOMPARE(t.chords(), chords);
        // Loading writes nothing.
        QCOMPARE(App::instance()->settings()->allKeys().size(), values.size());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code is included after it.
STRUMVALE_APP_TEST_MAIN(tst_TransposerFavorites)
#include "tst_TransposerFavorites.moc"
