#pragma once

#include "monitor/DiskHealthInfo.h"
#include "platform/volumes/DiskDevices.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The physical disks and their health logs. Stateless and blocking (device
// and bus calls, the mount table): run every operation off the GUI thread.
// Each reads the host through `devices`; the product passes the shared one.
namespace DiskHealth {

// A 512-byte SMART / Health Information log page; none below 192 bytes.
std::optional<DiskHealthInfo::SMART> parseSMART(const QByteArray &log);
QString wholeDiskName(const QString &name);

// Each disk's health log by whole-disk name; empty when none offers one.
QMap<QString, DiskHealthInfo::SMART> readSMART(const platform::DiskDevices &devices = platform::DiskDevices::shared());
// The whole disk that holds "/".
std::optional<QString> rootPhysicalStore(const platform::DiskDevices &devices = platform::DiskDevices::shared());
// The start-up disk's own health log; none when it offers none (the log of
// another disk is never given for it).
std::optional<DiskHealthInfo::SMART> bootDisk(const platform::DiskDevices &devices = platform::DiskDevices::shared());
// The first writable volume of each disk among the user's mounted media.
QMap<QString, QString> writableVolumes(const platform::DiskDevices &devices = platform::DiskDevices::shared());
// Where the speed test of the internal disk `disk` writes: `ownFolder` (the
// program's cache folder) when it lies on that disk, else the first mount of
// the disk the user may write in; never a memory-backed folder. None when
// the disk has neither.
std::optional<QString> internalTestFolder(const platform::DiskDevices &devices, const QString &disk,
                                          const QString &ownFolder);
// Internal disks first, each group in the system's order. `ownFolder` is the
// program's cache folder.
QList<DiskHealthInfo> listDisks(const platform::DiskDevices &devices, const QString &ownFolder);
QList<DiskHealthInfo> listDisks();

} // namespace DiskHealth
