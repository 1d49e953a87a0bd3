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

// Qt's reading of a status line ("HTTP/d.d <code> ..."): the code up to
// the next blank (or the line's end) as toInt() takes it, the versions
// single digits. False when it is no status line.
bool parseStatus(const QByteArray& line, int* code)
{
    if (line.size() < 11 || !line.startsWith("HTTP/") || line.at(6) != '.' || line.at(8) != ' '
        || !std::isdigit(uchar(line.at(5))) || !std::isdigit(uchar(line.at(7))))
        return false;
    const int codeEnd = line.indexOf(' ', 9);
    bool ok = false;
    *code = line.mid(9, codeEnd < 0 ? -1 : codeEnd - 9).toInt(&ok);
    return ok;
}

// Whether Qt's header reader has the whole header block in `fragment`,
// which has just taken a line feed.
bool headersEnd(const QByteArray& fragment)
{
    return fragment.endsWith("\r\n\r\n") || fragment.endsWith("\r\n\n") || fragment.endsWith("\n\r\n")
        || fragment.endsWith("\n\n") || fragment == "\r\n" || fragment == "\n";
}

// The status code of the reply Qt's HTTP reader ends with for a server that
// gives this answer to every request, read as it reads it, byte by byte:
// - before a status line it passes over line ends, blanks, vertical tabs
//   and the unit separator (0x1F), but only while it holds nothing of the
//   line; the line ends at a line feed, less one carriage return before it;
//   five bytes that do not begin "HTTP/" or a line that is no status line
//   end the attempt;
// - headers run to an empty line; an interim "100" answer's headers are
//   passed over and the next status line counts;
// - a connection that ends in the status line or the headers (no line feed
//   ends them) is tried again, twice at most, and what was read of the line
//   or the headers is kept and read on with the next answer's bytes: so
//   "\n\nHTTP/0.1 280" read twice is the status 280, its body the second
//   answer's status line.
// 0 when no attempt gets as far as the body.
int statusQtReads(const QByteArray& answer)
{
    QByteArray fragment;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int pos = 0;
        int code = 100;
        bool readingStatus = true;
        bool ended = false;
        while (!ended) {
            if (readingStatus) {
                bool lineRead = false;
                while (pos < answer.size() && !lineRead && !ended) {
                    const char c = answer.at(pos++);
                    if (fragment.isEmpty() && (c == '\v' || c == '\n' || c == '\r' || c == ' ' || c == 31))
                        continue;
                    if (c == '\n') {
                        if (fragment.endsWith('\r'))
                            fragment.chop(1);
                        const bool ok = parseStatus(fragment, &code);
                        fragment.clear();
                        lineRead = ok;
                        ended = !ok;
                        continue;
                    }
                    fragment += c;
                    if (fragment.size() == 5 && !fragment.startsWith("HTTP/")) {
                        fragment.clear();
                        ended = true;
                    }
                }
                if (!lineRead)
                    ended = true;
                readingStatus = false;
                continue;
            }
            bool allHeaders = false;
            while (pos < answer.size() && !allHeaders) {
                const char c = answer.at(pos++);
                fragment += c;
                allHeaders = c == '\n' && headersEnd(fragment);
            }
            if (!allHeaders) {
                ended = true;
                continue;
            }
            fragment.clear();
            if (code != 100)
                return code;
            readingStatus = true;
        }
    }
    return 0;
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
