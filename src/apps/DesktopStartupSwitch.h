#pragma once

#include "apps/LaunchSwitch.h"
#include "foundation/LaunchItem.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <optional>

// Switching the start-up items of a Linux desktop: an autostart entry through
// the "Hidden" key of the user's own copy (the system's entry is never
// edited), a systemd user unit through "systemctl --user". The result is what
// LoginItemsModel::setEnabled gives: whether the switch was made, with a
// short text when it was not or when the item's state does not follow yet. All file and tool
// work runs off the calling thread.
namespace DesktopStartupSwitch {

// The tool that switches and asks the user's units, by its absolute path.
inline const QString systemctl = QStringLiteral("/usr/bin/systemctl");

QFuture<LaunchSwitch> setEnabled(const LaunchItem &item, bool enable);

// The arguments of one systemctl run about the user unit `unitFile` (its
// file name is the unit's name): "--user", `verb`, the unit.
QStringList unitArguments(const QString &verb, const QString &unitFile);

} // namespace DesktopStartupSwitch
