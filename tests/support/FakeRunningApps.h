#pragma once

#include "platform/processes/RunningApplications.h"

#include <QHash>
#include <QMutex>
#include <QThread>
#include <optional>

// A running-applications list that tests fill. While it lives it replaces the
// system's list, and the product's one-second snapshot (and the list published
// to the GUI thread) is forgotten whenever the list changes.
class FakeRunningApps : public platform::RunningApplications
{
public:
    FakeRunningApps();
    ~FakeRunningApps() override;

    void add(const QString &bundleID, const QString &name = QString(), const QString &bundlePath = QString());
    // A copy of the bundle at `bundlePath` that, once asked to quit, has
    // ended at the `quitAfterPolls`-th look (none: it never quits). Gone, it
    // leaves the list.
    void addCopy(const QString &bundleID, const QString &name, const QString &bundlePath,
                 std::optional<int> quitAfterPolls);
    void clear();
    // Drops every instance with this bundle identifier.
    void remove(const QString &bundleID);

    QList<platform::RunningApplication> list() const override;
    bool terminate(const platform::RunningApplication &app) override;
    bool hasTerminated(const platform::RunningApplication &app) const override;
    // Process numbers asked to quit, in order.
    QList<qint64> terminateRequests() const;
    // Looks at whether a copy has ended, so far.
    int polls() const;
    int queries() const;
    // The thread of each query so far, in order.
    QList<QThread *> queryThreads() const;

    // Waits until the GUI thread's published list is this one; false when it
    // did not arrive within five seconds.
    [[nodiscard]] bool waitUntilPublished() const;

private:
    struct Quit
    {
        std::optional<int> afterPolls;
        bool asked = false;
        int polls = 0;
    };

    mutable QMutex m_mutex;
    mutable QList<platform::RunningApplication> m_apps;
    mutable QHash<qint64, Quit> m_quits;
    QList<qint64> m_terminateRequests;
    mutable int m_polls = 0;
    qint64 m_nextPid = 1000;
    mutable QList<QThread *> m_queryThreads;
};
