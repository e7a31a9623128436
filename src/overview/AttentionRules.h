#pragma once

#include "cleaning/JunkCategory.h"
#include "foundation/MemoryPressure.h"
#include "monitor/HeavyProcess.h"
#include "overview/HomeAttention.h"
#include "security/SecurityModel.h"

#include <QList>
#include <optional>

// What the attention rules read of the application's state, gathered by the
// caller on the GUI thread.
struct OverviewFacts
{
    // Junk
    bool junkScannedOnce = false;
    bool junkScanning = false;
    QList<JunkCategory> categories;
    // Protection
    bool securityScannedOnce = false;
    QList<SystemCheck> checks;
    QList<SecurityFinding> findings;
    // Performance, from the last completed checkup module
    bool heavyChecked = false;
    QList<HeavyProcess> heavy;
    std::optional<int> loginItemCount;
    // The start-up volume, in bytes, and Full Disk Access
    qint64 diskFree = 0;
    qint64 diskTotal = 0;
    bool hasFDA = false;
    // The system monitor's reading of the same volume (0: none yet) and the
    // memory pressure, for the desktop widgets' advisers
    qint64 monitorFree = 0;
    double monitorUsedFraction = 0;
    MemoryPressure::Value memory = MemoryPressure::normal;
    // The crash report of this launch
    struct Crash
    {
        bool crashedLastTime = false;
        bool enteredSafeMode = false;
        std::optional<QString> systemReport;
    };
    std::optional<Crash> crash;
};

// The Overview's judgements turned into "needs attention" items.
namespace AttentionRules {

// The last junk scan left gaps: a cancelled category or unread paths.
bool scanHasGaps(const QList<JunkCategory> &categories);
// Items from the checkup's findings: junk to pick, protection, performance.
QList<HomeAttention> startupAttention(const OverviewFacts &facts);
// The Overview's whole list: free space first, the findings, coverage, crash.
QList<HomeAttention> attentionItems(const OverviewFacts &facts);
// The free bytes both widget advisers judge by: the monitor's reading when
// it has one, else the disk status.
qint64 adviserFree(const OverviewFacts &facts);
// Bytes the junk plan of the current deletion mode would free; 0 before the
// first finished scan.
qint64 cleanableBytes(const OverviewFacts &facts);
// The one thing most worth doing, for the advice and overview widgets.
std::optional<HomeAttention> widgetAdvice(const OverviewFacts &facts);
// The file the crash action opens: the system's report when there is one,
// else the application's own stability log in the user's Library.
QString crashLogPath(const OverviewFacts::Crash &crash);

} // namespace AttentionRules
