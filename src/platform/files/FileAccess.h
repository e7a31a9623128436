#pragma once

#include <QString>
#include <optional>

namespace platform {

// Whether this process may change the item at `path` itself: it belongs to
// the current user and this process may write it. None when the item's
// attributes cannot be read. Links are judged as links.
struct ChangeRights
{
    bool ownedByCurrentUser = false;
    bool writable = false;
};
std::optional<ChangeRights> changeRights(const QString &path);

} // namespace platform
