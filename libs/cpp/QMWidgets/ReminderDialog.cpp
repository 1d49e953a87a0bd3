/*
 * Lays out a reminder whose wording a subclass completes, and turns the answer into a number. Each
 * answer button leads to a slot that stores its number in m_choice and closes the dialog, after
 * which choice() reports it. The screen size decides both the heading level and whether the
 * picture stands above or beside the message.
 */
#include "ReminderDialog.h"

#include "App.h"
#include "DialogLayout.h"
#include "Styling.h"
#include "WindowFit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace QMWidgets {

ReminderDialog::ReminderDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    const QString name = QCoreApplication::applicationName();
    setWindowTitle(tr("Help Spread the Word about \"") + name + "\"");
    setObjectName("Dialog");

    // Has no text yet; a subclass supplies it, as RateReminderDialog does.
    m_nowButton = new QPushButton;
    m_firstLaterButton = new QPushButton(tr("&Maybe Later"));
    m_secondLaterButton = new QPushButton(tr("&Maybe Later"));
    m_neverButton = new QPushButton(tr("&Never Ask Me Again"));
    for (QPushButton* button : { m_nowButton, m_firstLaterButton, m_secondLaterButton, m_neverButton })
        stylePushButton(button);
    connect(m_nowButton, &QPushButton::clicked, this, &ReminderDialog::slotNow);
    connect(m_firstLaterButton, &QPushButton::clicked, this, &ReminderDialog::slotMaybeLater);
    connect(m_secondLaterButton, &QPushButton::clicked, this, &ReminderDialog::slotMaybeLater);
    connect(m_neverButton, &QPushButton::clicked, this, &ReminderDialog::slotNeverAskMeAgain);

    const bool small = App::isSmallScreen();
    // The heading and centring tags stay open so that a subclass can append its own sentence. It
    // has to finish with messageEnd(), which picks the closing tag by the same screen test: "<H4>"
    // on a small screen is closed by "</H4>".
    const QString message = "<CENTER>" + QString(small ? "<H4>" : "<H3>") + tr("If you like ") + name
                            + tr("-App,");
    m_messageLabel = new QLabel(message);
    m_messageLabel->setMinimumHeight(90);

    // The picture comes from the style sheet rule for "LogoLabel".
    m_logoLabel = new QLabel;
    m_logoLabel->setObjectName("LogoLabel");
    m_logoLabel->setFixedSize(90, 90);

    // Stays empty here; it reserves a place between message and buttons for a subclass.
    m_extraRow = new QHBoxLayout;
    m_extraRow->setContentsMargins(0, 0, 0, 0);
    m_extraRow->setSpacing(0);

    QBoxLayout* top = nullptr;
    if (small) {
        top = new QVBoxLayout;
        auto* logoRow = new QHBoxLayout;
        // Stretches on both sides centre the picture above the message.
        logoRow->addStretch(0);
        logoRow->addWidget(m_logoLabel);
        logoRow->addStretch(0);
        top->addLayout(logoRow);
    } else {
        top = new QHBoxLayout;
        top->addWidget(m_logoLabel);
    }
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(5);
    top->addWidget(m_messageLabel);

    QBoxLayout* buttons = newButtonBox();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(5);
    buttons->addWidget(m_firstLaterButton);
    buttons->addWidget(m_neverButton);
    buttons->addWidget(m_secondLaterButton);
    buttons->addWidget(m_nowButton);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(1);
    layout->addLayout(top);
    layout->addLayout(m_extraRow);
    layout->addLayout(buttons);
    setLayout(layout);
}

int ReminderDialog::choice() const { return m_choice; }

QString ReminderDialog::messageEnd() const
{
    return QString(App::isSmallScreen() ? "</H4>" : "</H3>") + "</CENTER>";
}

void ReminderDialog::focusInEvent(QFocusEvent* event)
{
    QDialog::focusInEvent(event);
    // isVisibleTo() ignores whether the dialog itself is on screen yet, so it tells only if the
    // button was hidden on purpose. Where a subclass hid it, the first "later" button takes the
    // focus.
    if (m_secondLaterButton->isVisibleTo(this))
        m_secondLaterButton->setFocus(Qt::OtherFocusReason);
    else
        m_firstLaterButton->setFocus(Qt::OtherFocusReason);
}

void ReminderDialog::slotNow()
{
    m_choice = 1;
    // All three answers end in accept(), so the dialog's result code does not tell them apart;
    // only m_choice does. Closing by Escape goes through reject() and sets no choice.
    accept();
}

void ReminderDialog::slotMaybeLater()
{
    m_choice = 2;
    accept();
}

void ReminderDialog::slotNeverAskMeAgain()
{
    m_choice = 3;
    accept();
}

} // namespace QMWidgets
