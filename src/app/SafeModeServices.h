#pragma once

class Service;

// The features safe mode pauses, in the order the settings page stops them
// when safe mode is switched on and starts them when it is switched off.
// The program hands in its own (ProductServices); tests hand in recording
// ones. Main thread only.
struct SafeModeServices
{
    Service &notch;
    Service &appWatcher;
    Service &windowSnap;
    Service &lidDepth;
    Service &headGuard;

    // The set the settings page uses: the one installed, or a set of its own
    // over the same shared controllers when the program installed none (a
    // page shown by a test of the window).
    static const SafeModeServices &current();
    // Takes no ownership; nullptr returns to the page's own set.
    static void install(const SafeModeServices *services);
};
