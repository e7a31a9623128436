#pragma once

#include "platform/files/FileOps.h"

#include <QSemaphore>
#include <QStringList>
#include <QTest>

#include <atomic>

// Holds the first file operation that reaches one of `paths` (on the
// engine's worker) until released, through the file layer's fault seam: a
// quick removal or undo of small files can otherwise end before the test
// presses again or looks. Released and the seam taken out however the test
// ends.
class FirstFileHold
{
public:
    explicit FirstFileHold(const QStringList &paths)
        : m_paths(paths)
    {
        platform::setFileFaultForTesting([this](const QString &path) {
            if (m_paths.contains(path) && !m_reached.exchange(true))
                m_held.acquire();
            return 0;
        });
    }
    ~FirstFileHold()
    {
        release();
        platform::setFileFaultForTesting({});
    }
    FirstFileHold(const FirstFileHold &) = delete;
    FirstFileHold &operator=(const FirstFileHold &) = delete;

    // True once an operation waits at one of the paths.
    bool waitReached() const
    {
        return QTest::qWaitFor([this] { return m_reached.load(); }, 30000);
    }
    void release()
    {
        if (!m_released.exchange(true))
            m_held.release();
    }

private:
    QStringList m_paths;
    QSemaphore m_held;
    std::atomic<bool> m_reached{false};
    std::atomic<bool> m_released{false};
};
