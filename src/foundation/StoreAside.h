#pragma once

#include <QString>
#include <optional>

// The program never replaces a stored file it cannot read: a settings file or
// store that does not parse, cannot be opened, or is a link or another
// non-regular file at its place is renamed aside to "<name>.unreadable-<time>"
// (".2", ".3", ... added when that name is taken), and the program starts
// that store afresh beside it.
namespace StoreAside {

// Renames whatever is at `path` (without following a link) to a free aside
// name and answers that name; none when it could not be moved.
std::optional<QString> setAside(const QString &path);

} // namespace StoreAside
