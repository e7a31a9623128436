/*
 * Hands out one process-wide script runner: the installed one, or a base-class object that refuses
 * every script.
 */
#include "platform/desktop/AppleScriptRunner.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<const AppleScriptRunner *> installed{nullptr};

} // namespace

bool AppleScriptRunner::run(const QString &) const
{
    return false;
}

bool AppleScriptRunner::available() const
{
    return false;
}

const AppleScriptRunner &AppleScriptRunner::shared()
{
    static const AppleScriptRunner standIn;
    // Loaded once, so a concurrent install(nullptr) cannot change the pointer between test and
    // use.
    const AppleScriptRunner *runner = installed.load();
    return runner ? *runner : standIn;
}

void AppleScriptRunner::install(const AppleScriptRunner *runner)
{
    installed.store(runner);
}

} // namespace platform
