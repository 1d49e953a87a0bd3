#pragma once

#include <QObject>

// Feeds Os::handleNativeMessage on Linux, where there are no session-end and
// power window messages: the login manager's PrepareForSleep signal on the
// system bus becomes a suspend or automatic-resume message, and the session
// manager's request to save becomes a session-end message. A host that wants
// Os's signals creates one (and Os::instance); the library creates none.
class SessionEventsLinux : public QObject
{
    Q_OBJECT
public:
    explicit SessionEventsLinux(QObject* parent = nullptr);

    // Whether the login manager's signal could be subscribed to (false
    // without a system bus, as in a container).
    bool watchesSleep() const { return m_watchesSleep; }

public slots:
    // true as the machine goes to sleep, false once it is awake again.
    void prepareForSleep(bool start);
    void sessionEnding();

private:
    bool m_watchesSleep = false;
};
