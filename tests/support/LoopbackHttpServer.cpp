/*
 * Listens on a loopback port and gathers each connection's bytes until one whole request is in.
 * The request is then recorded, answered from the tables the test filled, and the connection
 * closed. Plain and TLS servers differ only in the server object; both go through listen() and
 * serve().
 */
#include "support/LoopbackHttpServer.h"

#include <QSslServer>
#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>())
{
    listen();
}

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration &tls, QObject *parent)
    : QObject(parent)
    , m_tls(true)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    listen();
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::listen()
{
    // No port is given, so the system picks a free one, which address() then reports.
    m_server->listen(QHostAddress::LocalHost);
    // Emitted once a connection is ready: for TLS, after its handshake.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Bytes that came in before the connection to readyRead would not be announced again,
            // so they are served at once.
            if (socket->bytesAvailable() > 0)
                serve(socket);
        }
    });
}

QString LoopbackHttpServer::address() const
{
    if (m_tls)
        return QStringLiteral("https://localhost:%1").arg(m_server->serverPort());
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

QString LoopbackHttpServer::refusingAddress()
{
    // Borrows a free port from the system and closes it again, leaving a number where nothing
    // listens.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    // Waits until the head and the whole body (by Content-Length) are in.
    QByteArray data = socket->property("pending").toByteArray() + socket->readAll();
    // A request may arrive in pieces; what is in so far is kept as a property of the socket and
    // put in front of the next read.
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        socket->setProperty("pending", data);
        return;
    }
    Request request;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    // Splitting at the line feed leaves a carriage return at the end, which trimming removes.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // A missing Content-Length reads as 0, so such a request is complete once its head is.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    // With the head ending at 40 and a length of 10, 54 bytes are needed; at 50 only 6 of the body
    // are in, so it waits.
    if (data.size() - headEnd - 4 < length) {
        socket->setProperty("pending", data);
        return;
    }
    request.body = data.mid(headEnd + 4, length);
    socket->setProperty("pending", QByteArray());
    m_requests.append(request);
    const QByteArray body = m_bodies.value(request.path);
    // A response set for the path wins over the general status, while the body is looked up
    // separately and is empty if unset.
    const Response response = m_responses.value(request.path, Response{m_status, {}});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status)
                      + " Status\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
    for (const QByteArray &line : response.headers)
        head += line + "\r\n";
    socket->write(head + "\r\n" + body);
    // Closes only after the pending bytes are written, so the reply is not cut off.
    socket->disconnectFromHost();
    emit requestReceived();
}
