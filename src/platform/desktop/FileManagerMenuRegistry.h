#pragma once

#include "platform/desktop/FileManagerMenus.h"

#include <QList>
#include <QString>

namespace platform {

// The file managers' context menu as this host registers it: the entries of
// FileManagerMenus in the home's XDG folders, each starting the file-manager
// program that lies beside the running one ("vesk-finder"). Without that
// program the menu is missing and cannot be switched on.
namespace FileManagerMenuRegistry {

enum class State { enabled, disabled, missing };

// The program the entries start: "vesk-finder" in the running program's
// folder, or the one tests set.
QString programPath();
// Tests name their own program; an empty path returns to the one beside the
// running program.
void setProgramForTesting(const QString &path);

FileManagerMenus::Places places(const QString &home);

// Enabled when every entry is written for the program, disabled when not all
// are, missing without the program. Reads files: not for the GUI thread.
State state(const QString &home, const QList<FileManagerMenus::Entry> &entries);
// Writes or removes the entries; false when the program is missing or a file
// could not be written or removed.
bool setEnabled(const QString &home, bool enabled, const QList<FileManagerMenus::Entry> &entries);

} // namespace FileManagerMenuRegistry

} // namespace platform
