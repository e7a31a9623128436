#pragma once

#include "foundation/RemoveResult.h"

#include <QFuture>
#include <functional>

class Service;

// The long-lived services the settings page switches on and off, one named
// member each. The program hands in its own (ProductServices); tests hand in
// recording ones. Main thread only.
struct SettingsServices
{
    Service &statusBar;
    Service &notch;
    Service &appWatcher;
    Service &windowSnap;
    Service &lidDepth;
    Service &headGuard;
    // Only asked whether they are built: the page offers their settings
    // only when they are.
    Service &desktopWidgets;
    Service &pemmoRhythm;
    Service &updater;
    Service &autoClean;
    // Runs one scheduled clean-up now, due or not, and hands back its total;
    // empty where there is no clean-up to run.
    std::function<QFuture<RemoveResult>()> runAutoClean = {};

    // The set the settings page uses: the one installed, or a set of its own
    // over the same shared controllers when the program installed none (a
    // page shown by a test of the window).
    static const SettingsServices &current();
    // Takes no ownership; nullptr returns to the page's own set.
    static void install(const SettingsServices *services);
};
