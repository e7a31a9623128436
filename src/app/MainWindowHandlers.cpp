/*
 * Wires two delegate signals to shared services: a request shows the main window, and a close
 * schedules a memory trim.
 */
#include "app/MainWindowHandlers.h"

#include "app/AppDelegate.h"
#include "app/WindowState.h"
#include "care/MemoryTrim.h"

#include <QCoreApplication>
#include <QTimer>

namespace MainWindowHandlers {

void connectTo(AppDelegate &delegate, Delay delay)
{
    if (!delay) {
        // The application object is the timer's context, so the work runs on its thread and is
        // dropped if it is destroyed first.
        delay = [](int ms, std::function<void()> work) {
            QTimer::singleShot(ms, QCoreApplication::instance(), std::move(work));
        };
    }
    QObject::connect(&delegate, &AppDelegate::mainWindowRequested, &delegate,
                     [] { WindowState::shared().showMainWindow(); });
    // Each close schedules its own trim; reopening the window does not cancel it.
    QObject::connect(&delegate, &AppDelegate::mainWindowClosed, &delegate,
                     [delay] { delay(kTrimDelayMs, [] { MemoryTrim::relieve(); }); });
}

} // namespace MainWindowHandlers
