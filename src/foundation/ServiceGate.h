#pragma once

#include "foundation/Setting.h"

// What keeps a long-lived service from starting at launch.
struct ServiceGate
{
    const Setting<bool> *requiredSwitch = nullptr; // a user switch that must be on; none: no switch
    bool offInSafeMode = false;                    // safe mode keeps the service off
    bool open() const;

    // The gate of a service that safe mode keeps off.
    static ServiceGate notInSafeMode() { return {nullptr, true}; }
};
