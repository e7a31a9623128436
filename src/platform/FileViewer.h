#pragma once

#include <QString>
#include <functional>

namespace platform {

// Shows one file or folder in the desktop's file manager. The file manager
// opens the folder that contains the item. Nothing is reported back.
void revealInFileManager(const QString &path);

// Tests see the paths instead of a file manager window; pass an empty function
// to return to the desktop.
void setRevealHandler(std::function<void(const QString &)> handler);

} // namespace platform
