#include "foundation/ServiceGate.h"

#include "foundation/Defaults.h"

bool ServiceGate::open() const
{
    if (!requiredSwitch.isEmpty() && !Prefs::flag(requiredSwitch))
        return false;
    return !(offInSafeMode && Defaults::shared().boolOr(QStringLiteral("safeMode"), false));
}
