#pragma once

#include "foundation/DiagnosisSources.h"

// The troubleshooter's readings from the monitor's process sampler and the
// storage's space ledger.
class AppDiagnosisSources final : public DiagnosisSources
{
public:
    static const AppDiagnosisSources &shared();

    QList<BusyProcess> busyProcesses() const override;
    std::optional<SpaceGrowth> spaceGrowth() const override;
};
