#pragma once

#include "platform/files/FileOps.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Switches one desktop autostart entry off or on the way the desktop's own
// session settings do: by the "Hidden" key of the user's own copy of the
// entry. An entry of the system's folder is never edited; the user's copy of
// the same file name, made from it when there is none, hides or shows it.
namespace AutostartSwitch {

// The user's copy of `entryFile` inside `userFolder` (same file name).
QString userCopy(const QString &entryFile, const QString &userFolder);

// `text` (a desktop entry) with Hidden= set to `hidden` in its main group,
// and a GNOME "X-GNOME-Autostart-enabled" key, where present, set to agree.
// Other lines, comments and groups stay as they are.
QByteArray withHidden(const QByteArray &text, bool hidden);

// Writes the user's copy of `entryFile` (real paths) with Hidden= set to
// `hidden`, atomically. Reads the user's copy when there is one, else the
// entry itself. Gives the error of the step that failed, none when done.
FileError setHidden(const QString &entryFile, const QString &userFolder, bool hidden);

} // namespace AutostartSwitch

} // namespace platform
