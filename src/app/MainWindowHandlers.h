#pragma once

#include <functional>

class AppDelegate;

// What the program does when the application delegate reports on the main
// window: show it again when the user asks for the application, and hand
// memory back 2 s after it closed.
namespace MainWindowHandlers {

constexpr int kTrimDelayMs = 2000;

// Runs `work` after `ms` on the main thread; tests pass their own.
using Delay = std::function<void(int ms, std::function<void()> work)>;

// Connects the delegate's mainWindowRequested and mainWindowClosed.
void connectTo(AppDelegate &delegate, Delay delay = {});

} // namespace MainWindowHandlers
