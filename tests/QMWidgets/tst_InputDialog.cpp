/*
 * Drives a modal input dialog from the outside and checks what its static calls return. Since
 * those calls block until the dialog closes, each prompting test first arms a polling timer, then
 * makes the call; the timer's callback runs inside the dialog's own event loop, records what is on
 * display, optionally edits it and clicks a button. The recorded values land in locals of the test
 * and are compared once the call has returned. A last test builds a dialog directly, without
 * showing it, to check page switching and button layout.
 */
#include "AppTestMain.h"

#include <QMWidgets/InputDialog.h>

#include <QBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <functional>

using QMWidgets::InputDialog;

namespace {

// Once the prompt is up, lets the test look at it and then presses a button.
void answerPrompt(std::function<void(InputDialog*)> look, const QString& buttonText)
{
    // Must be called before the blocking call, as nothing after that call runs until the dialog
    // closes. The timer has no parent and frees itself once it has found a dialog.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, look, buttonText] {
        auto* dialog = qobject_cast<InputDialog*>(QApplication::activeModalWidget());
        // Not open yet, or another kind of modal widget: try again on the next tick.
        if (!dialog)
            return;
        // Stopped first so that no later tick can answer the same prompt twice. Deletion is
        // deferred because this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        look(dialog);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == buttonText)
                button->click();
        }
        // A missing button must fail the test, not hang it.
        if (dialog->isVisible())
            dialog->done(-1);
    });
    timer->start(10);
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row.
class tst_InputDialog : public QObject
{
    Q_OBJECT
private slots:
    void getText_data();
    void getText();
    void getInt_data();
    void getInt();
    void modesAndLayout();
};

void tst_InputDialog::getText_data()
{
    QTest::addColumn<int>("echo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("ok");
    QTest::newRow("typed, Ok") << int(QLineEdit::Normal) << "new name" << "Ok" << "new name" << true;
    // A null string leaves the preset "secret" untouched.
    QTest::newRow("password kept, Ok") << int(QLineEdit::Password) << QString() << "Ok" << "secret" << true;
    // Cancel still returns the edited text; only the flag tells the two outcomes apart.
    QTest::newRow("typed, Cancel") << int(QLineEdit::Normal) << "half typed" << "Cancel" << "half typed" << false;
}

void tst_InputDialog::getText()
{
    QFETCH(int, echo);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, result);
    QFETCH(bool, ok);

    QString seenText;
    QString seenTitle;
    int seenEcho = -1;
    int seenMode = -1;
    // Only records here: a failing QCOMPARE returns from the enclosing function, which would be
    // this lambda and not the test. Capturing locals by reference works because the test is still
    // blocked in getText when this runs.
    answerPrompt([&](InputDialog* dialog) {
        seenText = dialog->lineEdit()->text();
        seenTitle = dialog->windowTitle();
        seenEcho = dialog->lineEdit()->echoMode();
        seenMode = dialog->mode();
        if (!typed.isNull())
            dialog->lineEdit()->setText(typed);
    }, button);

    // Starts as the opposite of the expected value, so a call that never writes the flag fails.
    bool accepted = !ok;
    const QString answer = InputDialog::getText(nullptr, "Rename", "New name:", QLineEdit::EchoMode(echo),
                                                "secret", &accepted);
    QCOMPARE(answer, result);
    QCOMPARE(accepted, ok);
    QCOMPARE(seenText, QString("secret"));
    QCOMPARE(seenTitle, QString("Rename"));
    QCOMPARE(seenEcho, echo);
    QCOMPARE(seenMode, int(InputDialog::TextMode));
}

void tst_InputDialog::getInt_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("ok");
    // A typed value of -1 means the spin box is left alone.
    QTest::newRow("in range, Ok") << 500 << 0 << 1000 << -1 << "Ok" << 500 << 500 << true;
    // The initial 5 lies under the minimum of 10, so 10 is both shown and returned.
    QTest::newRow("below range") << 5 << 10 << 20 << -1 << "Ok" << 10 << 10 << true;
    QTest::newRow("changed, Ok") << 500 << 0 << 1000 << 42 << "Ok" << 500 << 42 << true;
    QTest::newRow("changed, Cancel") << 500 << 0 << 1000 << 42 << "Cancel" << 500 << 42 << false;
}

void tst_InputDialog::getInt()
{
    QFETCH(int, initial);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, typed);
    QFETCH(QString, button);
    QFETCH(int, shown);
    QFETCH(int, result);
    QFETCH(bool, ok);

    int seenValue = -1;
    int seenStep = -1;
    int seenMode = -1;
    answerPrompt([&](InputDialog* dialog) {
        seenValue = dialog->spinBox()->value();
        seenStep = dialog->spinBox()->singleStep();
        seenMode = dialog->mode();
        if (typed >= 0)
            dialog->spinBox()->setValue(typed);
    }, button);

    bool accepted = !ok;
    const int answer = InputDialog::getInt(nullptr, "Count", "How many?", initial, minimum, maximum, 10, &accepted);
    QCOMPARE(answer, result);
    QCOMPARE(accepted, ok);
    QCOMPARE(seenValue, shown);
    // The step is expected to be 1 even though the call passes 10 after the range.
    QCOMPARE(seenStep, 1);
    QCOMPARE(seenMode, int(InputDialog::IntMode));
}

void tst_InputDialog::modesAndLayout()
{
    InputDialog dialog("Label", nullptr, InputDialog::IntMode);
    QCOMPARE(dialog.objectName(), QString("InputDialog"));
    auto* stack = dialog.findChild<QStackedWidget*>();
    QVERIFY(stack);
    // The cast gives both arguments the same pointer type, which QCOMPARE needs.
    QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(dialog.spinBox()));
    QCOMPARE(dialog.lineEdit()->height(), 32);
    dialog.setMode(InputDialog::TextMode);
    QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(dialog.lineEdit()));
    // An unknown mode is stored as given but leaves the current page, here the line edit, in
    // place.
    dialog.setMode(7);
    QCOMPARE(dialog.mode(), 7);
    QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(dialog.lineEdit()));

    // Ok then Cancel, right-aligned in a row on a normal screen; both styled.
    QStringList texts;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        texts << button->text();
        QCOMPARE(button->objectName(), QString("PushButton"));
    }
    QCOMPARE(texts, (QStringList{ "Ok", "Cancel" }));
    auto* rows = qobject_cast<QBoxLayout*>(dialog.layout());
    QVERIFY(rows);
    auto* buttonRow = qobject_cast<QBoxLayout*>(rows->itemAt(1)->layout());
    QVERIFY(buttonRow);
    QCOMPARE(buttonRow->direction(), QMWidgets::App::isSmallScreen() ? QBoxLayout::TopToBottom
                                                                      : QBoxLayout::LeftToRight);
    // The leading spacer takes up the free width and pushes the buttons to the right.
    QVERIFY(buttonRow->itemAt(0)->spacerItem());
}

STRUMVALE_APP_TEST_MAIN(tst_InputDialog)
#include "tst_InputDialog.moc"
