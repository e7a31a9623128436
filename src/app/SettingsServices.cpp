/*
 * Supplies the settings page with its set of services: the installed one if there is one,
 * otherwise a default set built on first use. The default services are function-local statics, so
 * they live until the program exits and the references in the set stay valid. An install() takes
 * effect at the next current() call.
 */
#include "app/SettingsServices.h"

#include "app/PlannedServices.h"
#include "app/ShellWiring.h"
#include "monitor/SystemStatus.h"
#include "app/UpdaterService.h"
#include "cleaning/AutoClean.h"
#include "cleaning/AutoCleanService.h"
#include "mascot/PemmoRhythmService.h"
#include "notch/NotchService.h"
#include "security/AppWatcherService.h"

namespace {

const SettingsServices *g_installed = nullptr;

const SettingsServices &ownSet()
{
    static StatusBarService statusBar;
    static NotchService notch;
    static AppWatcherService appWatcher;
    static WindowSnapService windowSnap;
    static LidDepthService lidDepth;
    static HeadGuardService headGuard;
    static DesktopWidgetsService desktopWidgets;
    static PemmoRhythmService pemmoRhythm;
    static UpdaterService updater;
    static AutoCleanService autoClean;
    // A static initialiser runs once, so the wiring is in place before the set is first returned
    // and is not repeated on later calls.
    static const bool wired = [] {
        autoClean.setWiring([](AutoClean &made) { ShellWiring::connectAutoClean(made, SystemStatus::shared()); });
        return true;
    }();
    Q_UNUSED(wired);
    // The entries must follow the member order: the first ten are all Service references, so two
    // swapped ones would still compile.
    static const SettingsServices set{statusBar,
                                      notch,
                                      appWatcher,
                                      windowSnap,
                                      lidDepth,
                                      headGuard,
                                      desktopWidgets,
                                      pemmoRhythm,
                                      updater,
                                      autoClean,
                                      [] { return autoClean.autoClean().run(); }};
    return set;
}

} // namespace

const SettingsServices &SettingsServices::current()
{
    return g_installed ? *g_installed : ownSet();
}

void SettingsServices::install(const SettingsServices *services)
{
    g_installed = services;
}
