#pragma once

#include "foundation/Setting.h"

#include <QList>
#include <QString>
#include <QStringList>

class Service;

// The program's long-lived services in launch order, each in a launch stage
// and behind its gate. Stages start one at a time, as the launch sequence
// reaches them; shutdown stops every service, the last one first. Holds the
// services, never owns them. Main thread only.
class Services
{
public:
    // What keeps a service from starting.
    struct Gate
    {
        const Setting<bool> *requiredSwitch = nullptr; // a user switch that must be on; none: no switch
        bool offInSafeMode = false; // safe mode keeps the service off
        bool open() const;
    };

    void add(int stage, Service &service, Gate gate);
    void add(int stage, Service &service) { add(stage, service, Gate()); }

    // Starts the services of `stage` whose gate is open, in the order added.
    void startStage(int stage);
    // Stops every service in the reverse of the order added, whether it
    // started or not.
    void stopAll();

    // Names of the services of `stage`, in the order added.
    QStringList names(int stage) const;

private:
    struct Entry
    {
        int stage;
        Service *service;
        Gate gate;
    };
    QList<Entry> m_entries;
};
