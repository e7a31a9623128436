#include "notch/NotchSettings.h"
#include "notch/NotchModule.h"

#include "foundation/Contributions.h"
#include "notch/NotchService.h"

void registerNotch(Contributions &contributions)
{
    contributions.addService<NotchService>(1, ServiceGate{&NotchSettings::notchEnabled, true});
}
