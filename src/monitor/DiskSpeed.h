#pragma once

#include "platform/volumes/SpeedTestFile.h"

#include <QString>
#include <functional>
#include <variant>

// The sequential write and read speed of one disk, measured with one hidden
// file of ours in a folder on it, flushed to the medium, read back past the
// cache and deleted on every way out.
namespace DiskHealth {

// Megabytes (10^6 bytes) per second.
struct Speed
{
    double writeMBps = 0;
    double readMBps = 0;
    bool operator==(const Speed &) const = default;
};

enum class SpeedError {
    noSpace,     // the folder's volume has no more than three times the test's size free
    cannotWrite, // the file cannot be created, written, flushed or opened again
    cancelled,   // the calling task was cancelled
};

using SpeedOutcome = std::variant<Speed, SpeedError>;

// Every transfer moves one buffer of this size.
constexpr qint64 speedBlockBytes = 8 * 1024 * 1024;

// ".pemmo-speedtest-" and a new upper-case UUID.
QString speedTestFileName();

// Writes `bytes` (rounded up to whole blocks) into a new file in `volume`,
// then reads them back. `progress` gets 0 … 0.5 while writing and 0.5 … 1
// while reading, on the calling thread. Cancelled by the calling thread's
// task token (checked before each block). Blocks: run it off the GUI thread.
SpeedOutcome speedTest(const QString &volume, qint64 bytes, const std::function<void(double)> &progress);
// The same through `file` (tests measure without writing).
SpeedOutcome speedTest(const QString &volume, qint64 bytes, const std::function<void(double)> &progress,
                       platform::SpeedTestFile &file);

} // namespace DiskHealth
