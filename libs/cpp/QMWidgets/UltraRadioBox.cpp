/*
 * Shows one choice as a picture and offers the rest in a drop-down window. addButton() moves the
 * real buttons into the popup, so the box itself only paints pictures grabbed from them. A click
 * on a button or its label reaches slotButtonClicked(), which makes it current through
 * setCurrentButton() and then emits buttonClicked(); calling setCurrentButton() directly emits no
 * such signal. Hovering swaps two pictures taken when the choice was made, so later changes to the
 * button's looks do not appear in them.
 */
#include "UltraRadioBox.h"

#include "App.h"
#include "Styling.h"
#include "UltraRadioBoxPopup.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace QMWidgets {

namespace {

QPixmap grabWhole(QAbstractButton* button)
{
    return button->grab(QRect(0, 0, button->width(), button->height()));
}

} // namespace

UltraRadioBox::UltraRadioBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    // A window of its own, yet a child of the box: it is deleted with the box, and findChildren()
    // on the box reaches the buttons inside it.
    popup = new UltraRadioBoxPopup(this, Qt::Window | Qt::FramelessWindowHint);
    popup->hide();
    popup->setWindowOpacity(0.6);
    popupLayout = new QVBoxLayout(popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->setSpacing(0);
}

void UltraRadioBox::addButton(QAbstractButton* button, const QString& label)
{
    auto* labelButton = new QPushButton;
    labelButtons.insert(button, labelButton);
    labelButton->setText(label);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    row->addWidget(button);
    row->addWidget(labelButton);

    button->setCheckable(true);
    button->setChecked(false);
    stylePushButton(labelButton);
    // Clicking the label clicks the choice.
    connect(labelButton, &QPushButton::clicked, button, &QAbstractButton::click);
    popupLayout->addLayout(row);

    // With several buttons, the last one added sets the size and is the picture shown until a
    // choice becomes current.
    setFixedSize(button->size());
    connect(button, &QAbstractButton::clicked, this, &UltraRadioBox::slotButtonClicked);
    shownPicture = grabWhole(button);
    repaint();
}

void UltraRadioBox::setCurrentButton(QAbstractButton* button)
{
    QPushButton* label = labelButtons.value(button, nullptr);
    if (!label)
        return;
    currentChoice = button;
    const QList<QAbstractButton*> buttons = findChildren<QAbstractButton*>();
    // Showing all of them brings the previous choice back into the list; it also brings back a
    // button hidden with setButtonVisible().
    for (QAbstractButton* each : buttons) {
        each->setChecked(false);
        each->show();
        if (QPushButton* eachLabel = labelButtons.value(each, nullptr))
            eachLabel->show();
    }
    // Grabbed while the button is unchecked, for the hover look; the normal picture is grabbed
    // further down, once it is checked.
    hoverPicture = grabWhole(button);
    button->setChecked(true);
    // The popup lists only the other choices.
    button->hide();
    label->hide();
    popup->hide();
    shownPicture = grabWhole(button);
    normalPicture = shownPicture;
    setToolTip(label->text());
    repaint();
}

QAbstractButton* UltraRadioBox::currentButton() const
{
    return currentChoice;
}

void UltraRadioBox::setButtonVisible(QAbstractButton* button, bool visible)
{
    QPushButton* label = labelButtons.value(button, nullptr);
    if (!label)
        return;
    button->setVisible(visible);
    label->setVisible(visible);
}

void UltraRadioBox::setPopupOpacity(const float& opacity)
{
    popup->setWindowOpacity(opacity);
}

void UltraRadioBox::hidePopup()
{
    popup->hide();
}

void UltraRadioBox::slotButtonClicked()
{
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (!button)
        return;
    setCurrentButton(button);
    emit buttonClicked();
}

void UltraRadioBox::slotFocusChanged(QWidget*, QWidget*)
{
}

void UltraRadioBox::mousePressEvent(QMouseEvent* event)
{
    // The popup's top-left corner meets the box's bottom-left corner.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->raise();
    popup->setVisible(!popup->isVisible());
    // Read at every press, so a changed setting applies the next time and replaces an opacity
    // given to setPopupOpacity().
    const int transparency = App::instance()->value(QStringLiteral("TransparencyParameters/UltraRadioPopups"), 35).toInt();
    popup->setWindowOpacity(opacityForTransparency(transparency));
    QWidget::mousePressEvent(event);
    emit actionPerformed();
}

void UltraRadioBox::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

void UltraRadioBox::enterEvent(QEvent* event)
{
    // Before the first choice there are no hover and normal pictures to swap.
    if (currentChoice) {
        shownPicture = hoverPicture;
        repaint();
    }
    QWidget::enterEvent(event);
}

void UltraRadioBox::leaveEvent(QEvent* event)
{
    if (currentChoice) {
        shownPicture = normalPicture;
        repaint();
    }
    QWidget::leaveEvent(event);
}

void UltraRadioBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, width(), height()), shownPicture);
    // In a box of 32 by 24 the origin moves to (22, 16), and the arrow's corners fall on (22, 16),
    // (30, 16) and (26, 20), near the lower right corner.
    painter.translate(width() - 10, height() - 8);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    const QPoint arrow[] = {QPoint(0, 0), QPoint(8, 0), QPoint(4, 4)};
    painter.drawPolygon(arrow, 3, Qt::OddEvenFill);
    painter.end();
}

} // namespace QMWidgets
