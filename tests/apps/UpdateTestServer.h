#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>
#include <functional>

// A loopback HTTP server standing in for the store lookup and the update
// feeds. Each request is recorded; `answer` decides the reply (status and
// body) from the path and query.
class UpdateTestServer
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };
    using Answer = std::function<Reply(const QString &path, const QUrlQuery &query)>;

    explicit UpdateTestServer(Answer answer)
        : m_answer(std::move(answer))
    {
        m_server.route("/<arg>", [this](const QString &, const QHttpServerRequest &request) {
            m_queries.append(request.query());
            m_paths.append(request.url().path());
            const Reply reply = m_answer(request.url().path(), request.query());
            return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), reply.body,
                                       static_cast<QHttpServerResponse::StatusCode>(reply.status));
        });
        m_port = m_server.listen(QHostAddress::LocalHost);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    const QList<QUrlQuery> &queries() const { return m_queries; }
    const QStringList &paths() const { return m_paths; }

private:
    Answer m_answer;
    QHttpServer m_server;
    quint16 m_port = 0;
    QList<QUrlQuery> m_queries;
    QStringList m_paths;
};

// Accepts connections and never answers: every request stalls until the
// client's transfer time-out.
class StalledServer
{
public:
    StalledServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                socket->setParent(&m_server);
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};

// Sets an environment variable for the life of the value.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QString &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_previous;
};
