#include "Downloader.h"

#include "DownloadManager.h"

#include <MTools/FileSaver.h>

#include <QCoreApplication>
#include <QMutexLocker>

#include <climits>

namespace QMRequest {

namespace {

QString withScheme(const QString& url)
{
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return url;
    return QLatin1String("http://") + url;
}

} // namespace

Downloader::Downloader(QObject* parent)
    : QObject(parent)
    , manager(new DownloadManager(this))
{
    connect(manager, SIGNAL(done(const QUrl&, const QByteArray&)),
            this, SLOT(slotFinished(const QUrl&, const QByteArray&)));
    connect(manager, SIGNAL(downloadProgress(qint64, qint64)), this, SLOT(slotProgress(qint64, qint64)));
    connect(manager, SIGNAL(error()), this, SLOT(slotError()));
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(defaultTimeoutMs);
    connect(timer, &QTimer::timeout, manager, &DownloadManager::slotAbort);
}

int Downloader::timeout() const { return timer->interval(); }

void Downloader::setTimeout(int milliseconds) { timer->setInterval(qMax(milliseconds, 0)); }

DownloadManager* Downloader::downloadManager() const { return manager; }

Downloader::~Downloader() = default;

QByteArray Downloader::download(const QString& url, QEventLoop::ProcessEventsFlags flags)
{
    // Tested before the mutex: a call from a handler that the nested loop
    // runs must return at once, not wait on a lock its own thread holds.
    if (busy)
        return QByteArray();
    result.clear();
    busy = true;
    QMutexLocker locker(&mutex);
    fetch(url, flags);
    return result;
}

QString Downloader::downloadToFile(const QString& url, const QString& fileName,
                                   QEventLoop::ProcessEventsFlags flags)
{
    if (busy)
        return QCoreApplication::translate("QMRequest::Downloader", "another download is running");
    result.clear();
    busy = true;
    QMutexLocker locker(&mutex);
    if (!fetch(url, flags))
        return QCoreApplication::translate("QMRequest::Downloader", "the download failed");
    return MTools::FileSaver::save(fileName, result);
}

bool Downloader::fetch(const QString& url, QEventLoop::ProcessEventsFlags flags)
{
    ended = false;
    bodyArrived = false;
    manager->get(QUrl(withScheme(url), QUrl::TolerantMode));
    finished = false;
    timer->start();
    if (!ended)
        loop.exec(flags);
    timer->stop();
    // The loop also ends when the application quits; leave nothing in flight
    // that could report into a later request.
    if (!ended)
        manager->slotAbort();
    finished = true;
    busy = false;
    return bodyArrived;
}

bool Downloader::isFinished() const { return finished; }

void Downloader::slotAbort()
{
    manager->slotAbort();
}

void Downloader::slotFinished(const QUrl&, const QByteArray& bytes)
{
    result = bytes;
    bodyArrived = true;
    ended = true;
    loop.exit(0);
}

void Downloader::slotError()
{
    ended = true;
    loop.exit(0);
}

void Downloader::slotProgress(qint64 done, qint64 total)
{
    emit progress(int(qBound<qint64>(INT_MIN, done, INT_MAX)));
    // The network layer reports a total of -1 (or 0) while the size is unknown.
    const int percent = total > 0 ? int(double(done) * 100.0 / double(total)) : 0;
    emit progressPercent(percent);
}

} // namespace QMRequest
