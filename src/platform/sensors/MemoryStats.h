#pragma once

#include <QtGlobal>
#include <optional>

namespace platform {

// Physical memory figures and the allocator's give-back. Tests install their
// own to drive the figures.
class MemoryStats
{
public:
    virtual ~MemoryStats() = default;
    // Installed physical memory in bytes (0 when unknown).
    virtual qint64 physicalMemory() const;
    // Bytes in use by the system and programs; absent when it cannot be read.
    virtual std::optional<qint64> usedMemory() const;
    // Swap space in bytes: its size and the part in use; both 0 when the
    // system does not say.
    struct Swap
    {
        qint64 total = 0;
        qint64 used = 0;
    };
    virtual Swap swapUsage() const;
    // Asks the allocator to hand free memory back to the system. Blocking.
    virtual void releaseFreeMemory() const;

    static const MemoryStats &shared();
    // Takes no ownership; nullptr returns to the host's service.
    static void install(const MemoryStats *stats);
};

} // namespace platform
