#pragma once

#include <QList>
#include <QString>
#include <optional>

// What the troubleshooter reads from other features: the busiest programs
// (the process sampler) and how the space ledger explains the last week's
// drop in free space. The application installs its own at launch; without
// one nothing is busy and the ledger holds nothing.
class DiagnosisSources
{
public:
    struct BusyProcess
    {
        QString name;
        double cpu = 0; // percent of one core
    };

    struct SpaceGrowth
    {
        qint64 freeDrop = 0;    // bytes free space shrank over the period
        QString topFolder;      // the folder that grew most, when any grew
        qint64 topGrowth = 0;   // by how many bytes
        qint64 unexplained = 0; // the drop the measured folders do not explain
        int days = 1;
    };

    virtual ~DiagnosisSources() = default;
    // The user's busy programs (system ones left out), busiest first.
    // Blocks while it samples: call it off the GUI thread.
    virtual QList<BusyProcess> busyProcesses() const;
    // Over the last week; none while the ledger has fewer than two
    // snapshots. Main thread.
    virtual std::optional<SpaceGrowth> spaceGrowth() const;

    static const DiagnosisSources &shared();
    // Takes no ownership; nullptr returns to the empty sources.
    static void install(const DiagnosisSources *sources);
};
