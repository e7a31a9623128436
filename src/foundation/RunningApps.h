#pragma once

#include "platform/processes/RunningApplications.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// "Is this application running?" for scanners and the deletion engine, over a
// snapshot of the running applications that is at most one second old.
//
// The GUI thread never lists processes: there the questions are answered from
// the list RunningAppsMonitor last published, which a worker keeps fresh.
namespace RunningApps {

// True when an application with this bundle identifier runs (exact match).
// Callable from any thread; at most one thread refreshes the snapshot at a time.
bool isRunning(const QString &bundleID);

// The same for a decision to leave an application's files alone: the
// snapshot's "running" is looked at again in the processes themselves when
// asked off the GUI thread, so an application that quit within the last
// second (its snapshot taken just before) no longer reads as running.
bool isStillRunning(const QString &bundleID);

// The name of the first running application with this identifier, from the
// same snapshot; empty when none runs.
QString runningName(const QString &bundleID);

// One snapshot: bundle identifier → name of its first instance, the monotonic
// time it was taken and the generation it belongs to.
struct Listing
{
    QHash<QString, QString> names;
    qint64 takenMs = 0;
    quint64 generation = 0;
};

// The snapshot, taken anew when it is a second old. Lists the processes, so
// it is for workers (RunningAppsMonitor takes it for the GUI thread).
Listing listing();

// Counts the snapshots forgotten with resetSnapshot; a listing of an older
// generation is out of date.
quint64 generation();

// The running instances of the application bundle at `appPath`, compared as
// canonical openable paths. Lists the processes afresh: for workers only.
QList<platform::RunningApplication> instancesOf(const QString &appPath);

// Forgets the snapshot, and the list published to the GUI thread, so that the
// next question asks the system again.
void resetSnapshot();

} // namespace RunningApps
