// Revealing a file on Linux: the desktop's file manager is asked over the
// session bus (the freedesktop FileManager1 interface that the common file
// managers implement); when none answers, the folder is opened instead.
#include "Os.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace {

// A file manager that is being started by the bus gets this long to answer;
// a hanging one must not hold the caller any longer. The wait keeps windows
// painted but lets no user input in. The call is sent without waiting and
// the limit is a timer of this loop: the bus library's own time-out, which
// a blocking call relies on, was seen to pass unnoticed under load.
constexpr int FileManagerTimeoutMs = 3000;

bool showInFileManager(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString absolute = QDir::current().filePath(path);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList(QString::fromLatin1(QUrl::fromLocalFile(absolute).toEncoded())) << QString();
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, FileManagerTimeoutMs));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        limit.start(FileManagerTimeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // An answer that comes later goes nowhere: the watcher is gone.
    return watcher.isFinished() && watcher.reply().type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool Os::revealInExplorer(const QString& path)
{
    QString target = path;
    target.replace(QLatin1String("//"), QLatin1String("/"));
    if (showInFileManager(QDir::toNativeSeparators(target)))
        return true;
    // The URL is built from the path as a path, so that "#", "?" and "%"
    // in a folder name stay part of the name.
    const QString folder = QFileInfo(path).absoluteDir().absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
