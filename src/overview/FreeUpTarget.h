#pragma once

#include <QtGlobal>

// How much space the Overview suggests freeing.
struct FreeUpTarget
{
    // Gigabytes (10^9 bytes) missing up to the low-space threshold, rounded up
    // to a multiple of ten, at least 10.
    static int suggestedGB(qint64 free, qint64 total);
};
