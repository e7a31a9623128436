#pragma once

#include "platform/MemoryStats.h"
#include "platform/Volumes.h"

// Status figures a test chooses; installed while the object lives.
class FakeVolumes : public platform::Volumes
{
public:
    FakeVolumes() { install(this); }
    ~FakeVolumes() override { install(nullptr); }
    platform::VolumeCapacity capacity(const QString &) const override { return figures; }

    platform::VolumeCapacity figures;
};

class FakeMemoryStats : public platform::MemoryStats
{
public:
    FakeMemoryStats() { install(this); }
    ~FakeMemoryStats() override { install(nullptr); }
    qint64 physicalMemory() const override { return physical; }
    std::optional<qint64> usedMemory() const override { return used; }
    void releaseFreeMemory() const override {}

    qint64 physical = 0;
    std::optional<qint64> used;
};
