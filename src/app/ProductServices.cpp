#include "app/ProductServices.h"

#include "app/AppModules.h"
#include "app/HotkeysService.h"
#include "app/PlannedServices.h"
#include "app/SafeModeServices.h"
#include "cleaning/AutoClean.h"
#include "cleaning/AutoCleanService.h"
#include "foundation/Contributions.h"
#include "foundation/Service.h"
#include "notch/NotchService.h"
#include "product/UpdaterService.h"
#include "security/AppWatcherService.h"
#include "sensors/HeadGuardService.h"
#include "sensors/LidDepthService.h"
#include "tools/WindowSnapService.h"

#include <algorithm>

namespace {

// The launch order across the modules, by the services' names. Within a
// stage, services start in this order and stop in its reverse, which matters
// across modules: the two with temporary files to remove at shutdown come
// before the change guard, so that they stop after it and before the
// lid-awake undo. A planned service keeps its place here until its module
// builds it.
const QStringList &launchNames()
{
    static const QStringList names{
        // Stage 1: at once.
        "PowerManager", "SystemMonitor", "StatusRefresh", "StatusBarController", "Notifier", "NotchController",
        "Hotkeys", "PemmoRhythm", "LidAwake",
        // Stage 2: 0.9 s later.
        "ClipboardHistory", "SpaceLedger", "WindowSnap", "LidDepth", "HeadGuard", "MenuBarManager",
        "DesktopWidgetController", "BrandFont",
        // Stage 3: on the next turn of the event loop.
        "FileWorkbench", "CaptureStudio", "ChangeGuard", "AppWatcher", "ExternalDrives", "Agenda",
        // Stage 4: on the turn after.
        "Updater", "Telemetry", "WeeklyDigest", "BatteryCareMonitor", "ScreenshotAutoVesk", "AutoClean"};
    return names;
}

} // namespace

ProductServices::ProductServices()
    : ProductServices(AppModules::contributions())
{
}

ProductServices::ProductServices(const Contributions &contributions)
{
    for (const ServiceContribution &contribution : contributions.services())
        m_entries.push_back({contribution.stage, contribution.gate, contribution.make()});
}

ProductServices::~ProductServices() = default;

Services ProductServices::launchOrder() const
{
    const QStringList &names = launchNames();
    std::vector<const Entry *> ordered;
    for (const Entry &entry : m_entries)
        ordered.push_back(&entry);
    const auto place = [&names](const Entry *entry) {
        const qsizetype index = names.indexOf(entry->service->name());
        return index < 0 ? names.size() : index;
    };
    std::stable_sort(ordered.begin(), ordered.end(), [&place](const Entry *a, const Entry *b) {
        if (a->stage != b->stage)
            return a->stage < b->stage;
        return place(a) < place(b);
    });
    Services list;
    for (const Entry *entry : ordered)
        list.add(entry->stage, *entry->service, entry->gate);
    return list;
}

NotchService &ProductServices::notch() const
{
    return get<NotchService>();
}

UpdaterService &ProductServices::updater() const
{
    return get<UpdaterService>();
}

AutoCleanService &ProductServices::autoClean() const
{
    return get<AutoCleanService>();
}

HotkeysService &ProductServices::hotkeys() const
{
    return get<HotkeysService>();
}

SafeModeServices ProductServices::safeModeServices() const
{
    return SafeModeServices{
        .notch = notch(),
        .appWatcher = get<AppWatcherService>(),
        .windowSnap = get<WindowSnapService>(),
        .lidDepth = get<LidDepthService>(),
        .headGuard = get<HeadGuardService>(),
    };
}

QList<InstalledServices::Entry> ProductServices::installed() const
{
    QList<InstalledServices::Entry> list;
    for (const Entry &entry : m_entries)
        list.append({entry.service.get(), entry.gate});
    return list;
}
