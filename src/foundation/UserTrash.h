#pragma once

#include "platform/Trash.h"

#include <QString>

// The user's Trash folder, FS::home() + "/.Trash": the one root that moves to
// the Trash, the administrator path and "is this in the Trash" share.
namespace UserTrash {

QString folder();
platform::Trash service();

} // namespace UserTrash
