#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// "Is this application running?" for scanners and the deletion engine, over a
// snapshot of the running applications that is at most one second old, and the
// table of which applications own which folders of the user's Library.
namespace RunningApps {

// True when an application with this bundle identifier runs (exact match).
// Callable from any thread; at most one thread refreshes the snapshot at a time.
bool isRunning(const QString &bundleID);

// The name of the first running application with this identifier, from the
// same snapshot; empty when none runs.
QString runningName(const QString &bundleID);

struct OwnerEntry
{
    QString path; // canonical
    QStringList owners;
};

// Library folders and the bundle identifiers that own them, in table order.
// Built on first use for the current home folder.
QList<OwnerEntry> ownerPrefixes();

// Canonical path of the user's Caches folder followed by "/"; built with the
// owner table.
QString cachesPrefix();

// Forgets the snapshot so that the next question asks the system again.
void resetSnapshot();

} // namespace RunningApps
