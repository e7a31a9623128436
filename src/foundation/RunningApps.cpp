/*
 * Answers questions about running applications from one shared snapshot, guarded by a mutex and
 * renewed on demand by the worker that finds it too old. Calls on the GUI thread are routed to the
 * monitor's published list instead. A generation counter ties both together: forgetting the
 * snapshot raises it, which tells the monitor that its own copy is out of date.
 */
#include "foundation/RunningApps.h"

#include "foundation/Clock.h"
#include "foundation/RunningAppsMonitor.h"
#include "platform/processes/RunningApplications.h"
#include "platform/system/SystemLocations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <optional>

namespace RunningApps {

namespace {

QMutex &snapshotMutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<Listing> &snapshot()
{
    static std::optional<Listing> value;
    return value;
}

// Atomic so that it can be read without the mutex, which a worker holds while it lists processes;
// the GUI thread reads it without waiting for that.
std::atomic<quint64> &generationCount()
{
    static std::atomic<quint64> count{0};
    return count;
}

bool onGuiThread()
{
    // Without an application object there is no GUI thread to spare, so the caller is treated as a
    // worker.
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Answers `ask` from a snapshot taken less than a second ago, or from a new
// one; on the GUI thread from the monitor's published list.
template<typename Ask>
auto fromSnapshot(Ask ask)
{
    if (onGuiThread())
        return ask(RunningAppsMonitor::shared().names());
    return ask(listing().names);
}

} // namespace

bool isRunning(const QString &bundleID)
{
    return fromSnapshot([&](const QHash<QString, QString> &names) { return names.contains(bundleID); });
}

bool isStillRunning(const QString &bundleID)
{
    if (!isRunning(bundleID))
        return false;
    if (onGuiThread())
        return true;
    // Only a "running" answer from the snapshot gets this second look.
    const QList<platform::RunningApplication> apps = platform::RunningApplications::shared().list();
    return std::any_of(apps.begin(), apps.end(),
                       [&](const platform::RunningApplication &app) { return app.bundleIdentifier == bundleID; });
}

QString runningName(const QString &bundleID)
{
    return fromSnapshot([&](const QHash<QString, QString> &names) { return names.value(bundleID); });
}

Listing listing()
{
    // Held through the process listing, so other workers wait and then share the fresh result. The
    // return value is copied before the lock is released.
    QMutexLocker lock(&snapshotMutex());
    const qint64 now = Clock::shared().monotonicMs();
    std::optional<Listing> &current = snapshot();
    if (!current || now - current->takenMs >= 1000) {
        Listing fresh;
        fresh.takenMs = now;
        fresh.generation = generationCount().load();
        const QList<platform::RunningApplication> apps = platform::RunningApplications::shared().list();
        for (const platform::RunningApplication &app : apps) {
            // The first instance gives the name; applications without a bundle identifier cannot
            // be looked up and are left out.
            if (!app.bundleIdentifier.isEmpty() && !fresh.names.contains(app.bundleIdentifier))
                fresh.names.insert(app.bundleIdentifier, app.localizedName);
        }
        current = std::move(fresh);
    }
    return *current;
}

quint64 generation()
{
    return generationCount().load();
}

void resetSnapshot()
{
    QMutexLocker lock(&snapshotMutex());
    snapshot().reset();
    // Raised under the same mutex, so it cannot change while a listing is being taken. The monitor
    // discards a listing that carries the older number.
    ++generationCount();
}

QList<platform::RunningApplication> instancesOf(const QString &appPath)
{
    const auto canonical = [](const QString &path) {
        // A path that cannot be resolved, for example because the bundle is gone, is compared in
        // its openable form; otherwise all such paths would be empty and match each other.
        const QString openable = platform::systemLocation(path);
        const QString resolved = QFileInfo(openable).canonicalFilePath();
        return resolved.isEmpty() ? openable : resolved;
    };
    const QString wanted = canonical(appPath);
    QList<platform::RunningApplication> instances;
    for (const platform::RunningApplication &app : platform::RunningApplications::shared().list()) {
        if (canonical(app.bundlePath) == wanted)
            instances.append(app);
    }
    return instances;
}

} // namespace RunningApps
