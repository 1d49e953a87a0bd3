// Qt Network and its libraries as a module of their own: the application
// loads it only when it first makes a request, never before its first frame.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

extern "C" QByteArray strumvaleLinkedHttpGet(const QString& url, int timeoutMs);

extern "C" Q_DECL_EXPORT QByteArray strumvaleNetworkGet(const QString& url, int timeoutMs)
{
    return strumvaleLinkedHttpGet(url, timeoutMs);
}
