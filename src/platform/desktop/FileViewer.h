#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Shows one file or folder in the desktop's file manager, selected
// (org.freedesktop.FileManager1.ShowItems on the session bus); when no file
// manager answers, the folder that contains the item opens instead. Never
// waits; nothing is reported back.
void revealInFileManager(const QString &path);
// Several items in one window, all selected; without a file manager the
// folder of the first opens.
void revealInFileManager(const QStringList &paths);

// Tests see the paths instead of a file manager window; pass an empty function
// to return to the desktop.
void setRevealHandler(std::function<void(const QString &)> handler);

} // namespace platform
