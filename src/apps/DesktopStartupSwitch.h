#pragma once

#include "foundation/LaunchItem.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <optional>

// Switching the start-up items of a Linux desktop: an autostart entry through
// the "Hidden" key of the user's own copy (the system's entry is never
// edited), a systemd user unit through "systemctl --user". The result is what
// LoginItemsModel::setEnabled gives: nothing when the switch was made and
// holds, else a short text saying what did not work out. All file and tool
// work runs off the calling thread.
namespace DesktopStartupSwitch {

// The tool that switches and asks the user's units, by its absolute path.
inline const QString systemctl = QStringLiteral("/usr/bin/systemctl");

QFuture<std::optional<QString>> setEnabled(const LaunchItem &item, bool enable);

// The arguments of one systemctl run about the user unit `unitFile` (its
// file name is the unit's name): "--user", `verb`, the unit.
QStringList unitArguments(const QString &verb, const QString &unitFile);

} // namespace DesktopStartupSwitch
