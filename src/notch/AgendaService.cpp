/*
 * Passes the service list's start and stop on to the shared agenda.
 */
#include "notch/AgendaService.h"

#include "notch/Agenda.h"

QString AgendaService::name() const
{
    return QStringLiteral("Agenda");
}

void AgendaService::start()
{
    Agenda::shared().start();
}

void AgendaService::stop()
{
    Agenda::shared().stop();
}
