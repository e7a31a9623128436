#pragma once

#include "foundation/Service.h"
#include "security/AppWatcher.h"

// The application watcher in the service list; its start checks its own
// switch and safe mode.
class AppWatcherService final : public Service
{
public:
    QString name() const override { return QStringLiteral("AppWatcher"); }
    void start() override { AppWatcher::shared().start(); }
    void stop() override { AppWatcher::shared().stop(); }
};
