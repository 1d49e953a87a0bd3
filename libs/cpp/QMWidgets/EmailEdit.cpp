/*
 * Couples a line edit to two send buttons and reports to the host through signals. Each text
 * change is passed on and then checked against the address pattern, which decides whether both
 * buttons are enabled. A click emits the text as it stands at that moment.
 */
#include "EmailEdit.h"

#include "Styling.h"

#include <MTools/EmailPattern.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace QMWidgets {

EmailEdit::EmailEdit(QWidget* parent)
    : QWidget(parent)
    , lineEdit(new QLineEdit)
    , cardButton(new QPushButton)
    , emailButton(new QPushButton)
{
    setNameAndToolTip(cardButton, "CardEditButton", tr("Send an ecard"));
    setNameAndToolTip(emailButton, "EmailEditButton", tr("Send an email"));
    for (QPushButton* button : {cardButton, emailButton}) {
        button->setFixedSize(24, 24);
        button->setFlat(true);
        // Matches the empty field, for which no change signal has arrived yet.
        button->setEnabled(false);
    }
    connect(lineEdit, &QLineEdit::textChanged, this, &EmailEdit::slotTextChanged);
    connect(cardButton, &QPushButton::clicked, this, &EmailEdit::slotSendECard);
    connect(emailButton, &QPushButton::clicked, this, &EmailEdit::slotSendEmail);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lineEdit);
    layout->addWidget(cardButton);
    layout->addWidget(emailButton);
}

void EmailEdit::setText(const QString& text)
{
    lineEdit->setText(text);
    // QLineEdit emits textChanged only when the text differs, so this call also covers setting the
    // same text again.
    validate();
}

QString EmailEdit::text() const
{
    return lineEdit->text();
}

void EmailEdit::validate()
{
    // exactMatch needs the whole text to fit, so an address with other words around it leaves the
    // buttons disabled.
    const bool valid = MTools::emailRegExp().exactMatch(lineEdit->text());
    cardButton->setEnabled(valid);
    emailButton->setEnabled(valid);
}

void EmailEdit::slotTextChanged()
{
    // The host hears of the change before the buttons are updated. If it calls setText() in reply,
    // the check below still reads the newest text.
    emit textChanged(lineEdit->text());
    validate();
}

void EmailEdit::slotSendEmail()
{
    emit sendEmail(lineEdit->text());
}

void EmailEdit::slotSendECard()
{
    emit sendECard(lineEdit->text());
}

} // namespace QMWidgets
