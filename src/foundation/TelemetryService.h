#pragma once

#include "foundation/Service.h"

// Usage events in the service list: at launch it detects an install or an
// update, reports the day's open and starts the minute tick that sends the
// queue.
class TelemetryService final : public Service
{
public:
    QString name() const override { return QStringLiteral("Telemetry"); }
    void start() override;
    void stop() override {}
};
