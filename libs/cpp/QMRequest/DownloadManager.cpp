#include "DownloadManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace QMRequest {

DownloadManager::DownloadManager(QObject* parent)
    : QObject(parent)
{
    renewManager();
}

void DownloadManager::renewManager()
{
    if (manager)
        manager->deleteLater();
    manager = new QNetworkAccessManager(this);
    connect(manager, SIGNAL(finished(QNetworkReply*)), this, SLOT(slotFinished(QNetworkReply*)));
}

DownloadManager::~DownloadManager() = default;

qint64 DownloadManager::maximumBodySize() const { return maximumBody; }

void DownloadManager::setMaximumBodySize(qint64 bytes) { maximumBody = qMax<qint64>(bytes, 0); }

void DownloadManager::get(const QUrl& url)
{
    QNetworkRequest request(url);
    // A compressed body would be unpacked by the network layer to whatever
    // size it claims; asked for as it is, its size is what arrives.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    reply = manager->get(request);
    QNetworkReply* started = reply;
    connect(reply, SIGNAL(downloadProgress(qint64, qint64)),
            this, SLOT(slotDownloadProgress(qint64, qint64)));
    // The announced length ends the request before its body comes; what
    // really arrives is counted as it comes, for bodies without a length.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, started] {
        if (started == reply)
            checkSize(started, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, started](qint64 done, qint64) {
        if (started == reply)
            checkSize(started, done);
    });
}

void DownloadManager::checkSize(QNetworkReply* which, qint64 bytes)
{
    if (bytes <= maximumBody)
        return;
    // Aborted from the event loop rather than inside the reply's own signal,
    // which the network layer does not expect, and only if it is still the
    // one in flight; a reply that finishes first is measured again in
    // slotFinished.
    QPointer<QNetworkReply> tooLarge = which;
    QTimer::singleShot(0, this, [this, tooLarge] {
        if (tooLarge && tooLarge == reply)
            slotAbort();
    });
}

void DownloadManager::slotFinished(QNetworkReply* finished)
{
    const QVariant status = finished->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A redirect or an error page is no answer to what was asked, nor is an
    // HTTP answer whose status could not be read.
    const bool http = finished->url().scheme().startsWith(QLatin1String("http"), Qt::CaseInsensitive);
    const bool answered = status.isValid() ? status.toInt() >= 200 && status.toInt() <= 299 : !http;
    const bool tooLarge = finished->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maximumBody
                          || finished->bytesAvailable() > maximumBody;
    if (finished->error() != QNetworkReply::NoError || !answered || tooLarge) {
        emit error();
    } else {
        const QByteArray body = finished->readAll();
        emit done(finished->url(), body);
    }
    finished->deleteLater();
    reply = nullptr;
}

void DownloadManager::slotDownloadProgress(qint64 done, qint64 total)
{
    emit downloadProgress(done, total);
}

void DownloadManager::slotAbort()
{
    // abort() finishes the reply synchronously: slotFinished runs inside it
    // and schedules the reply's deletion. Take the reply out of the member
    // first and touch it afterwards only while it is still alive.
    QPointer<QNetworkReply> inFlight = reply;
    reply = nullptr;
    if (!inFlight)
        return;
    inFlight->abort();
    if (inFlight)
        inFlight->deleteLater();
    // Right after an abort, Qt's network layer sometimes held the next
    // request back until it timed out (seen on a loaded machine after an
    // endless answer). The next request starts on a manager of its own, with
    // no connection or queue left over from the aborted one.
    renewManager();
}

} // namespace QMRequest
