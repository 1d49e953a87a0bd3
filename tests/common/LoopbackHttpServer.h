#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests of code that talks to web
// servers: it records every request line and answers as the test says, from
// the same event loop as the code under test.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

class LoopbackHttpServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        int delayMs = 0;            // wait this long before answering
        bool hang = false;          // never answer
        bool withLength = true;     // false: no Content-Length, the body ends with the connection
        bool endless = false;       // after the body, the same bytes again and again, never ending
        QByteArray headers;         // more header lines, each ending in "\r\n"
    };

    LoopbackHttpServer()
    {
        // Nothing between the client and this server, whatever the environment says.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }

    ~LoopbackHttpServer()
    {
        for (const QPointer<QTcpSocket>& socket : m_sockets) {
            if (socket)
                socket->abort();
        }
    }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>", without a trailing slash.
    QString base() const { return QString("http://127.0.0.1:%1").arg(port()); }
    QString url(const QString& path) const { return base() + path; }

    // Every request target ("/path?query") in the order the requests came,
    // and each request's head (request line and header lines).
    QList<QByteArray> targets;
    QList<QByteArray> heads;
    int connections = 0;
    int nonHttpConnections = 0;
    // Chooses the answer for a request target; by default 200 with "OK".
    std::function<Answer(const QByteArray& target)> handler = [](const QByteArray&) {
        Answer a;
        a.body = "OK";
        return a;
    };

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++connections;
            m_sockets.append(socket);
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // A TLS handshake or other non-HTTP talk: counted and refused.
                if (!buffer->isEmpty() && (buffer->at(0) < 'A' || buffer->at(0) > 'Z')) {
                    ++nonHttpConnections;
                    buffer->clear();
                    socket->abort();
                    return;
                }
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
                heads.append(buffer->left(end));
                buffer->remove(0, end + 4);
                const QByteArray target = requestLine.value(1);
                targets.append(target);
                const Answer answer = handler(target);
                if (answer.hang)
                    return;
                QPointer<QTcpSocket> guarded = socket;
                QTimer::singleShot(answer.delayMs, socket, [guarded, answer] {
                    if (guarded)
                        respond(guarded, answer);
                });
            });
        }
    }

    static void respond(QTcpSocket* socket, const Answer& answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n"
                          "Content-Type: application/octet-stream\r\n"
                          "Connection: close\r\n";
        if (answer.withLength && !answer.endless)
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        socket->write(head + answer.headers + "\r\n" + answer.body);
        if (!answer.endless) {
            socket->disconnectFromHost();
            return;
        }
        // Refilled whenever the client has taken what was written, until it
        // hangs up.
        const QByteArray chunk = answer.body.isEmpty() ? QByteArray(65536, 'x') : answer.body;
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
            if (socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        });
    }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
};
