#pragma once

#include "platform/RunningApplications.h"

#include <QMutex>

// A running-applications list that tests fill. While it lives it replaces the
// system's list, and the product's one-second snapshot is forgotten whenever
// the list changes.
class FakeRunningApps : public platform::RunningApplications
{
public:
    FakeRunningApps();
    ~FakeRunningApps() override;

    void add(const QString &bundleID, const QString &name = QString());
    void clear();

    QList<platform::RunningApplication> list() const override;
    int queries() const;

private:
    mutable QMutex m_mutex;
    QList<platform::RunningApplication> m_apps;
    mutable int m_queries = 0;
};
