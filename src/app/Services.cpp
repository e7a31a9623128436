/*
 * Keeps services in the order they were added and walks that list forwards to start one stage,
 * backwards to stop them all. A gate is stored with its service and evaluated when the stage
 * starts, so a switch changed after add() still counts.
 */
#include "app/Services.h"

#include "foundation/CoreSettings.h"
#include "foundation/Service.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLaunch)

bool Services::Gate::open() const
{
    if (requiredSwitch && !requiredSwitch->get())
        return false;
    return !(offInSafeMode && CoreSettings::safeMode.get());
}

void Services::add(int stage, Service &service, Gate gate)
{
    // Only the address is kept, so the service must outlive this list.
    m_entries.append({stage, &service, std::move(gate)});
}

void Services::startStage(int stage)
{
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.stage != stage)
            continue;
        if (!entry.gate.open()) {
            qCInfo(lcLaunch).noquote() << entry.service->name() << "stays off";
            continue;
        }
        entry.service->start();
    }
}

void Services::stopAll()
{
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it)
        it->service->stop();
}

QStringList Services::names(int stage) const
{
    QStringList names;
    for (const Entry &entry : m_entries) {
        if (entry.stage == stage)
            names << entry.service->name();
    }
    return names;
}
