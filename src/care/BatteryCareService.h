#pragma once

#include "foundation/Service.h"

// The battery care reminders among the services.
class BatteryCareService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override;
};
