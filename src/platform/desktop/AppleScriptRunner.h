#pragma once

#include <QString>

namespace platform {

// Runs a script of the system's scripting language against other
// applications ("tell application \"System Events\" …"). This host has no
// such language: nothing runs and every script fails. Blocks while the
// script runs: call it off the GUI thread; safe from any thread.
class AppleScriptRunner
{
public:
    virtual ~AppleScriptRunner() = default;
    // True when the script ran without an error.
    virtual bool run(const QString &source) const;
    // Whether this system runs such scripts at all: without them a script's
    // failure says nothing about a permission.
    virtual bool available() const;

    static const AppleScriptRunner &shared();
    // Takes no ownership; nullptr returns to the host's stand-in.
    static void install(const AppleScriptRunner *runner);
};

} // namespace platform
