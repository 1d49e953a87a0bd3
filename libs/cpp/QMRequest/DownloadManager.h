#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace QMRequest {

// One GET at a time through Qt's network access manager; the finished reply
// becomes either done(url, body) or error(). Only a 2xx answer is a body:
// redirects are not followed and come back as error(), as do error pages.
// The body is asked for uncompressed, and a reply that announces or brings
// more than maximumBodySize() bytes is aborted (error()).
class DownloadManager : public QObject
{
    Q_OBJECT
public:
    explicit DownloadManager(QObject* parent = nullptr);
    ~DownloadManager() override;

    void get(const QUrl& url);

    // Far above any page the program asks for.
    static constexpr qint64 defaultMaximumBodySize = 4 * 1024 * 1024;
    qint64 maximumBodySize() const;
    void setMaximumBodySize(qint64 bytes);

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
    // A manager with no connections yet, in place of one whose request was
    // aborted.
    void renewManager();
    // Aborts `which`, the reply in flight, once `bytes` exceed the limit.
    void checkSize(QNetworkReply* which, qint64 bytes);

    QNetworkReply* reply = nullptr;
    qint64 maximumBody = defaultMaximumBodySize;
};

} // namespace QMRequest
