#pragma once

#include "foundation/CoalescedSampler.h"
#include "platform/sensors/MemoryStats.h"
#include "platform/volumes/Volumes.h"

#include <QMutex>
#include <QThread>

// Status figures a test chooses; installed while the object lives. The
// figures are read on the sampling pool: set them while no status read is
// out. Each fake waits for the pool before it goes, so no read outlives it.
// The volumes it replaced (the tests' roomy disk) come back after it.
class FakeVolumes : public platform::Volumes
{
public:
    FakeVolumes()
        : m_previous(&shared())
    {
        install(this);
    }
    ~FakeVolumes() override
    {
        install(m_previous);
        samplingPool().waitForDone();
    }
    platform::VolumeCapacity capacity(const QString &) const override
    {
        QMutexLocker lock(&m_mutex);
        m_readers.append(QThread::currentThread());
        return figures;
    }
    // The thread of each read so far, in order.
    QList<QThread *> readers() const
    {
        QMutexLocker lock(&m_mutex);
        return m_readers;
    }

    platform::VolumeCapacity figures;

private:
    const platform::Volumes *m_previous;
    mutable QMutex m_mutex;
    mutable QList<QThread *> m_readers;
};

class FakeMemoryStats : public platform::MemoryStats
{
public:
    FakeMemoryStats() { install(this); }
    ~FakeMemoryStats() override
    {
        install(nullptr);
        samplingPool().waitForDone();
    }
    qint64 physicalMemory() const override { return physical; }
    std::optional<qint64> usedMemory() const override { return used; }
    Swap swapUsage() const override { return swap; }
    void releaseFreeMemory() const override {}

    qint64 physical = 0;
    std::optional<qint64> used;
    Swap swap;
};
