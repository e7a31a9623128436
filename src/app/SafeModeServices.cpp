/*
 * Answers the installed set, or one built here on first use. Only a pointer is kept, so an
 * installed set must stay alive until another set or nullptr replaces it.
 */
#include "app/SafeModeServices.h"

#include "app/PlannedServices.h"
#include "notch/NotchService.h"
#include "security/AppWatcherService.h"
#include "sensors/HeadGuardService.h"
#include "sensors/LidDepthService.h"
#include "tools/WindowSnapService.h"

namespace {

const SafeModeServices *g_installed = nullptr;

const SafeModeServices &ownSet()
{
    static NotchService notch;
    static AppWatcherService appWatcher;
    static WindowSnapService windowSnap;
    static LidDepthService lidDepth;
    static HeadGuardService headGuard;
    // The set holds references, so the services are static too and come before it.
    static const SafeModeServices set{notch, appWatcher, windowSnap, lidDepth, headGuard};
    return set;
}

} // namespace

const SafeModeServices &SafeModeServices::current()
{
    return g_installed ? *g_installed : ownSet();
}

void SafeModeServices::install(const SafeModeServices *services)
{
    g_installed = services;
}
