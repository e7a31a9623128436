#pragma once

#include <functional>

class ServiceHooks;

// The operations of the main window that the launch sequence and the
// window-close observer call by name: bringing the main window back
// ("AppState.showMainWindow") and handing memory back 2 s after the main
// window closed ("MemoryTrim.relieve").
namespace MainWindowHandlers {

constexpr int kTrimDelayMs = 2000;

// Runs `work` after `ms` on the main thread; tests pass their own.
using Delay = std::function<void(int ms, std::function<void()> work)>;

void registerHooks(ServiceHooks &hooks, Delay delay = {});

} // namespace MainWindowHandlers
