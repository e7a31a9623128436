#pragma once

#include <QtGlobal>

// How tight the start-up volume is. `tight` and `critical` are warnings;
// anything below `tight` is nothing to worry about.
struct SpaceLevel
{
    enum Value { plenty, moderate, tight, critical };

    // Free and total capacity in bytes.
    static Value from(qint64 free, qint64 total);
    // The low-space threshold: 12 % of the volume, kept between 20 and 40 GB.
    static qint64 lowSpaceThreshold(qint64 total);
};
