#pragma once

// Answers the modal dialogs a call opens, one step per dialog in the order
// they appear, the way a person would; lets tests run code that calls exec().

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalSequence : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalSequence(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) {
                m_last = nullptr; // a dialog kept for reuse may come again
                return;
            }
            if (modal == m_last || m_steps.isEmpty())
                return;
            m_last = modal;
            titles << modal->windowTitle();
            m_steps.takeFirst()(modal);
        });
        m_timer.start();
    }

    bool done() const { return m_steps.isEmpty(); }

    QStringList titles;

private:
    QList<Step> m_steps;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};
