#pragma once

#include "foundation/Toast.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class CommandRegistry;

// Requests of the file manager's context menu ("vesk://finder/<command>?..."):
// a new file, a terminal, a folder on the space map, an application in the
// uninstaller, hidden files shown or hidden. Any program can open such a URL,
// so every request is judged here, on the resolved paths, before it acts;
// nothing is reported back to the requester.
namespace FinderRequest {

using QueryItems = QList<QPair<QString, std::optional<QString>>>;

// The value of the first item named exactly `name`; none when that item has
// no value or there is no such item.
std::optional<QString> queryValue(const QString &name, const QueryItems &items);
// The folder at an absolute `path`, links resolved; none for a relative path,
// nothing there, or something that is not a folder.
std::optional<QString> existingFolder(const QString &path);
// existingFolder, refused unless it lies in the user's home folder or inside a
// mounted volume of the user's, and refused in the system's own folders
// ("/System", "/usr", "/bin", "/sbin", "/private", "/Library",
// "/Applications", each with everything below it).
std::optional<QString> isAllowedFolder(const QString &path);
// Creates "Untitled.<type>" ("未命名" in Chinese), or the first free
// "Untitled N.<type>" up to 200, in `folder` from the type's template; the
// new file's path, or none. The folder is judged again once it is open, and
// the file is created only where nothing is (never through a link).
std::optional<QString> createFile(const QString &type, const QString &folder);
// The template of a new file of `type`; none for a type it does not know.
std::optional<QByteArray> templateContent(const QString &type);

// Handles one request on the GUI thread. What it asks of the rest of the
// program goes through `commands`: the pages ("p.diskMap", "p.uninstaller"),
// the main window ("a.open"), the space map's root ("storage.openMap"), the
// uninstaller ("apps.uninstall") and the hidden-files tool ("t.hiddenFiles").
// A new file that cannot be created is reported with `showToast`.
void handle(const QString &url, const CommandRegistry &commands, const std::function<void(const Toast &)> &showToast);

} // namespace FinderRequest
