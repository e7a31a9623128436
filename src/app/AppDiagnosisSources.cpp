/*
 * Turns the process sampler's list and the saved space snapshots into plain values for the
 * troubleshooter. Nothing is cached here: each call goes back to its source and does the work on
 * the calling thread.
 */
#include "app/AppDiagnosisSources.h"

#include "monitor/HeavyProcess.h"
#include "storage/SpaceChange.h"
#include "storage/SpaceLedger.h"
#include "storage/SpaceLedgerModel.h"

const AppDiagnosisSources &AppDiagnosisSources::shared()
{
    static const AppDiagnosisSources sources;
    return sources;
}

QList<DiagnosisSources::BusyProcess> AppDiagnosisSources::busyProcesses() const
{
    QList<BusyProcess> list;
    for (const HeavyProcess &process : HeavyProcess::sample()) {
        // Keeps the sampler's order and sets no limit on the number of processes.
        if (process.kind != HeavyProcess::Kind::system)
            list.append({process.name, process.cpu});
    }
    return list;
}

std::optional<DiagnosisSources::SpaceGrowth> AppDiagnosisSources::spaceGrowth() const
{
    SpaceLedgerModel &ledger = SpaceLedgerModel::shared();
    ledger.load();
    const QList<SpaceSnapshot> &snapshots = ledger.snapshots();
    // Growth is a comparison, so one snapshot gives no answer; neither does a history without a
    // baseline for the week.
    if (snapshots.size() < 2)
        return std::nullopt;
    const SpaceSnapshot &latest = snapshots.last();
    const std::optional<SpaceSnapshot> baseline =
        SpaceLedgerModel::baseline(snapshots, latest, SpaceLedger::Period::week);
    if (!baseline)
        return std::nullopt;
    const QList<SpaceLedger::Root> roots = SpaceLedger::roots();
    const QList<SpaceChange> changes = SpaceLedger::changes(*baseline, latest, roots);
    SpaceGrowth growth;
    // Positive when space was lost: 100 GB free then and 80 GB now gives 20 GB. A gain comes out
    // negative.
    growth.freeDrop = baseline->free - latest.free;
    growth.unexplained = SpaceLedger::unexplained(*baseline, latest, changes);
    growth.days = SpaceLedger::days(baseline->date, latest.date);
    const QList<SpaceChange> growers = SpaceLedger::growers(changes);
    // With no grown folder the top folder and its growth keep their defaults, while the other
    // figures still stand.
    if (!growers.isEmpty()) {
        growth.topFolder = growers.first().root.title;
        growth.topGrowth = growers.first().growth();
    }
    return growth;
}
