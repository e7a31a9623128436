#pragma once

#include "foundation/Service.h"

// The space ledger in the service list: at launch it loads the ledger and,
// while automatic recording is on, schedules the daily record. Nothing is
// measured at launch.
class SpaceLedgerService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override;
};
