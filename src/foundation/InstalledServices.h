#pragma once

#include "foundation/ServiceGate.h"

#include <QList>

class Service;

// The program's long-lived services as the application composed them, for
// the settings sections of the modules that own them: a section's switch
// starts or stops the services its setting gates, a section asks whether
// the service behind it is part of this build, and a module reaches its own
// service by its type. The application (or a test) installs the list; with
// none installed nothing is switched and nothing counts as built. Holds the
// services, never owns them. Main thread only.
class InstalledServices
{
public:
    struct Entry
    {
        Service *service = nullptr;
        ServiceGate gate;
    };

    static void install(QList<Entry> entries);
    static void clear() { install({}); }

    // After the user switched `setting`: starts (on) or stops (off) every
    // service that the setting gates, in the order installed. Each start
    // checks its own conditions (safe mode among them).
    static void switched(const Setting<bool> &setting, bool on);
    // Whether a service that `setting` gates is installed and built.
    static bool built(const Setting<bool> &setting);

    // The installed service of type T that is built; nullptr when there is none.
    template<class T>
    static T *find()
    {
        for (const Entry &entry : entries()) {
            if (auto *found = dynamic_cast<T *>(entry.service); found && !isPlanned(*found))
                return found;
        }
        return nullptr;
    }

private:
    static QList<Entry> &entries();
    static bool isPlanned(const Service &service);
};
