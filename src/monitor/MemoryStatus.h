#pragma once

#include <QtGlobal>

// Physical memory figures, in bytes.
struct MemoryStatus
{
    qint64 total = 0;
    qint64 used = 0;

    // Reads the figures now; `used` is 0 when it cannot be read and never
    // more than `total`.
    static MemoryStatus read();

    friend bool operator==(const MemoryStatus &a, const MemoryStatus &b)
    {
        return a.total == b.total && a.used == b.used;
    }
};
