#include "SingleAppCheck.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace MTools {

namespace {

constexpr int messageTimeoutMs = 1000;
// Starts of the same program take turns through this lock; the check
// inside it takes milliseconds.
constexpr int startLockTimeoutMs = 5000;
constexpr int startLockStepMs = 2;

// QLockFile's own waiting doubles its pauses from 100 ms on; the lock is
// held for milliseconds, so short steps get a waiting start going sooner.
bool takeStartLock(QLockFile& lock)
{
    QElapsedTimer clock;
    clock.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || clock.elapsed() > startLockTimeoutMs)
            return false;
        QThread::msleep(startLockStepMs);
    }
    return true;
}

} // namespace

QString SingleAppCheck::startLockFile(const QString& key)
{
    // The user's own runtime folder: in the shared temporary folder another
    // local user could take the lock under its predictable name first.
    // Qt makes the folder, private to the user, when the session has none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QStringLiteral("strumvale-single-%1.lock").arg(QString::fromLatin1(hash)));
}

SingleAppCheck::SingleAppCheck(const QString& key)
    : key(key)
{
    memory.setKey(key);

    // Two copies started together would otherwise both find no segment and
    // both take themselves for the first. A lock left by a crashed start is
    // recognised as stale and taken over.
    QLockFile startLock(startLockFile(key));
    if (!takeStartLock(startLock))
        qDebug() << "SingleAppCheck: going on without the start lock" << startLock.error();

    if (attachToLiveInstance()) {
        running = true;
        return;
    }

    running = false;
    if (!memory.create(1)) {
        // A start that does not take the lock can still win the segment.
        if (memory.error() == QSharedMemory::AlreadyExists && memory.attach()) {
            running = true;
            return;
        }
        qDebug() << "Unable to create single instance.";
        return;
    }

    server = new QLocalServer(this);
    connect(server, SIGNAL(newConnection()), this, SLOT(slotReceiveMessage()));
    // The socket of a crashed first instance would make listening fail.
    QLocalServer::removeServer(key);
    server->listen(key);
}

bool SingleAppCheck::attachToLiveInstance()
{
    if (!memory.attach())
        return false;
    // A segment outlives a crashed owner. Detaching removes it when nobody
    // else is attached, so only a live instance's segment can be attached
    // again.
    memory.detach();
    return memory.attach();
}

bool SingleAppCheck::isRunning() const
{
    return running;
}

bool SingleAppCheck::sendMessage(const QString& message)
{
    if (!running)
        return false;
    QLocalSocket socket(this);
    socket.connectToServer(key, QIODevice::WriteOnly);
    if (!socket.waitForConnected(messageTimeoutMs)) {
        qDebug() << socket.errorString();
        return false;
    }
    socket.write(message.toUtf8());
    if (!socket.waitForBytesWritten(messageTimeoutMs)) {
        qDebug() << socket.errorString();
        return false;
    }
    socket.disconnectFromServer();
    return true;
}

void SingleAppCheck::slotReceiveMessage()
{
    QLocalSocket* socket = server ? server->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    if (!socket->waitForReadyRead(messageTimeoutMs)) {
        qDebug() << socket->errorString();
        return;
    }
    const QByteArray bytes = socket->readAll();
    const int end = bytes.indexOf('\0');
    emit messageAvailable(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
    socket->disconnectFromServer();
}

} // namespace MTools
