#pragma once

#include "foundation/ProcessOutput.h"

#include <QList>
#include <QString>

// The maintenance jobs: one constant table, in the order the page lists
// them. What each runs is the platform's (MaintenanceCommands); a job the
// host has no command for is shown as unavailable.
namespace Maintenance {

struct Job
{
    const char *id;
    const char *titleZh;
    const char *titleEn;
    const char *detailZh;
    const char *detailEn;
    const char *symbol;
    bool admin; // asks for the administrator's password
};

const QList<Job> &jobs();
const Job *job(const QString &id);

// The time limit of a job's run, in seconds.
inline constexpr double timeLimit = 60;
// A job succeeded exactly when its tool started, ended within its time and
// exited with status 0.
bool succeeded(const ProcessOutput &output);

} // namespace Maintenance
