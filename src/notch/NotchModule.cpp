#include "notch/NotchModule.h"

#include "foundation/Contributions.h"
#include "notch/NotchService.h"

void registerNotch(Contributions &contributions)
{
    contributions.addService<NotchService>(1, ServiceGate{QStringLiteral("notchEnabled"), true});
}
