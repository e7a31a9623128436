#pragma once

#include <QDateTime>
#include <optional>

// Hands free memory back to the system: when the main window closes, and
// periodically from the system monitor while nobody watches its figures.
class MemoryTrim
{
public:
    // Records the time of the trim, then asks the allocator to give free
    // memory back on a background thread. Returns at once.
    static void relieve();
    // When the last trim was asked for, by anybody; none before the first.
    static std::optional<QDateTime> lastRelief();
};
