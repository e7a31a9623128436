/*
 * Keeps one replaceable test function for the whole program behind a mutex.
 */
#include "foundation/SpeedCheck.h"

#include <QMutex>

namespace SpeedCheck {

namespace {
QMutex mutex;
Runner installedRunner;
} // namespace

void install(Runner runner)
{
    QMutexLocker lock(&mutex);
    installedRunner = std::move(runner);
}

bool installed()
{
    QMutexLocker lock(&mutex);
    return bool(installedRunner);
}

std::optional<Reading> run()
{
    // Runs a copy, since holding the lock through the test would block install() and installed().
    Runner runner;
    {
        QMutexLocker lock(&mutex);
        runner = installedRunner;
    }
    return runner ? runner() : std::nullopt;
}

} // namespace SpeedCheck
