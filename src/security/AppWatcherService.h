#pragma once

#include "foundation/Service.h"

// The application watcher in the service list; its start checks its own
// switch and safe mode.
class AppWatcherService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override;
};
