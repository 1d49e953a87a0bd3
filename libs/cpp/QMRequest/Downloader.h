#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

namespace QMRequest {

class DownloadManager;

// A blocking HTTP GET: the call returns the body once the transfer has
// ended, while a nested event loop keeps the window live and timers firing.
// The result is empty on an error, on an abort, on a time-out, for an answer
// other than 2xx or larger than the manager's limit, and when a request of
// this object is already running. Every request ends after timeout()
// milliseconds; a single-shot timer on slotAbort() can end it sooner.
class Downloader : public QObject
{
    Q_OBJECT
public:
    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    // A text without a scheme is requested over "http://"; one that begins
    // with "http://" or "https://" (in any case) is used as it is.
    QByteArray download(const QString& url,
                        QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // The body replaces the file only once it has arrived and is all on the
    // disk; a failed request or save leaves an existing file as it was.
    // Returns an empty string when the file was written, else why not, in
    // words a user can read after "could not be downloaded: ".
    QString downloadToFile(const QString& url, const QString& fileName,
                           QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    bool isFinished() const;

    // A stalled server cannot keep the nested loop, and the window waiting
    // on it, going for ever.
    static constexpr int defaultTimeoutMs = 30000;
    int timeout() const;
    void setTimeout(int milliseconds);
    DownloadManager* downloadManager() const;

signals:
    void progress(int done);
    // 0 while the total size is unknown.
    void progressPercent(int percent);

public slots:
    void slotAbort();

protected slots:
    void slotFinished(const QUrl& url, const QByteArray& bytes);
    void slotProgress(qint64 done, qint64 total);
    void slotError();

private:
    // Runs one request to its end; true when a body arrived. The caller has
    // checked busy and holds the mutex.
    bool fetch(const QString& url, QEventLoop::ProcessEventsFlags flags);

    QMutex mutex;
    DownloadManager* manager = nullptr;
    bool finished = false;
    bool busy = false;
    QEventLoop loop;
    QTimer* timer = nullptr;
    QByteArray result;
    // Set by the slots that end a request, so that an end that comes before
    // the loop runs, or a loop that is left for another reason, is noticed.
    bool ended = false;
    bool bodyArrived = false;
};

} // namespace QMRequest
