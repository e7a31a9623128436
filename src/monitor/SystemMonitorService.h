#pragma once

#include "foundation/Service.h"

// The live sampler in the service list: its first pass runs at launch; it
// samples for the life of the process, so shutdown has nothing to undo.
class SystemMonitorService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override {}
};
