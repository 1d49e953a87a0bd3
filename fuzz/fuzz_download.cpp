#include <QMRequest/DownloadManager.h>
#include <QMRequest/Downloader.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <cstdlib>

namespace {

// Answers every request on 127.0.0.1 with the input's bytes, status line
// and headers included, and hangs up.
class RawAnswerServer
{
public:
    RawAnswerServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    request.clear();
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QTcpServer server;
    QByteArray answer;
    QByteArray request;
};

constexpr qint64 bodyLimit = 2048;

} // namespace

// The download client against a server that sends anything at all: it ends
// (the time-out is short here), gives an empty result unless the answer's
// status is 2xx, and never more than its body limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_download";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static RawAnswerServer* server = [] {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        return new RawAnswerServer;
    }();
    // A downloader of its own for each input, as the program makes one for
    // each request: a connection kept from an earlier input could deliver
    // what that input left over.
    QMRequest::Downloader downloader;
    downloader.setTimeout(1000);
    downloader.downloadManager()->setMaximumBodySize(bodyLimit);

    server->answer = QByteArray(reinterpret_cast<const char*>(data), int(size));
    const QByteArray body =
        downloader.download(QStringLiteral("http://127.0.0.1:%1/page").arg(server->server.serverPort()));
    if (body.size() > bodyLimit)
        std::abort();
    if (!body.isEmpty()) {
        // Only a 2xx status line brings a body.
        // Qt skips blank space before the status line.
        const QByteArray answer = server->answer.trimmed();
        const int lineEnd = answer.indexOf('\n');
        const QByteArray status = (lineEnd < 0 ? answer : answer.left(lineEnd)).simplified();
        const QList<QByteArray> parts = status.split(' ');
        const int code = parts.size() >= 2 ? parts.at(1).toInt() : 0;
        if (!status.startsWith("HTTP/") || code < 200 || code > 299)
            std::abort();
    }
    return 0;
}
