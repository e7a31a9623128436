#pragma once

#include <QByteArray>
#include <optional>

namespace platform {

// The kernel's memory-pressure level in the system's own numbering: 1 normal,
// 2 warning, 4 critical. Here it comes from the pressure-stall figures of
// /proc/pressure/memory. Tests install their own.
class MemoryPressureSource
{
public:
    virtual ~MemoryPressureSource() = default;
    // Absent when the figures cannot be read.
    virtual std::optional<int> kernelLevel() const;

    // The level for the text of /proc/pressure/memory: 4 when the share of
    // time all tasks stalled on memory ("full", last 10 s) is at least 10 %,
    // else 2 when some task stalled ("some") that much, else 1. Absent when
    // the text holds neither line.
    static std::optional<int> levelFromStallFigures(const QByteArray &text);

    static const MemoryPressureSource &shared();
    // Takes no ownership; nullptr returns to the host's service.
    static void install(const MemoryPressureSource *source);
};

} // namespace platform
