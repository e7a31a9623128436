#pragma once

#include "platform/desktop/AppleScriptRunner.h"
#include "platform/desktop/DesktopSwitches.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QWaitCondition>
#include <utility>

// The desktop's switches as a test sets them; installed while the object
// lives. Read and written from the model's workers, so everything goes
// through the lock. A switch without a value cannot be read; a refusing one
// takes no write.
class FakeDesktopSwitches : public platform::DesktopSwitches
{
public:
    FakeDesktopSwitches() { install(this); }
    ~FakeDesktopSwitches() override
    {
        install(nullptr);
        releaseReads();
    }

    void set(Switch which, std::optional<bool> value)
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(which, value);
    }
    void refuse(Switch which)
    {
        QMutexLocker lock(&m_mutex);
        m_refused.insert(which, true);
    }
    // Writes are taken, yet the switch keeps its value (as a system that
    // reverts the change at once).
    void ignoreWrites(Switch which)
    {
        QMutexLocker lock(&m_mutex);
        m_ignored.insert(which, true);
    }
    QList<std::pair<Switch, bool>> writes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_writes;
    }
    // The next read waits until `releaseReads`; `heldReads` counts the
    // readers waiting.
    void holdNextRead()
    {
        QMutexLocker lock(&m_mutex);
        m_holdNext = true;
    }
    int heldReads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_waiting;
    }
    void releaseReads()
    {
        QMutexLocker lock(&m_mutex);
        m_holdNext = false;
        m_released = true;
        m_wake.wakeAll();
    }

    std::optional<bool> read(Switch which) const override
    {
        QMutexLocker lock(&m_mutex);
        if (m_holdNext) {
            m_holdNext = false;
            m_released = false;
            ++m_waiting;
            while (!m_released)
                m_wake.wait(&m_mutex);
            --m_waiting;
        }
        return m_values.value(which);
    }
    bool write(Switch which, bool on) override
    {
        QMutexLocker lock(&m_mutex);
        if (m_refused.value(which) || !m_values.value(which))
            return false;
        m_writes.append({which, on});
        if (!m_ignored.value(which))
            m_values.insert(which, on);
        return true;
    }

private:
    mutable QMutex m_mutex;
    mutable QWaitCondition m_wake;
    QHash<Switch, std::optional<bool>> m_values;
    QHash<Switch, bool> m_refused;
    QHash<Switch, bool> m_ignored;
    QList<std::pair<Switch, bool>> m_writes;
    mutable bool m_holdNext = false;
    mutable bool m_released = true;
    mutable int m_waiting = 0;
};

// Scripts against other applications that run, or not, as a test says;
// installed while the object lives. Records the scripts it was given.
class FakeAppleScriptRunner : public platform::AppleScriptRunner
{
public:
    FakeAppleScriptRunner() { install(this); }
    ~FakeAppleScriptRunner() override { install(nullptr); }

    bool succeeds = true;

    bool run(const QString &source) const override
    {
        QMutexLocker lock(&m_mutex);
        m_scripts << source;
        return succeeds;
    }
    bool available() const override { return true; }
    QStringList scripts() const
    {
        QMutexLocker lock(&m_mutex);
        return m_scripts;
    }

private:
    mutable QMutex m_mutex;
    mutable QStringList m_scripts;
};
