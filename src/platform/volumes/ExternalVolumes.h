#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace platform {

// What the host says about one mounted volume, in the terms of the Mac's
// volume resource values. A value the host cannot give is absent.
struct VolumeFacts
{
    QString path; // the mount point
    std::optional<QString> name;
    std::optional<bool> isInternal;
    std::optional<bool> isLocal;
    std::optional<bool> isEjectable;
    std::optional<bool> isRemovable;
    std::optional<bool> isBrowsable;
    std::optional<bool> isReadOnly;
    std::optional<bool> isRootFileSystem;
    std::optional<qint64> totalCapacity;
    std::optional<qint64> availableCapacity;
    // False when the volume could not be asked at all (its values are unknown).
    bool readable = true;
};

// The device behind a local volume: how it is attached (its protocol, as Disk
// Arbitration words it: "usb", "secure digital", "virtual", "pci",
// "thunderbolt") and its model; either may be empty.
struct DeviceFacts
{
    QString protocol;
    QString model;
};

// The attached volumes and their ejection. The product asks `shared()`;
// tests install their own.
//
// On this host the Mac's /Volumes is the folders where the desktop mounts the
// user's removable media (/media/<user>, /run/media/<user>): a volume "under
// /Volumes" is one mounted strictly inside one of them. Ejecting goes through
// UDisks2 on the system bus (unmount, then power the drive off); where UDisks2
// does not run, or does not know a volume, that volume cannot be ejected.
class ExternalVolumes
{
public:
    virtual ~ExternalVolumes() = default;

    // Every mounted volume, in mount order, hidden ones skipped. None when the
    // mount table cannot be read. Blocks (capacities of network volumes):
    // call it off the GUI thread.
    virtual std::optional<QList<VolumeFacts>> mounted() const;
    // Whether a mount point lies where the user's volumes are mounted.
    virtual bool isUserVolume(const QString &path) const;
    // The device of a local volume; none when there is no such device.
    virtual std::optional<DeviceFacts> device(const QString &path) const;
    // The mount points the ejection service can eject now. Blocks.
    virtual QSet<QString> ejectableMountPoints() const;
    // Unmounts the volume at `path` and powers its drive off: none on
    // success, otherwise the service's error text. Blocks.
    virtual std::optional<QString> unmountAndEject(const QString &path) const;

    static const ExternalVolumes &shared();
    // Takes no ownership; nullptr returns to the host's service.
    static void install(const ExternalVolumes *volumes);
};

} // namespace platform
