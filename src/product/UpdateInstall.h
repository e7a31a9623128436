#pragma once

#include "product/UpdateError.h"

#include <QFuture>
#include <QString>
#include <optional>

// Putting a prepared application where the running one lies.
namespace UpdateInstall {

// Moves `current` aside to "Pemmo-old.app" in `stage` and `newApp` into its
// place; when the new one cannot move in, the old one moves back. Without
// write access to the folder it runs the same moves as administrator, which
// count only when the bundle now at `current` carries `expectedBuild`.
// `folderWritable` is whether this process may write into `current`'s folder
// (parentWritable() tells). Nothing on success.
QFuture<std::optional<UpdateError>> install(const QString &current, const QString &newApp, const QString &stage,
                                            const QString &expectedBuild, bool folderWritable);
bool parentWritable(const QString &current);

// The administrator's command line for those moves.
QString adminCommand(const QString &current, const QString &newApp, const QString &backup);

// A rename, or across file systems a copy (links and modes kept) followed by
// the removal of the source. Nothing on success.
std::optional<QString> move(const QString &from, const QString &to);

UpdateError noPermission();

} // namespace UpdateInstall
