#pragma once

#include <QList>
#include <QString>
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

    // The kinds worth a word, in the order they are remarked on.
    QList<Kind> kinds() const;
    // The case name ("memory"), the key of the remarks of the day.
    static QString rawValue(Kind kind);
    // The words for one kind, with the free bytes where it speaks of room
    // (below zero counts as none).
    static QString line(Kind kind, qint64 freeBytes);
};
