#pragma once

#include <QObject>
#include <QQueue>
#include <QString>

#include <functional>

namespace QMWidgets {

// The messages the program gives without being asked (a settings file that
// had to be set aside, no sound), shown one at a time in the order they
// came, each in front of the window that is active when its turn comes, so
// that none hides under another or under the introduction. The introduction
// and the reminders at start wait until they have been read.
class MessageQueue : public QObject
{
    Q_OBJECT
public:
    static MessageQueue* instance();

    // How a message stands to the window behind it.
    enum class Hold {
        Window,  // takes the window's input until it is closed
        Nothing, // the window goes on taking clicks and keys beside it
    };
    // A message box of `type` (MMessageBox's: 1 information, 2 warning,
    // 3 critical) with an Ok button, shown now when no other is showing or
    // waiting, else after them. The program goes on meanwhile.
    static void show(int type, const QString& title, const QString& text, Hold hold = Hold::Window);
    // Takes back a message that no longer holds (sound that came back):
    // closed when it is showing, dropped when it is waiting.
    static void withdraw(const QString& text);
    // Whether a message is showing or waiting.
    static bool isBusy();
    // Runs `then` once no message is showing or waiting: at once when none
    // is, else after the last one is closed (not at all when `context` has
    // gone by then).
    static void whenDone(QObject* context, const std::function<void()>& then);

signals:
    // The last message waiting has been closed.
    void done();

private:
    MessageQueue() = default;
    void showNext();
    void closed(QObject* box);

    struct Message
    {
        int type;
        QString title;
        QString text;
        Hold hold;
    };
    QQueue<Message> m_waiting;
    // Cleared when the box closes or is destroyed, so never left dangling.
    QWidget* m_showing = nullptr;
    QString m_showingText;
};

} // namespace QMWidgets
