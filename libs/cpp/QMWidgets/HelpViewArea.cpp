/*
 * Shows slides one at a time, with the checked button of an exclusive group as the only record of
 * which slide is current. Timer, start and user click all just check a button; its toggled signal
 * goes through the signal mapper, which turns the button into its file path and hands that to the
 * display. Slides therefore have to be added before the show has anything to do.
 */
#include "HelpViewArea.h"

#include "App.h"
#include "HelpDisplay.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalMapper>
#include <QTimer>
#include <QVBoxLayout>

namespace QMWidgets {

namespace {

// Slide buttons are numbered across the whole process, so a second slide area
// continues where the first one stopped.
int slideButtonCounter = 0;

} // namespace

HelpViewArea::HelpViewArea(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("HelpViewArea");

    m_timer = new QTimer(this);
    m_timer->setInterval(4000);
    connect(m_timer, &QTimer::timeout, this, &HelpViewArea::slotShowNextSlide);

    m_mapper = new QSignalMapper(this);
    connect(m_mapper, &QSignalMapper::mappedString, this, &HelpViewArea::slotShowSlide);

    m_display = new HelpDisplay;
    if (App::isSmallScreen())
        m_display->setMinimumSize(280, 220);
    else
        m_display->setMinimumSize(400, 300);

    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    connect(m_buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &HelpViewArea::slotButtonClicked);

    m_buttonsLayout = new QHBoxLayout;
    m_buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonsLayout->setSpacing(3);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    bottom->addLayout(m_buttonsLayout);
    bottom->addStretch(1);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_display);
    layout->addLayout(bottom);
    setLayout(layout);
}

void HelpViewArea::addSlide(const QString& filePath)
{
    ++slideButtonCounter;
    auto* button = new QPushButton(QString::number(slideButtonCounter));
    button->setFlat(true);
    button->setFixedSize(18, 18);
    button->setObjectName("HelpSlideButton");
    button->setCheckable(true);

    m_buttonGroup->addButton(button);
    m_buttonsLayout->addWidget(button);

    // Both the button that is unchecked and the one that is checked report
    // their slide; the checked one comes last, so the display ends on it.
    connect(button, &QPushButton::toggled, m_mapper, QOverload<>::of(&QSignalMapper::map));
    // The clicked signal comes from the user, not from setChecked, so the timer's own steps leave
    // the show running while a click halts it until slotStartSlideShow is called again.
    connect(button, &QPushButton::clicked, this, &HelpViewArea::slotStopSlideShow);
    m_mapper->setMapping(button, filePath);
}

void HelpViewArea::slotButtonClicked()
{
    m_buttonGroup->checkedButton();
}

void HelpViewArea::slotShowSlide(const QString& filePath)
{
    m_display->setSlide(filePath);
}

void HelpViewArea::slotShowNextSlide()
{
    const QList<QAbstractButton*> buttons = m_buttonGroup->buttons();
    if (buttons.isEmpty())
        return;
    const int current = buttons.indexOf(m_buttonGroup->checkedButton());
    // With nine slides, index 8 wraps to 0 and index 3 goes to 4. With nothing checked indexOf
    // gives -1, which also leads to the first slide.
    const int next = (current < 0 || current == buttons.size() - 1) ? 0 : current + 1;
    buttons.at(next)->setChecked(true);
}

void HelpViewArea::slotStartSlideShow()
{
    const QList<QAbstractButton*> buttons = m_buttonGroup->buttons();
    // A slide that is already checked stays, so a show that was stopped resumes where it was.
    if (!m_buttonGroup->checkedButton() && !buttons.isEmpty())
        buttons.first()->setChecked(true);
    // Starting a running timer restarts its interval, so the current slide gets its full time.
    m_timer->start();
}

void HelpViewArea::slotStopSlideShow()
{
    m_timer->stop();
}

} // namespace QMWidgets
