#include "DownloadManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace QMRequest {

DownloadManager::DownloadManager(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, SIGNAL(finished(QNetworkReply*)), this, SLOT(slotFinished(QNetworkReply*)));
}

DownloadManager::~DownloadManager() = default;

void DownloadManager::get(const QUrl& url)
{
    m_reply = m_manager->get(QNetworkRequest(url));
    connect(m_reply, SIGNAL(downloadProgress(qint64, qint64)),
            this, SLOT(slotDownloadProgress(qint64, qint64)));
}

void DownloadManager::slotFinished(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        emit error();
    } else {
        const QByteArray body = reply->readAll();
        emit done(reply->url(), body);
    }
    reply->deleteLater();
    m_reply = nullptr;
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
    QPointer<QNetworkReply> reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->abort();
    if (reply)
        reply->deleteLater();
}

} // namespace QMRequest
