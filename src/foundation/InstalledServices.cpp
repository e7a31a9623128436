/*
 * Holds one process-wide list of services and their gates, and answers by walking it; install()
 * replaces the whole list, and clear() does so with an empty one.
 */
#include "foundation/InstalledServices.h"

#include "foundation/Service.h"

QList<InstalledServices::Entry> &InstalledServices::entries()
{
    static QList<Entry> list;
    return list;
}

void InstalledServices::install(QList<Entry> list)
{
    entries() = std::move(list);
}

bool InstalledServices::isPlanned(const Service &service)
{
    return service.isPlanned();
}

void InstalledServices::switched(const Setting<bool> &setting, bool on)
{
    // A copy: a start may install or clear the list (tests do).
    const QList<Entry> list = entries();
    for (const Entry &entry : list) {
        // Gates match by the address of the setting, so an equal value in another object does not
        // count.
        if (entry.gate.requiredSwitch != &setting)
            continue;
        if (on)
            entry.service->start();
        else
            entry.service->stop();
    }
}

bool InstalledServices::built(const Setting<bool> &setting)
{
    for (const Entry &entry : entries()) {
        if (entry.gate.requiredSwitch == &setting && !entry.service->isPlanned())
            return true;
    }
    return false;
}
