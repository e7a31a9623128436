/*
 * Reads the settings at each call; either condition alone closes the gate.
 */
#include "foundation/ServiceGate.h"

#include "foundation/CoreSettings.h"

bool ServiceGate::open() const
{
    if (requiredSwitch && !requiredSwitch->get())
        return false;
    return !(offInSafeMode && CoreSettings::safeMode.get());
}
