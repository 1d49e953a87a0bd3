#include "FtpClient.h"

#include <QDebug>

#include <algorithm>
#include <climits>

namespace QMRequest {

FtpClient::FtpClient(QObject* parent)
    : QObject(parent)
{
}

bool FtpClient::connectToHost(const QString&, quint16)
{
    return true;
}

bool FtpClient::login(const QString&, const QString&)
{
    return true;
}

bool FtpClient::cd(const QString&)
{
    return false;
}

bool FtpClient::put(const QByteArray&, const QString&)
{
    return false;
}

bool FtpClient::get(const QString&, QByteArray&)
{
    return false;
}

bool FtpClient::list(const QString&, QStringList&)
{
    return false;
}

bool FtpClient::rename(const QString&, const QString&)
{
    return false;
}

void FtpClient::setPassive(bool)
{
}

int FtpClient::pendingCommands() const
{
    return 0;
}

void FtpClient::slotReadProgress(qint64 nDone, qint64 nTotal)
{
    // A server that does not announce the size reports a total of 0 or -1;
    // the share done is then shown as 0 rather than divided by it.
    int percent = 0;
    if (nTotal > 0) {
        const double share = double(nDone) * 100.0 / double(nTotal);
        percent = int(std::clamp(share, double(INT_MIN), double(INT_MAX)));
    }
    emit progress(int(std::clamp<qint64>(nDone, INT_MIN, INT_MAX)));
    emit progressPercent(percent);
    qDebug() << "ProgressDone=" << nDone << "; ProgressTotal=" << nTotal << "; " << percent << "%";
}

void FtpClient::slotDone(bool ok)
{
    loop.exit(0);
    emit done(ok);
}

} // namespace QMRequest
