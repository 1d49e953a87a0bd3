/*
 * Builds a centred row of hidden, square string buttons and repeats the checked one on a timer.
 * Switching repeat mode makes the buttons checkable and starts the timer, or undoes both. A click
 * then moves the check to the clicked button, and each timeout plays the button that holds it, so
 * the check itself is the only record of what repeats.
 */
#include "ButtonsPanel.h"

#include "TuneButton.h"

#include <QMWidgets/App.h>

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTimer>

namespace QMMusic {

using QMWidgets::App;

ButtonsPanel::ButtonsPanel(QWidget* parent)
    : QFrame(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(1000);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(slotTimeOut()));
    setObjectName("TuneButtonsPanel");

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addStretch(1);
    for (int id = 0; id < 10; ++id) {
        auto* button = new TuneButton;
        button->setObjectName("TuneButton");
        button->setFlat(true);
        button->hide();
        button->setFixedSize(46, 46);
        m_buttons.insert(id, button);
        connect(button, SIGNAL(clicked(bool)), this, SLOT(slotClicked(bool)));
        layout->addWidget(button);
    }
    layout->addStretch(1);
    setLayout(layout);

    const App* app = App::instance();
    // Comes after the loop because it walks m_buttons. Without an application object repeat mode
    // starts off.
    slotSetRepeatMode(app ? app->value("Repeat", false).toBool() : false);
}

TuneButton* ButtonsPanel::button(int id) const { return m_buttons.value(id, nullptr); }

void ButtonsPanel::resizeEvent(QResizeEvent* event)
{
    // A panel 650 wide gets buttons of 100 x 100, replacing the initial 46.
    const int side = static_cast<int>(event->size().width() / 6.5);
    for (TuneButton* button : m_buttons)
        button->setFixedSize(side, side);
    QWidget::resizeEvent(event);
}

void ButtonsPanel::slotSetRepeatMode(bool on)
{
    m_repeat = on;
    for (TuneButton* button : m_buttons) {
        // Qt drops a button's check when it stops being checkable, so nothing stays selected for
        // the next time repeat mode is on.
        button->setCheckable(on);
        button->update();
    }
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

void ButtonsPanel::slotClicked(bool checked)
{
    if (!m_repeat)
        return;
    // The sender is cleared too and then given back its new state, so a second click on the
    // checked button ends the repetition. setChecked does not emit clicked, so this slot is not
    // entered again.
    for (TuneButton* button : m_buttons)
        button->setChecked(false);
    if (auto* button = qobject_cast<TuneButton*>(sender()))
        button->setChecked(checked);
}

void ButtonsPanel::slotTimeOut()
{
    for (TuneButton* button : m_buttons) {
        if (button->isChecked()) {
            button->emitPlay();
            return;
        }
    }
}

} // namespace QMMusic
