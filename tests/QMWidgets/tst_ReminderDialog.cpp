// The rate, tell and join reminders: texts, which answers they offer and in
// what order, and the answer each button records.

#include "AppTestMain.h"

#include <QMWidgets/JoinReminderDialog.h>
#include <QMWidgets/JoinWidget.h>
#include <QMWidgets/RateReminderDialog.h>
#include <QMWidgets/TellReminderDialog.h>
#include <QMWidgets/TellWidget.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace QMWidgets;

namespace {

// Builds a dialog from the kind column of the data tables; a kind other than rate or tell, a
// misspelt one included, gives the join dialog. The null parent leaves ownership with the returned
// pointer.
std::unique_ptr<ReminderDialog> makeDialog(const QString& kind)
{
    if (kind == "rate")
        return std::make_unique<RateReminderDialog>(nullptr);
    if (kind == "tell")
        return std::make_unique<TellReminderDialog>(nullptr);
    return std::make_unique<JoinReminderDialog>(nullptr);
}

// The answer buttons a person sees, left to right.
QStringList visibleAnswers(QDialog* dialog)
{
    QList<QPushButton*> buttons;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // isVisible() is false until the dialog has been shown, so call this helper after show();
        // buttons that a dialog hides are left out.
        if (button->objectName() == "PushButton" && button->isVisible())
            buttons << button;
    }
    // findChildren follows the object tree, not the screen, so the order has to come from the x
    // position. Global coordinates keep buttons with different parents comparable.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    QStringList texts;
    for (QPushButton* button : buttons)
        texts << button->text();
    return texts;
}

} // namespace

// Both tests build a fresh dialog per row: texts() inspects it while it is shown without blocking,
// answers() runs it modally and gives one answer.
class tst_ReminderDialog : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void answers_data();
    void answers();
};

void tst_ReminderDialog::texts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message"); // empty: no message shown
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("focus");

    // The buttons column holds the texts from left to right, with the & of their shortcuts. An
    // empty focus column skips the focus check.
    QTest::newRow("rate") << "rate" << "Help Spread the Word about \"Strumvale\""
                          << "<CENTER><H3>If you like Strumvale-App,<br>please rate it in the App Store.<br>Thanks!</H3></CENTER>"
                          << QStringList{ "&Maybe Later", "&Never Ask Me Again", "&Rate It Now" } << "&Rate It Now";
    QTest::newRow("tell") << "tell" << "Share"
                          << "<CENTER><H3>If you like Strumvale-App,<br>Share it with Your Friends.<br>Thanks!</H3></CENTER>"
                          << QStringList{ "&Never Ask Me Again", "&Maybe Later" } << "";
    QTest::newRow("join") << "join" << "Join Us" << "" << QStringList{ "&Never Ask Me Again", "&Maybe Later" } << "";
}

void tst_ReminderDialog::texts()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QStringList, buttons);
    QFETCH(QString, focus);

    std::unique_ptr<ReminderDialog> dialog = makeDialog(kind);
    dialog->show();
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->objectName(), QString("Dialog"));
    // Until a button is pressed the choice is 0, the same value the Escape rows expect.
    QCOMPARE(dialog->choice(), 0);
    QCOMPARE(visibleAnswers(dialog.get()), buttons);

    QLabel* logo = dialog->findChild<QLabel*>("LogoLabel");
    QVERIFY(logo && logo->isVisible());
    QCOMPARE(logo->size(), QSize(90, 90));

    QLabel* messageLabel = nullptr;
    // The message label is found by its opening tag, not by an object name. The join row needs
    // such a label too: it must exist but stay hidden.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().startsWith("<CENTER>"))
            messageLabel = label;
    }
    QVERIFY(messageLabel);
    QCOMPARE(messageLabel->isVisible(), !message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(messageLabel->text(), message);

    QCOMPARE(dialog->findChild<TellWidget*>() != nullptr, kind == "tell");
    QCOMPARE(dialog->findChild<JoinWidget*>() != nullptr, kind == "join");
    if (!focus.isEmpty()) {
        auto* focused = qobject_cast<QPushButton*>(dialog->focusWidget());
        QVERIFY(focused);
        QCOMPARE(focused->text(), focus);
    }
}

void tst_ReminderDialog::answers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer"); // a button text, or "Escape"
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("result");

    // The choice is 1 for rate, 2 for later and 3 for never. The result is what exec() returns: 1
    // (accepted) for any of these buttons, 0 (rejected) for Escape.
    QTest::newRow("rate now") << "rate" << "&Rate It Now" << 1 << 1;
    QTest::newRow("rate later") << "rate" << "&Maybe Later" << 2 << 1;
    QTest::newRow("rate never") << "rate" << "&Never Ask Me Again" << 3 << 1;
    QTest::newRow("rate escape") << "rate" << "Escape" << 0 << 0;
    QTest::newRow("tell later") << "tell" << "&Maybe Later" << 2 << 1;
    QTest::newRow("tell never") << "tell" << "&Never Ask Me Again" << 3 << 1;
    QTest::newRow("tell escape") << "tell" << "Escape" << 0 << 0;
    QTest::newRow("join later") << "join" << "&Maybe Later" << 2 << 1;
    QTest::newRow("join escape") << "join" << "Escape" << 0 << 0;
}

void tst_ReminderDialog::answers()
{
    QFETCH(QString, kind);
    QFETCH(QString, answer);
    QFETCH(int, choice);
    QFETCH(int, result);

    std::unique_ptr<ReminderDialog> dialog = makeDialog(kind);
    ReminderDialog* d = dialog.get();
    // exec() blocks, so the answer is queued beforehand and runs once the dialog's event loop has
    // started, when its buttons are visible.
    QTimer::singleShot(0, d, [d, answer] {
        if (answer == "Escape") {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        for (QPushButton* button : d->findChildren<QPushButton*>()) {
            if (button->text() == answer && button->isVisible()) {
                button->click();
                return;
            }
        }
        // With no matching visible button, -1 ends exec() with a result that no row expects, so
        // the test fails instead of hanging.
        d->done(-1);
    });
    QCOMPARE(dialog->exec(), result);
    QCOMPARE(dialog->choice(), choice);
}

STRUMVALE_APP_TEST_MAIN(tst_ReminderDialog)
#include "tst_ReminderDialog.moc"
