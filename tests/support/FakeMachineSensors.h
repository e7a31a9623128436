/*
 * Serves sensor readings from one set of figures guarded by a single mutex. A test changes them
 * through update, while the overridden getters copy out one value each under the same lock. Two
 * getters do more than copy: cpuTicks uses up queued readings and temperature counts its calls.
 */
#pragma once

#include "platform/sensors/MachineSensors.h"

#include <QList>
#include <QMutex>

// Machine figures a test chooses; installed while the object lives. Read from
// the monitor's worker, so every field goes through the lock: set them with
// `update` between passes.
class FakeMachineSensors : public platform::MachineSensors
{
public:
    struct Figures
    {
        std::optional<platform::CpuTicks> ticks;
        // Readings handed out one per call before `ticks`.
        QList<platform::CpuTicks> tickQueue;
        // Starts with a reading present, while the other optional figures start empty, meaning no
        // reading.
        std::optional<platform::NetworkTotals> net = platform::NetworkTotals{};
        std::optional<platform::GpuStats> gpu;
        std::optional<double> temperature;
        platform::BatteryReading battery;
        std::optional<qint64> secondsLeft;
        std::optional<int> cycles;
    };

    FakeMachineSensors() { install(this); }
    ~FakeMachineSensors() override { install(nullptr); }

    template<typename F>
    void update(F &&change)
    {
        QMutexLocker lock(&m_mutex);
        // Runs with the lock held, so several fields change as one step. The callback must not
        // call this object's other methods: the mutex is not recursive and would deadlock.
        change(m_figures);
    }
    int temperatureReads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_temperatureReads;
    }

    std::optional<platform::CpuTicks> cpuTicks() const override
    {
        QMutexLocker lock(&m_mutex);
        // With a and b queued, three calls give a, b, then ticks, which repeats from then on.
        // Taking from the queue in a const method is why m_figures is mutable.
        if (!m_figures.tickQueue.isEmpty())
            return m_figures.tickQueue.takeFirst();
        return m_figures.ticks;
    }
    std::optional<platform::NetworkTotals> networkTotals() const override { return get(&Figures::net); }
    std::optional<platform::GpuStats> gpuStats() const override { return get(&Figures::gpu); }
    std::optional<double> temperature() const override
    {
        QMutexLocker lock(&m_mutex);
        // Counts every call, even one that returns no temperature, so this getter does not use
        // get.
        ++m_temperatureReads;
        return m_figures.temperature;
    }
    platform::BatteryReading battery() const override { return get(&Figures::battery); }
    std::optional<qint64> batterySecondsLeft() const override { return get(&Figures::secondsLeft); }
    std::optional<int> batteryCycleCount() const override { return get(&Figures::cycles); }

private:
    template<typename T>
    T get(T Figures::*field) const
    {
        QMutexLocker lock(&m_mutex);
        // The copy is made before the lock is released.
        return m_figures.*field;
    }

    mutable QMutex m_mutex;
    mutable Figures m_figures;
    mutable int m_temperatureReads = 0;
};
