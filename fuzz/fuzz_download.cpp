#include <QMRequest/DownloadManager.h>
#include <QMRequest/Downloader.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cctype>
#include <cstdint>
#include <cstdio>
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

// The status code Qt's HTTP reader takes from an answer, read as it reads
// it: before a status line it passes over line ends, blanks, vertical tabs
// and the unit separator (0x1F), nothing else; the line ends at the first
// line feed, less one carriage return before it, and must read
// "HTTP/d.d <code>", the code up to the next blank (or the line's end) as
// toInt() takes it. An interim "100 Continue" answer is passed over up to
// the end of its headers, and the next status line counts. 0 when there
// is none it can read.
int statusQtReads(const QByteArray& answer)
{
    int pos = 0;
    for (;;) {
        while (pos < answer.size()) {
            const char c = answer.at(pos);
            if (c != '\v' && c != '\n' && c != '\r' && c != ' ' && c != 31)
                break;
            ++pos;
        }
        const int lineEnd = answer.indexOf('\n', pos);
        if (lineEnd < 0)
            return 0;
        QByteArray line = answer.mid(pos, lineEnd - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() < 11 || !line.startsWith("HTTP/") || line.at(6) != '.' || line.at(8) != ' '
            || !std::isdigit(uchar(line.at(5))) || !std::isdigit(uchar(line.at(7))))
            return 0;
        const int codeEnd = line.indexOf(' ', 9);
        bool ok = false;
        const int code = line.mid(9, codeEnd < 0 ? -1 : codeEnd - 9).toInt(&ok);
        if (!ok)
            return 0;
        if (code != 100)
            return code;
        // The headers of the interim answer end at an empty line: a line
        // feed right after the status line, or "\n\n" or "\n\r\n".
        pos = lineEnd + 1;
        if (pos < answer.size() && answer.at(pos) == '\n') {
            ++pos;
            continue;
        }
        if (pos + 1 < answer.size() && answer.at(pos) == '\r' && answer.at(pos + 1) == '\n') {
            pos += 2;
            continue;
        }
        const int blank = answer.indexOf("\n\n", pos);
        const int blankWithReturn = answer.indexOf("\n\r\n", pos);
        if (blank < 0 && blankWithReturn < 0)
            return 0;
        pos = blank < 0 ? blankWithReturn + 3
            : blankWithReturn < 0 ? blank + 2
            : qMin(blank + 2, blankWithReturn + 3);
    }
}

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
        // Only a 2xx status brings a body.
        const int code = statusQtReads(server->answer);
        if (code < 200 || code > 299) {
            std::fprintf(stderr, "a body came with the status %d\n", code);
            std::abort();
        }
    }
    return 0;
}
