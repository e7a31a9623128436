#pragma once

#include "foundation/PlannedService.h"

// The update checker, not built yet: its start (the periodic check) and a
// check the user asks for both do nothing.
class UpdaterService final : public PlannedService<"Updater">
{
public:
    void check() {}
};
