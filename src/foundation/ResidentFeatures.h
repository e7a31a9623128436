#pragma once

#include <QStringList>
#include <functional>

// What keeps working in the background while the program runs (the notch,
// the clipboard history, desktop widgets …), in the language of the moment,
// for the settings' own-energy section. The application installs the list at
// launch, since it alone sees every module; without one the list is empty.
namespace ResidentFeatures {

using Lister = std::function<QStringList()>;

// Main thread.
void install(Lister lister);
QStringList current();

} // namespace ResidentFeatures
