/*
 * Builds a modal prompt with one visible editor, a line edit or a spin box, above an Ok and a
 * Cancel button, and hands the answer back as a plain value. Both editors are made for every
 * dialog and stacked; the mode picks the one that shows. The static calls create the dialog on the
 * heap, fill in its editor and pass it to a shared helper, which runs it, reads the editor and
 * deletes the dialog.
 */
#include "InputDialog.h"

#include "DialogLayout.h"
#include "Styling.h"
#include "WindowFit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

namespace QMWidgets {

namespace {

// Runs the prompt and reads its answer. Guarded: closing the parent while the
// prompt runs deletes the prompt, and the caller's value then comes back.
template <typename T, typename Read>
T runPrompt(QPointer<InputDialog> dialog, const T& unchanged, bool* ok, Read readAnswer)
{
    const int result = dialog->exec();
    // Set before the early return below, so that a prompt that vanished with its parent still
    // reports false.
    if (ok)
        *ok = dialog && result == QDialog::Accepted;
    if (!dialog)
        return unchanged;
    // Read before the delete and whatever the result, so after Cancel the caller gets what the
    // editor holds at that moment, edits included.
    const T answer = readAnswer(dialog.data());
    delete dialog.data();
    return answer;
}

} // namespace

InputDialog::InputDialog(const QString& label, QWidget* parent, int mode)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    setObjectName("InputDialog");

    m_stack = new QStackedWidget;
    m_spinBox = new QSpinBox;
    m_lineEdit = new QLineEdit;
    m_lineEdit->setFixedHeight(32);
    m_stack->addWidget(m_spinBox);
    m_stack->addWidget(m_lineEdit);
    // Has to follow both addWidget calls: setMode picks a page by its index, which is the order of
    // adding, 0 for the spin box and 1 for the line edit.
    setMode(mode);

    m_okButton = new QPushButton(tr("Ok"));
    // Stays English in every language, as it always has.
    m_cancelButton = new QPushButton("Cancel");
    stylePushButton(m_okButton);
    stylePushButton(m_cancelButton);
    connect(m_okButton, SIGNAL(clicked()), this, SLOT(accept()));
    connect(m_cancelButton, SIGNAL(clicked()), this, SLOT(reject()));

    QBoxLayout* buttons = newButtonBox();
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* content = new QVBoxLayout;
    content->addWidget(new QLabel(label));
    content->addWidget(m_stack);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(7);
    main->addLayout(content);
    main->addLayout(buttons);
}

void InputDialog::setMode(int mode)
{
    // A value that is neither mode is stored, but the visible page and the focus stay as they
    // were.
    m_mode = mode;
    if (mode == IntMode) {
        m_stack->setCurrentIndex(0);
        m_spinBox->setFocus(Qt::OtherFocusReason);
    } else if (mode == TextMode) {
        m_stack->setCurrentIndex(1);
        m_lineEdit->setFocus(Qt::OtherFocusReason);
    }
}

int InputDialog::mode() const { return m_mode; }
QSpinBox* InputDialog::spinBox() const { return m_spinBox; }
QLineEdit* InputDialog::lineEdit() const { return m_lineEdit; }

void InputDialog::accept() { QDialog::accept(); }
void InputDialog::reject() { QDialog::reject(); }

QString InputDialog::getText(QWidget* parent, const QString& title, const QString& label,
                             QLineEdit::EchoMode echo, const QString& text, bool* ok, Qt::WindowFlags)
{
    auto* dialog = new InputDialog(label, parent, TextMode);
    dialog->setWindowTitle(title);
    dialog->lineEdit()->setEchoMode(echo);
    dialog->lineEdit()->setText(text);
    dialog->lineEdit()->setFocus();
    return runPrompt(dialog, text, ok, [](InputDialog* d) { return d->lineEdit()->text(); });
}

int InputDialog::getInt(QWidget* parent, const QString& title, const QString& label, int value,
                        int minValue, int maxValue, int, bool* ok, Qt::WindowFlags)
{
    auto* dialog = new InputDialog(label, parent, IntMode);
    dialog->setWindowTitle(title);
    // The range goes first because a spin box clamps a value to its current range, 0 to 99 when
    // new: 500 set earlier would become 99. A start value outside the range is clamped as well, so
    // 5 with a range of 10 to 20 comes back as 10 even after Cancel.
    dialog->spinBox()->setRange(minValue, maxValue);
    dialog->spinBox()->setValue(value);
    return runPrompt(dialog, value, ok, [](InputDialog* d) { return d->spinBox()->value(); });
}

} // namespace QMWidgets
