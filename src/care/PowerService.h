#pragma once

#include "foundation/Service.h"

// The power manager in the service list: it starts watching the power source
// at launch and needs nothing at shutdown.
class PowerService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override {}
};
