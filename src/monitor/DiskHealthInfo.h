#pragma once

#include <QString>
#include <optional>

// One physical disk: what the system says of it, its own health log and the
// folder its speed test may write in.
struct DiskHealthInfo
{
    // The part of the NVMe SMART / Health Information log the page uses.
    struct SMART
    {
        quint8 criticalWarning = 0; // any bit set is a warning
        std::optional<int> temperatureC;
        int availableSpare = 0; // percent
        int spareThreshold = 0; // percent
        int percentUsed = 0;    // of the rated endurance; may exceed 100
        double bytesRead = 0;
        double bytesWritten = 0;
        quint64 powerCycles = 0;
        quint64 powerOnHours = 0;
        quint64 unsafeShutdowns = 0;
        quint64 mediaErrors = 0;
        bool operator==(const SMART &) const = default;
    };

    QString bsd;  // whole-disk name; the record's identity on the page
    QString name; // never empty (the identifier when the disk names itself with blanks only)
    bool isInternal = false;
    bool solidState = false;
    QString bus;
    qint64 size = 0;
    std::optional<QString> smartStatus; // "Verified", "Failing", ... as the system reports it
    std::optional<SMART> smart;
    std::optional<QString> volume; // where the speed test may write
    bool operator==(const DiskHealthInfo &) const = default;
};
