#pragma once

#include <QString>
#include <optional>

namespace platform {

// Capacity figures of the volume holding a path, in bytes. A figure the host
// cannot give is absent; `ok` is false when the volume could not be asked.
struct VolumeCapacity
{
    bool ok = false;
    std::optional<qint64> total;
    std::optional<qint64> availableForImportantUsage;
    std::optional<qint64> available;

    // The free space the user is told about: the space available for
    // important use where the host tells it apart, else the plain available
    // space; 0 when the volume could not be asked. Every figure of free space
    // reads this one rule.
    qint64 freeForUse() const { return ok ? availableForImportantUsage.value_or(available.value_or(0)) : 0; }
};

// The volumes service. Tests install their own to drive the figures.
class Volumes
{
public:
    virtual ~Volumes() = default;
    virtual VolumeCapacity capacity(const QString &path) const;

    static const Volumes &shared();
    // Takes no ownership; nullptr returns to the host's service.
    static void install(const Volumes *volumes);
};

} // namespace platform
