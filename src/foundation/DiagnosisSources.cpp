/*
 * Keeps one process-wide pointer to the sources in use; shared() falls back to a built-in object
 * with empty answers, so callers get a usable reference even when nothing is installed.
 */
#include "foundation/DiagnosisSources.h"

#include <atomic>

namespace {
std::atomic<const DiagnosisSources *> installed{nullptr};
} // namespace

QList<DiagnosisSources::BusyProcess> DiagnosisSources::busyProcesses() const
{
    return {};
}

std::optional<DiagnosisSources::SpaceGrowth> DiagnosisSources::spaceGrowth() const
{
    return std::nullopt;
}

const DiagnosisSources &DiagnosisSources::shared()
{
    static const DiagnosisSources none;
    const DiagnosisSources *sources = installed.load();
    return sources ? *sources : none;
}

void DiagnosisSources::install(const DiagnosisSources *sources)
{
    installed.store(sources);
}
