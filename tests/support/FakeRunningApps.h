#pragma once

#include "platform/RunningApplications.h"

#include <QMutex>
#include <QThread>

// A running-applications list that tests fill. While it lives it replaces the
// system's list, and the product's one-second snapshot (and the list published
// to the GUI thread) is forgotten whenever the list changes.
class FakeRunningApps : public platform::RunningApplications
{
public:
    FakeRunningApps();
    ~FakeRunningApps() override;

    void add(const QString &bundleID, const QString &name = QString(), const QString &bundlePath = QString());
    void clear();
    // Drops every instance with this bundle identifier.
    void remove(const QString &bundleID);

    QList<platform::RunningApplication> list() const override;
    int queries() const;
    // The thread of each query so far, in order.
    QList<QThread *> queryThreads() const;

    // Waits until the GUI thread's published list is this one; false when it
    // did not arrive within five seconds.
    [[nodiscard]] bool waitUntilPublished() const;

private:
    mutable QMutex m_mutex;
    QList<platform::RunningApplication> m_apps;
    mutable QList<QThread *> m_queryThreads;
};
