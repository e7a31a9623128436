#pragma once

#include "foundation/PlannedService.h"

// The scheduled clean-up, not built yet: the hourly housekeeping asks it to
// check whether a clean-up is due, and it does nothing.
class AutoCleanService final : public PlannedService<"AutoClean">
{
public:
    void tick() {}
};
