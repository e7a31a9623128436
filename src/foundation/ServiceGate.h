#pragma once

#include <QString>

// What keeps a long-lived service from starting at launch.
struct ServiceGate
{
    QString requiredSwitch;     // a user switch (Prefs::flag) that must be on; empty: none
    bool offInSafeMode = false; // safe mode keeps the service off
    bool open() const;

    // The gate of a service that safe mode keeps off.
    static ServiceGate notInSafeMode() { return {{}, true}; }
};
