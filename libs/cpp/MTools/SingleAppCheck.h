#pragma once

#include <QObject>
#include <QSharedMemory>
#include <QString>

class QLocalServer;

namespace MTools {

// Tells a second start of a program that a first one is running, and lets
// the second pass a text message to the first. A one-byte shared-memory
// segment marks the first instance; a local server of the same name
// receives the messages.
class SingleAppCheck : public QObject
{
    Q_OBJECT

public:
    explicit SingleAppCheck(const QString& key);

    bool isRunning() const;
    // The lock starts of the program take turns through, in the user's
    // runtime folder.
    static QString startLockFile(const QString& key);
    // From a second instance: delivers the message to the first. False in
    // the first instance and when the first cannot be reached.
    bool sendMessage(const QString& message);

signals:
    void messageAvailable(QString message);

public slots:
    void slotReceiveMessage();

private:
    // Attaches to a live first instance's segment, removing one that a
    // crashed instance left behind. True when another instance holds it.
    bool attachToLiveInstance();

    bool running = false;
    QString key;
    QSharedMemory memory;
    QLocalServer* server = nullptr;
};

} // namespace MTools
