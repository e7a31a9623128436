#pragma once

#include "platform/Trash.h"

#include <QString>

// The user's Trash folder, FS::home() + "/.Trash": the one root that moves to
// the Trash, the administrator path and "is this in the Trash" share.
namespace UserTrash {

QString folder();
platform::Trash service();

// The reason shown for an item whose move to the Trash did not succeed, by the
// language rule: the Trash folder's own faults (not a folder, cannot be opened,
// no free name left), a volume mounted inside the item and a partial move have
// their own texts; any other error reads as the system describes it.
QString failureText(const platform::TrashMove &move);

} // namespace UserTrash
