#pragma once

#include "app/HotkeysService.h"
#include "app/Services.h"
#include "cleaning/AutoCleanService.h"
#include "foundation/InstalledServices.h"
#include "notch/NotchService.h"

#include <QList>
#include <memory>
#include <vector>

class Contributions;
class Service;
class UpdaterService;
struct SafeModeServices;

// The program's long-lived services, made from what the modules contribute
// (one object of its own type each) and owned here. The application delegate
// starts and stops them in launchOrder(); the router and the housekeeping
// reach the few with more to do by type.
class ProductServices
{
public:
    // Makes every service `contributions` holds; the program's own modules
    // when none are given.
    ProductServices();
    explicit ProductServices(const Contributions &contributions);
    ~ProductServices();

    // The services by stage, each stage in the program's launch order: a
    // service named in that order takes its place there, any other comes
    // after them in the order the modules added it.
    Services launchOrder() const;
    // The ones safe mode pauses, in the order the settings page pauses them.
    SafeModeServices safeModeServices() const;
    // Every service with its gate, in the order the modules added them, for
    // the modules' settings sections (InstalledServices).
    QList<InstalledServices::Entry> installed() const;

    // The one service of type T; the program has each of these.
    template<class T>
    T &get() const
    {
        for (const Entry &entry : m_entries) {
            if (auto *found = dynamic_cast<T *>(entry.service.get()))
                return *found;
        }
        qFatal("ProductServices: a service the program needs was not contributed");
    }

    NotchService &notch() const;
    UpdaterService &updater() const;
    AutoCleanService &autoClean() const;
    HotkeysService &hotkeys() const;

private:
    struct Entry
    {
        int stage;
        Services::Gate gate;
        std::unique_ptr<Service> service;
    };
    std::vector<Entry> m_entries;
};
