#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

// Whether AI services answer: one HEAD request to each base address, at
// most 10 s each. Any HTTP answer, whatever its status, counts as reachable,
// with the time it took; no answer (refused, timed out, no TLS) as not.
// Nothing is sent while "networkFeatures" is off. Main thread.
class AIReachability : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        QString base;
        enum class State { pending, reachable, unreachable, skipped } state = State::pending;
        std::optional<qint64> latencyMs;
    };

    explicit AIReachability(QObject *parent = nullptr);

    // Starts one round over `bases`; a round already running is dropped.
    // Addresses that are neither HTTPS nor HTTP to this machine are skipped.
    void check(const QStringList &bases);
    bool isRunning() const { return m_pending > 0; }
    const QList<Result> &results() const { return m_results; }

    static bool acceptable(const QUrl &url);

signals:
    void resultsChanged();
    void finished();

private:
    QNetworkAccessManager m_network;
    QList<Result> m_results;
    int m_pending = 0;
    int m_round = 0;
};
