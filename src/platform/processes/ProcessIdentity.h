#pragma once

#include "platform/processes/RunningApplications.h"

#include <QString>
#include <optional>

namespace platform {

// The program file a process runs; empty when the process is gone or not
// ours to look at.
QString executablePath(qint64 pid);

// When the process started (ticks since the system started). With its
// number, this names one process for good: a number used again by a later
// process comes with a later start. None when the process is gone.
std::optional<quint64> processStartTime(qint64 pid);

// A handle on process `pid` only while it is still the process that started
// at `startTime`; none once that process has ended (whatever now has the
// number). The handle is opened before the check, so it cannot reach a newer
// process either.
std::optional<ProcessHandle> openProcess(qint64 pid, quint64 startTime);

} // namespace platform
