#include "DownloadManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace QMRequest {

DownloadManager::DownloadManager(QObject* parent)
    : QObject(parent)
    , manager(new QNetworkAccessManager(this))
{
    connect(manager, SIGNAL(finished(QNetworkReply*)), this, SLOT(slotFinished(QNetworkReply*)));
}

DownloadManager::~DownloadManager() = default;

void DownloadManager::get(const QUrl& url)
{
    reply = manager->get(QNetworkRequest(url));
    connect(reply, SIGNAL(downloadProgress(qint64, qint64)),
            this, SLOT(slotDownloadProgress(qint64, qint64)));
}

void DownloadManager::slotFinished(QNetworkReply* finished)
{
    if (finished->error() != QNetworkReply::NoError) {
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
}

} // namespace QMRequest
