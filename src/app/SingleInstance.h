#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One running copy per user. The first copy listens on a local socket in the
// user's runtime folder (private to the user); a later launch connects, hands
// over its arguments and exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `socketPath` defaults to "<runtime folder>/vesk-instance".
    explicit SingleInstance(QString socketPath = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultSocketPath();

    // Tries to hand `arguments` to a running copy; true when one took them.
    bool handOver(const QStringList &arguments, int timeoutMs = 2000) const;
    // Starts listening; a stale socket left by a dead copy is replaced.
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
