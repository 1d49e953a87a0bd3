/*
 * Builds a message box from a type number, a text and a set of button flags, and returns the flag
 * of the button clicked. The four static calls differ only in the type number, which picks the
 * icon; they share one runner that creates the box, executes it and deletes it. Each button is
 * connected to a slot that ends the dialog with that button's QMessageBox value, and this value
 * travels through exec() back to the caller.
 */
#include "MMessageBox.h"

#include "DialogLayout.h"
#include "Styling.h"
#include "WindowFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace QMWidgets {

MMessageBox::MMessageBox(int type, const QString& title, const QString& text, int buttons,
                         QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    setMinimumSize(300, 200);
    setObjectName("MessageBox");
    setWindowTitle(title);

    textLabel = new QLabel;
    iconLabel = new QLabel;
    // With wrapping on, a long text grows downwards instead of stretching the box to one wide
    // line.
    textLabel->setWordWrap(true);
    textLabel->setText(text);

    QPixmap pixmap;
    // The numbers are those passed by the static calls: 1 information, 2 warning, 3 critical, 4
    // question. Another number leaves the pixmap null and the box without an icon.
    switch (type) {
    case 1:
        pixmap = QApplication::style()->standardPixmap(QStyle::SP_MessageBoxInformation);
        break;
    case 2:
        pixmap = QApplication::style()->standardPixmap(QStyle::SP_MessageBoxWarning);
        break;
    case 3:
        pixmap = QApplication::style()->standardPixmap(QStyle::SP_MessageBoxCritical);
        break;
    case 4:
        pixmap = QApplication::style()->standardPixmap(QStyle::SP_MessageBoxQuestion);
        break;
    default:
        break;
    }
    // The label is fixed at the picture's size plus 5, so a 32 x 32 icon gets 37 x 37 and the text
    // takes the remaining width. A null pixmap measures 0 x 0 and leaves a 5 x 5 gap.
    iconLabel->setFixedSize(pixmap.width() + 5, pixmap.height() + 5);
    iconLabel->setPixmap(pixmap);

    QBoxLayout* buttonRow = newButtonBox();
    buttonRow->setContentsMargins(1, 1, 1, 1);
    buttonRow->setSpacing(3);
    buttonRow->addStretch(1);

    // One row ties a flag to its caption and slot, so a new kind of button needs a row here and a
    // slot that calls done() with the same flag.
    struct ButtonKind
    {
        QMessageBox::StandardButton bit;
        const char* text;
        void (MMessageBox::*slot)();
    };
    // The order in which the buttons stand, whatever order the caller named
    // them in.
    const ButtonKind kinds[] = {
        {QMessageBox::Ok, QT_TR_NOOP("Ok"), &MMessageBox::slotOk},
        {QMessageBox::Cancel, QT_TR_NOOP("Cancel"), &MMessageBox::slotCancel},
        {QMessageBox::No, QT_TR_NOOP("No"), &MMessageBox::slotNo},
        {QMessageBox::Yes, QT_TR_NOOP("Yes"), &MMessageBox::slotYes},
        {QMessageBox::Abort, QT_TR_NOOP("Abort"), &MMessageBox::slotAbort},
        {QMessageBox::Retry, QT_TR_NOOP("Retry"), &MMessageBox::slotRetry},
        {QMessageBox::Ignore, QT_TR_NOOP("Ignore"), &MMessageBox::slotIgnore},
        {QMessageBox::YesToAll, QT_TR_NOOP("YesAll"), &MMessageBox::slotYesAll},
        {QMessageBox::NoToAll, QT_TR_NOOP("NoAll"), &MMessageBox::slotNoAll},
    };
    for (const ButtonKind& kind : kinds) {
        // Each flag is a bit of its own, so the callers combine them with |. Yes | No adds two
        // buttons, No before Yes as in the table; a flag without a row adds none.
        if (!(buttons & kind.bit))
            continue;
        // The table only marks the captions for translation; the lookup happens here, in the
        // language current when the box is built.
        auto* button = new QPushButton(tr(kind.text));
        buttonRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, kind.slot);
        stylePushButton(button);
    }
    buttonRow->addStretch(1);

    auto* topRow = new QHBoxLayout;
    topRow->setContentsMargins(1, 1, 1, 1);
    topRow->setSpacing(1);
    topRow->addWidget(iconLabel);
    topRow->addWidget(textLabel);

    auto* mainLayout = new QVBoxLayout;
    mainLayout->setContentsMargins(5, 5, 5, 5);
    mainLayout->setSpacing(5);
    mainLayout->addLayout(topRow);
    mainLayout->addLayout(buttonRow);
    setLayout(mainLayout);
}

int MMessageBox::run(int type, QWidget* parent, const QString& title, const QString& text,
                     QMessageBox::StandardButtons buttons)
{
    // Guarded: the box goes with its parent if that closes during exec().
    QPointer<MMessageBox> box = new MMessageBox(type, title, text, int(buttons), parent);
    // Kept in a local because the box is deleted before the return. A box ended by
    // QDialog::reject() gives 0, which equals none of the button values, so callers should compare
    // with the button they need.
    const int result = box->exec();
    // Does nothing if the parent has already taken the box with it, as the guarded pointer is null
    // by then.
    delete box.data();
    return result;
}

int MMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton)
{
    return run(1, parent, title, text, buttons);
}

int MMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton)
{
    return run(2, parent, title, text, buttons);
}

int MMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                          QMessageBox::StandardButtons buttons, QMessageBox::StandardButton)
{
    return run(3, parent, title, text, buttons);
}

int MMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                          QMessageBox::StandardButtons buttons, QMessageBox::StandardButton)
{
    return run(4, parent, title, text, buttons);
}

// done() closes the box and makes its argument the result of exec(), so these values, not Accepted
// or Rejected, are what run() returns.
void MMessageBox::slotOk() { done(QMessageBox::Ok); }
void MMessageBox::slotCancel() { done(QMessageBox::Cancel); }
void MMessageBox::slotYes() { done(QMessageBox::Yes); }
void MMessageBox::slotNo() { done(QMessageBox::No); }
void MMessageBox::slotAbort() { done(QMessageBox::Abort); }
void MMessageBox::slotRetry() { done(QMessageBox::Retry); }
void MMessageBox::slotIgnore() { done(QMessageBox::Ignore); }
void MMessageBox::slotYesAll() { done(QMessageBox::YesToAll); }
void MMessageBox::slotNoAll() { done(QMessageBox::NoToAll); }

} // namespace QMWidgets
