#include "app/MainWindowHandlers.h"

#include "app/AppState.h"
#include "app/ServiceHooks.h"
#include "care/MemoryTrim.h"

#include <QCoreApplication>
#include <QTimer>

namespace MainWindowHandlers {

void registerHooks(ServiceHooks &hooks, Delay delay)
{
    if (!delay) {
        delay = [](int ms, std::function<void()> work) {
            QTimer::singleShot(ms, QCoreApplication::instance(), std::move(work));
        };
    }
    hooks.set(QStringLiteral("AppState.showMainWindow"), [] { AppState::shared().showMainWindow(); });
    hooks.set(QStringLiteral("MemoryTrim.relieve"), [delay] { delay(kTrimDelayMs, [] { MemoryTrim::relieve(); }); });
}

} // namespace MainWindowHandlers
