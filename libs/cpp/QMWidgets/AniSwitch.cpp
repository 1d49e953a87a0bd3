/*
 * Builds a two-position slider from plain buttons and lets a state machine move it. init() creates
 * the parts once, at the size the host has already given the widget. The two states hold the
 * handler's position and the icon's check mark, and the transitions between them animate the
 * slide. The icon's check mark is the value: isOn() reads it, setOn() writes it, and its change is
 * passed on as toggled().
 */
#include "AniSwitch.h"

#include "CheckButton.h"
#include "Styling.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>

namespace QMWidgets {

namespace {

constexpr int slideMs = 400;

} // namespace

AniSwitch::AniSwitch(QWidget* parent)
    : QWidget(parent)
{
}

void AniSwitch::init(bool withIcon, bool on)
{
    if (initialized)
        return;
    initialized = true;
    // Measured once: the handler's width and its end position do not follow a later resize.
    const int w = width();
    const int h = height();

    icon = new CheckButton;
    icon->setFixedSize(h, h);
    icon->setFlat(true);
    setNameAndToolTip(icon, "AniSwitchIcon", QString());
    connect(icon, &CheckButton::toggled, this, &AniSwitch::toggled);

    area = new QWidget;
    auto* onArea = new QPushButton;
    auto* offArea = new QPushButton;
    onArea->setFlat(true);
    offArea->setFlat(true);
    setNameAndToolTip(onArea, "AniSwitchOnArea", QString());
    setNameAndToolTip(offArea, "AniSwitchOffArea", QString());
    auto* areaLayout = new QHBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    areaLayout->addWidget(onArea);
    areaLayout->addStretch(1);
    areaLayout->addWidget(offArea);
    // The handler lies over the left half while off and the right half while on, leaving open the
    // button for the other state.
    connect(onArea, &QPushButton::clicked, this, &AniSwitch::slotSetOff);
    connect(offArea, &QPushButton::clicked, this, &AniSwitch::slotSetOn);

    // Kept out of areaLayout, which would otherwise compete with the animation for its position.
    handler = new QPushButton(area);
    handler->setAutoFillBackground(true);
    handler->setFlat(true);
    setNameAndToolTip(handler, "AniSwitchHandler", QString());
    // The icon takes a square of side h and the handler half of the rest: w = 100 and h = 20 leave
    // a bar of 80 and a handler of 40.
    if (withIcon) {
        handler->setFixedSize(w / 2 - h / 2, h);
    } else {
        icon->hide();
        handler->setFixedSize(w / 2, h);
    }
    handler->show();
    handler->raise();
    // The parts show no text; a screen reader says what each press does.
    icon->setAccessibleName(tr("Switch"));
    handler->setAccessibleName(tr("Switch"));
    onArea->setAccessibleName(tr("Switch off"));
    offArea->setAccessibleName(tr("Switch on"));

    machine = new QStateMachine(this);
    auto* offState = new QState(machine);
    auto* onState = new QState(machine);
    offState->assignProperty(handler, "pos", QPoint(0, 0));
    offState->assignProperty(icon, "checked", false);
    onState->assignProperty(handler, "pos", QPoint(handler->width(), 0));
    onState->assignProperty(icon, "checked", true);
    machine->setInitialState(on ? onState : offState);

    auto* toOn = new QPropertyAnimation(handler, "pos", this);
    toOn->setDuration(slideMs);
    auto* toOff = new QPropertyAnimation(handler, "pos", this);
    toOff->setDuration(slideMs);
    offState->addTransition(handler, &QPushButton::clicked, onState)->addAnimation(toOn);
    offState->addTransition(icon, &CheckButton::onClicked, onState)->addAnimation(toOn);
    onState->addTransition(handler, &QPushButton::clicked, offState)->addAnimation(toOff);
    onState->addTransition(icon, &CheckButton::offClicked, offState)->addAnimation(toOff);
    // The initial state sets its properties once the event loop runs, not within this call.
    machine->start();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(icon);
    layout->addWidget(area);
}

bool AniSwitch::isOn() const
{
    return icon && icon->isChecked();
}

void AniSwitch::setOn(bool on)
{
    if (icon)
        icon->setChecked(on);
}

void AniSwitch::slotSetOn()
{
    setOn(true);
}

void AniSwitch::slotSetOff()
{
    setOn(false);
}

void AniSwitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

} // namespace QMWidgets
