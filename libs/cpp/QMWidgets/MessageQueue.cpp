#include "MessageQueue.h"

#include "App.h"
#include "MMessageBox.h"

#include <QApplication>

#include <algorithm>
#include <memory>

namespace QMWidgets {

MessageQueue* MessageQueue::instance()
{
    // Lives until the process ends: messages may come from the program's
    // last moments.
    static MessageQueue* queue = new MessageQueue;
    return queue;
}

void MessageQueue::show(int type, const QString& title, const QString& text, Hold hold)
{
    MessageQueue* queue = instance();
    queue->m_waiting.enqueue({type, title, text, hold});
    if (!queue->m_showing)
        queue->showNext();
}

void MessageQueue::withdraw(const QString& text)
{
    MessageQueue* queue = instance();
    queue->m_waiting.erase(std::remove_if(queue->m_waiting.begin(), queue->m_waiting.end(),
                                          [&text](const Message& message) { return message.text == text; }),
                           queue->m_waiting.end());
    if (queue->m_showing && queue->m_showingText == text)
        queue->m_showing->close();
}

bool MessageQueue::isBusy()
{
    const MessageQueue* queue = instance();
    return queue->m_showing || !queue->m_waiting.isEmpty();
}

void MessageQueue::whenDone(QObject* context, const std::function<void()>& then)
{
    if (!isBusy()) {
        then();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(instance(), &MessageQueue::done, context, [connection, then] {
        QObject::disconnect(*connection);
        then();
    });
}

void MessageQueue::showNext()
{
    if (m_showing)
        return;
    if (m_waiting.isEmpty()) {
        emit done();
        return;
    }
    const Message message = m_waiting.dequeue();
    // In front of what the user looks at now: a dialog running (the
    // introduction), else the active window, else the program's window.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent && App::instance())
        parent = App::instance()->mainWidget();
    auto* box = new MMessageBox(message.type, message.title, message.text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_showing = box;
    m_showingText = message.text;
    connect(box, &QDialog::finished, this, [this, box] { closed(box); });
    // A box whose window goes first goes with it.
    connect(box, &QObject::destroyed, this, [this, box] { closed(box); });
    if (message.hold == Hold::Nothing) {
        // Beside a window in use (one that plays while the user reads):
        // neither its clicks nor its keyboard focus go to the box.
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->show();
        return;
    }
    box->open();
}

void MessageQueue::closed(QObject* box)
{
    if (box != m_showing)
        return;
    m_showing = nullptr;
    // From the event loop, once the box has finished closing.
    QMetaObject::invokeMethod(this, [this] { showNext(); }, Qt::QueuedConnection);
}

} // namespace QMWidgets
