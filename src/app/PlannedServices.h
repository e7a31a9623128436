#pragma once

#include "foundation/PlannedService.h"

// The services whose subsystems are not built yet, each its own type with a
// place in the launch order (registerPlanned) and a start and stop that do
// nothing. What each will do when it arrives:
