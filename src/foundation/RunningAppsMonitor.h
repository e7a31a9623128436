#pragma once

#include "foundation/CoalescedSampler.h"
#include "foundation/RunningApps.h"

#include <QObject>

// The running applications as the GUI thread sees them: the list a worker took
// last, announced with `changed` when it differs from the one before. Reading
// never lists processes; reading a list that is a second old (or was forgotten
// with RunningApps::resetSnapshot) asks a worker for a new one, and `changed`
// follows if the answer differs. Lives on the GUI thread; every member is
// called there.
class RunningAppsMonitor : public QObject
{
    Q_OBJECT

public:
    static RunningAppsMonitor &shared();

    // The published list, bundle identifier → name of its first instance;
    // empty until the first one arrives.
    const QHash<QString, QString> &names();
    bool isRunning(const QString &bundleID) { return names().contains(bundleID); }
    QString runningName(const QString &bundleID) { return names().value(bundleID); }

    // Asks a worker for a new list now.
    void refresh();
    // Whether a list is being taken or waits to be.
    bool refreshing() const { return m_sampler.busy(); }

signals:
    void changed();

private:
    RunningAppsMonitor();
    bool stale() const;
    void publish(const RunningApps::Listing &listing);

    CoalescedSampler<RunningApps::Listing> m_sampler;
    RunningApps::Listing m_published;
    bool m_hasPublished = false;
};
