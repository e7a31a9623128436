#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One running copy per user and home folder. The first copy listens on a local
// socket in the user's runtime folder (private to the user), named by the user
// and the home folder; a later launch with the same home connects, hands over
// its arguments and exits. A launch with another home (a trial home, another
// profile) runs its own copy.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `socketPath` defaults to "<runtime folder>/<instanceKey(user, home)>".
    explicit SingleInstance(QString socketPath = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultSocketPath();
    // The socket's name for one user and home folder: "vesk-<digest>". One
    // folder reached through a link or a trailing slash gives the same key.
    static QString instanceKey(uint userId, const QString &homePath);

    // Tries to hand `arguments` to a running copy; true when one took them.
    // `reached` (when given) is set when a copy took the connection, whether
    // or not it answered in time.
    bool handOver(const QStringList &arguments, int timeoutMs = 2000, bool *reached = nullptr) const;

    // What a launch does at its start: hands `arguments` to the running copy,
    // waiting up to `waitMs` for a copy that is still starting to answer, or
    // becomes the running copy itself.
    enum class Launch {
        handedOver, // a running copy took the arguments: this launch ends
        unanswered, // a copy is running but did not answer in time: this launch ends
        listening,  // this launch is the running copy
        alone,      // no copy answers and this one cannot listen: it runs on its own
    };
    Launch claim(const QStringList &arguments, int waitMs = 15000);
    // Starts listening; a stale socket left by a dead copy is replaced. False
    // when another copy already answers on the socket (launches that start
    // together take turns, so only one of them listens).
    bool listen();

    QString socketPath() const { return m_path; }

signals:
    // Another launch handed over its arguments (possibly none).
    void argumentsReceived(const QStringList &arguments);

private:
    void accept();

    QString m_path;
    QLocalServer *m_server = nullptr;
};
