#pragma once

#include <QtGlobal>

// Capacity of the start-up volume, in bytes.
struct DiskStatus
{
    qint64 total = 0;
    qint64 free = 0;

    // Reads "/" now: free is the space available for important writes when
    // the system knows it, else the plain available space; both 0 when the
    // volume cannot be asked.
    static DiskStatus read();

    friend bool operator==(const DiskStatus &a, const DiskStatus &b) { return a.total == b.total && a.free == b.free; }
};
