#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>

namespace QMRequest {

// The outline of an FTP client. The transfer operations are placeholders
// with fixed results; only the progress reporting does anything.
class FtpClient : public QObject
{
    Q_OBJECT

public:
    explicit FtpClient(QObject* parent);

    virtual bool connectToHost(const QString& host, quint16 port);
    virtual bool login(const QString& user, const QString& password);

    bool cd(const QString& path);
    bool put(const QByteArray& data, const QString& fileName);

    bool get(const QString& fileName, QByteArray& data);
    bool list(const QString& path, QStringList& entries);
    bool rename(const QString& from, const QString& to);
    void setPassive(bool passive);
    int pendingCommands() const;

signals:
    void done(bool ok);
    void progress(int done);
    void progressPercent(int percent);

protected slots:
    void slotReadProgress(qint64 nDone, qint64 nTotal);
    void slotDone(bool ok);

private:
    QEventLoop loop;
};

} // namespace QMRequest
