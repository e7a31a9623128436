#pragma once

#include "apps/UninstallerModel.h"

class QObject;

// How the uninstaller asks an application to quit before its files go: it
// runs when an instance launched from the bundle runs (listing processes: a
// worker's job), and every instance is sent one polite terminate request
// (never a forced one) and checked up to 20 times, 0.15 s apart on the shared
// clock, on `context`'s thread.
namespace UninstallQuit {

UninstallAppControl control(QObject *context);

} // namespace UninstallQuit
