#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The machine's condition as the mascot feels it: room on the disk, heat,
// memory pressure and low power.
struct PemmoVitals
{
    enum class Disk { roomy, tight, crowded };
    enum class Kind { tight, crowded, hot, memory, tired };

    Disk disk = Disk::roomy;
    qint64 free = 0;
    bool hot = false;
    bool memoryFull = false;
    bool tired = false;

    bool operator==(const PemmoVitals &) const = default;

    // What a measurement reads, gathered off the GUI thread by its caller.
    struct Readings
    {
        // "pemmoVitalsPreview": a fixed condition to preview the looks.
        std::optional<QString> preview;
        // The start-up volume (total 0: unknown) and the monitor's last free figure.
        qint64 diskTotal = 0;
        qint64 diskFree = 0;
        qint64 monitorFree = 0;
        bool runsHot = false;
        qint64 memoryUsed = 0;
        qint64 memoryTotal = 0;
        bool lowPower = false;
        std::optional<double> battery; // percent, when there is one
        bool onPower = true;
    };
    static constexpr qint64 crowdedBelow = 5'000'000'000;
    static constexpr qint64 tightBelow = 15'000'000'000;
    static Disk diskFor(qint64 free);
    // The condition the readings describe (the preview, when one is set).
    static PemmoVitals measure(const Readings &readings);
    // The "How I Feel" lines: the room on the disk always, then heat,
    // memory and power when they show.
    QStringList conditionLines() const;

    // The kinds worth a word, in the order they are remarked on.
    QList<Kind> kinds() const;
    // The case name ("memory"), the key of the remarks of the day.
    static QString rawValue(Kind kind);
    // The words for one kind, with the free bytes where it speaks of room
    // (below zero counts as none).
    static QString line(Kind kind, qint64 freeBytes);
};
