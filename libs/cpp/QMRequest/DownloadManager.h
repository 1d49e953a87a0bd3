#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace QMRequest {

// One GET at a time through Qt's network access manager; the finished reply
// becomes either done(url, body) or error().
class DownloadManager : public QObject
{
    Q_OBJECT
public:
    explicit DownloadManager(QObject* parent = nullptr);
    ~DownloadManager() override;

    void get(const QUrl& url);

signals:
    void downloadProgress(qint64 done, qint64 total);
    void done(const QUrl& url, const QByteArray& body);
    void error();

public slots:
    // Ends the request in flight, which then reports error(); nothing
    // happens when no request is in flight.
    void slotAbort();

private slots:
    void slotFinished(QNetworkReply* finished);
    void slotDownloadProgress(qint64 done, qint64 total);

private:
    QNetworkAccessManager* manager = nullptr;
    QNetworkReply* reply = nullptr;
};

} // namespace QMRequest
