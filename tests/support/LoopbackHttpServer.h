#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for tests of code that posts requests. It
// records every request and answers each with the status set and the body set
// for its path (empty unless set), then closes the connection.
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

    // "http://127.0.0.1:<port>"
    QString address() const;
    void setStatus(int status) { m_status = status; }
    void setBody(const QByteArray &path, const QByteArray &body) { m_bodies.insert(path, body); }
    quint16 port() const { return m_server.serverPort(); }
    const QList<Request> &requests() const { return m_requests; }

    // An address on which nothing listens: connections are refused.
    static QString refusingAddress();

signals:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    int m_status = 200;
    QHash<QByteArray, QByteArray> m_bodies;
    QList<Request> m_requests;
};
