#pragma once

#include <QStringList>

namespace platform {

// The mount points of the mounted file systems, in mount order ("/" first).
QStringList mountedVolumes();

// Mount points of the kernel's pseudo file systems (process and device
// tables, memory-backed folders: proc, sysfs, tmpfs, ...), read from
// /proc/self/mountinfo. They hold nothing on a disk, so a measurement of disk
// space passes over them.
QStringList pseudoFileSystemMounts();
// The same, from the text of a mountinfo table.
QStringList pseudoFileSystemMounts(const QByteArray &mountinfo);

// One field of the mount tables, which write blanks, tabs, new lines and
// backslashes in octal ("\040" for a blank).
QString unescapeMountField(const QByteArray &field);

// The current user's numeric id.
uint currentUserId();

// The folders under which the desktop mounts the current user's removable
// volumes ("/media/<user>", "/run/media/<user>"), where macOS has /Volumes.
// A volume of the user's is a folder strictly inside one of them.
QStringList userVolumeRoots();

} // namespace platform
