#pragma once

#include "care/AIReachability.h"
#include "foundation/SpeedCheck.h"

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The maintenance page's state: the jobs of the constant table with what
// each run gave, and the reachability of the AI services. A job runs once at
// a time; its tool gets 60 s; an administrator job asks for the password
// first. Each run that ran writes one journal note. Main thread.
class MaintenanceModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Each job: id, title, detail, symbol, admin, available, running, and
    // its last outcome ("", "ok", "failed", "declined") with a message.
    Q_PROPERTY(QVariantList jobs READ jobs NOTIFY jobsChanged)
    // Each service: base, state ("pending", "reachable", "unreachable",
    // "skipped") and latency text.
    Q_PROPERTY(QVariantList services READ services NOTIFY servicesChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY servicesChanged)
    Q_PROPERTY(bool networkFeatures READ networkFeatures NOTIFY networkFeaturesChanged)
    // The internet speed test: running, and the last result's line ("" before any).
    Q_PROPERTY(bool speedTesting READ speedTesting NOTIFY speedTestChanged)
    Q_PROPERTY(QString speedResult READ speedResult NOTIFY speedTestChanged)
    Q_PROPERTY(bool speedFailed READ speedFailed NOTIFY speedTestChanged)
public:
    explicit MaintenanceModel(QObject *parent = nullptr);

    QVariantList jobs() const;
    QVariantList services() const;
    bool checking() const { return m_reachability.isRunning(); }
    bool networkFeatures() const;

    // Runs the job `id`, unless it is unknown, unavailable or running.
    Q_INVOKABLE void run(const QString &id);
    // One round of reachability checks over the setting's addresses.
    Q_INVOKABLE void checkServices();
    // One speed test on a worker, unless one runs or network features are off.
    Q_INVOKABLE void runSpeedTest();

    bool speedTesting() const { return m_speedTesting; }
    QString speedResult() const;
    bool speedFailed() const { return m_speedDone && !m_speed; }

    bool isRunning(const QString &id) const { return m_running.contains(id); }
    // The last outcome of a job: "", "ok", "failed" or "declined".
    QString outcome(const QString &id) const { return m_outcomes.value(id).first; }
    const AIReachability &reachability() const { return m_reachability; }

signals:
    void jobsChanged();
    // A job's run ended (also when it was declined).
    void jobFinished(const QString &id);
    void servicesChanged();
    void networkFeaturesChanged();
    void speedTestChanged();

private:
    void finish(const QString &id, const QString &outcome, const QString &message);

    QSet<QString> m_running;
    QHash<QString, std::pair<QString, QString>> m_outcomes;
    AIReachability m_reachability;
    bool m_speedTesting = false;
    bool m_speedDone = false;
    std::optional<SpeedCheck::Reading> m_speed;
};
