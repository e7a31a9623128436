#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>
#include <memory>

// A small HTTP server on 127.0.0.1 for tests of code that posts requests. It
// records every request and answers each with the status set and the body set
// for its path (empty unless set), then closes the connection. Given a TLS
// configuration it serves HTTPS instead (TestCertificates makes one).
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    explicit LoopbackHttpServer(const QSslConfiguration &tls, QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // "http://127.0.0.1:<port>", or "https://localhost:<port>" with TLS
    QString address() const;
    void setStatus(int status) { m_status = status; }
    // The status and extra header lines ("Location: …") for one path only.
    void setResponse(const QByteArray &path, int status, const QList<QByteArray> &headers = {})
    {
        m_responses.insert(path, {status, headers});
    }
    void setBody(const QByteArray &path, const QByteArray &body) { m_bodies.insert(path, body); }
    quint16 port() const { return m_server->serverPort(); }
    const QList<Request> &requests() const { return m_requests; }

    // An address on which nothing listens: connections are refused.
    static QString refusingAddress();

signals:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);

    struct Response
    {
        int status;
        QList<QByteArray> headers;
    };

    void listen();

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    int m_status = 200;
    QHash<QByteArray, Response> m_responses;
    QHash<QByteArray, QByteArray> m_bodies;
    QList<Request> m_requests;
};
