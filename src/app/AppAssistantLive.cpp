/*
 * Gathers the assistant's facts, nearly all of them as futures so that a slow scan does not hold
 * up the caller. State owned by GUI-thread models is read first and copied into the worker's
 * lambda; the worker then touches only those copies and the device or file calls. Continuations
 * that take qApp as context run back on the GUI thread, so they can change shared state without a
 * lock. The plan, activity, cloud and drive paths also turn a cancelled source into an empty or
 * partial answer, so whoever waits still gets a result.
 */
#include "app/AppAssistantLive.h"

#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "foundation/CoreSettings.h"
#include "foundation/FS.h"
#include "foundation/IfAlive.h"
#include "foundation/LaunchItem.h"
#include "monitor/DiskHealth.h"
#include "monitor/HeavyProcess.h"
#include "monitor/SystemMonitor.h"
#include "overview/DashboardModel.h"
#include "platform/sensors/MachineInfo.h"
#include "platform/volumes/Volumes.h"
#include "storage/DriveBlocker.h"
#include "storage/ExternalDrives.h"
#include "storage/FreeUpPlan.h"
#include "storage/FreeUpPlans.h"
#include "storage/ICloudOffloadModel.h"

#include <QCoreApplication>
#include <QPromise>
#include <QtConcurrent>
#include <limits>
#include <memory>

namespace {

using namespace AssistantFacts;

// Wraps a value that is already known, so a path with nothing to wait for returns the same type as
// one that starts a worker.
template<typename T>
QFuture<T> ready(const T &value)
{
    return QtFuture::makeReadyFuture(value);
}

// A null plan gives the default facts, the same answer freeUp() gives when the making of the plan
// is cancelled. Each step is reduced to its size and whether it is permanent.
AssistantFacts::FreeUp freeUpFacts(FreeUpPlan *plan)
{
    AssistantFacts::FreeUp facts;
    if (!plan)
        return facts;
    facts.target = plan->target();
    for (const FreeUpPlan::Step &step : plan->steps())
        facts.steps << PlanStep{step.bytes, step.permanent};
    facts.plan = plan;
    return facts;
}

// What holds each of the first three eligible drives, one drive after the
// other.
struct DriveWalk
{
    QPromise<QList<Drive>> promise;
    // Same order and length as `out`: one index names the same drive in both lists.
    QList<ExternalDrive> eligible;
    QList<Drive> out;
    // Moved on before a lookup starts, so a cancelled lookup is passed over and not tried again.
    qsizetype next = 0;
};

// Each lookup starts the next from its own continuation, so at most one is running. The lambdas
// hold the shared pointer, which keeps the walk alive after drives() has returned. With five
// eligible drives, indexes 0, 1 and 2 are looked up and the promise finishes on the fourth call;
// with none it finishes on the first.
void lookUpNext(const std::shared_ptr<DriveWalk> &walk)
{
    if (walk->next >= std::min<qsizetype>(3, walk->eligible.size())) {
        walk->promise.addResult(walk->out);
        walk->promise.finish();
        return;
    }
    const qsizetype at = walk->next++;
    ExternalDrives::shared()
        .findBlockers(walk->eligible[at])
        .then(qApp,
              [walk, at](const QList<DriveBlocker> &blockers) {
                  for (const DriveBlocker &blocker : blockers)
                      walk->out[at].users << blocker.name;
                  // Every blocker is listed as a user, but the advice follows the kind of the
                  // first one alone.
                  if (!blockers.isEmpty())
                      walk->out[at].advice = DriveBlocker::hint(blockers.first().kind);
                  lookUpNext(walk);
              })
        .onCanceled(qApp, [walk] { lookUpNext(walk); });
}

} // namespace

AppAssistantLive::AppAssistantLive(QObject *parent)
    : QObject(parent)
{
}

AppAssistantLive &AppAssistantLive::shared()
{
    // The application object becomes the parent, so the first call has to come after it has been
    // created.
    static AppAssistantLive *live = new AppAssistantLive(qApp);
    return *live;
}

QFuture<AssistantFacts::FreeUp> AppAssistantLive::freeUp(const QString &question)
{
    return FreeUpPlans::shared()
        .make(question)
        .then(qApp, [](FreeUpPlan *plan) { return freeUpFacts(plan); })
        .onCanceled(qApp, [] { return AssistantFacts::FreeUp{}; });
}

AssistantFacts::Checkup AppAssistantLive::checkup()
{
    return DashboardModel::shared().assistantCheckup();
}

QFuture<AssistantFacts::Activity> AppAssistantLive::activity()
{
    // Both samples run at once; the reply waits for the two.
    struct Joined
    {
        // Shared by the continuations of both samples. They run on the same thread, so the plain
        // counter is enough.
        QPromise<Activity> promise;
        Activity facts;
        // One for each sample. A sample calls done() once, from its result or from its
        // cancellation, so the count reaches 0 exactly when both are settled and a cancelled one
        // leaves its part of the facts at the defaults.
        int left = 2;
        void done()
        {
            if (--left > 0)
                return;
            promise.addResult(facts);
            promise.finish();
        }
    };
    auto joined = std::make_shared<Joined>();
    joined->promise.start();
    QFuture<Activity> result = joined->promise.future();
    HeavyProcess::scan()
        .then(qApp,
              [joined](const QList<HeavyProcess> &busy) {
                  // Takes the first three processes that are not the system's, in the order of the
                  // scan. System, A, B, system, C, D gives A, B, C.
                  for (const HeavyProcess &process : busy) {
                      if (process.kind == HeavyProcess::Kind::system)
                          continue;
                      if (joined->facts.busy.size() == 3)
                          break;
                      joined->facts.busy << BusyProcess{process.name, process.cpu};
                  }
                  joined->done();
              })
        .onCanceled(qApp, [joined] { joined->done(); });
    // The temperature is read only outside safe mode.
    SystemMonitor::diagnosisSnapshot(!CoreSettings::safeMode.get())
        .then(qApp,
              [joined](const SystemMonitor::DiagnosisSnapshot &s) {
                  Snapshot &out = joined->facts.snapshot;
                  out.date = s.date;
                  out.cpu = s.cpu;
                  out.memory = s.memory;
                  out.swapUsed = s.swapUsed;
                  out.temperature = s.temperature;
                  // Only the two highest states named here count as throttling; every other
                  // thermal state gives false.
                  out.throttling =
                      s.thermal == SystemMonitor::Thermal::serious || s.thermal == SystemMonitor::Thermal::critical;
                  joined->done();
              })
        .onCanceled(qApp, [joined] { joined->done(); });
    return result;
}

qint64 AppAssistantLive::freeSpace(qint64 monitorFree, const QString &home)
{
    // A figure of 0 or below counts as no figure and sends the question to the volume. This runs
    // on space()'s worker, so it must not reach for GUI-thread models.
    if (monitorFree >= 1)
        return monitorFree;
    const platform::VolumeCapacity capacity = platform::Volumes::shared().capacity(home);
    return capacity.freeForUse();
}

QFuture<AssistantFacts::Space> AppAssistantLive::space()
{
    // Stays empty when there is no junk model, no finished scan or nothing found, so the reader
    // never gets a junk figure of 0.
    std::optional<qint64> junkFound;
    const JunkModel *junk = CleaningPages::shared().junk();
    if (junk && junk->scannedOnce() && junk->totalFoundBytes() >= 1)
        junkFound = junk->totalFoundBytes();
    // Read here and not in the lambda: the monitor belongs to this thread, while the worker gets
    // plain copies.
    const qint64 monitorFree = SystemMonitor::shared().diskFree();
    const QString home = FS::home();
    return QtConcurrent::run([monitorFree, home, junkFound] {
        return AssistantFacts::Space{freeSpace(monitorFree, home), junkFound};
    });
}

QFuture<std::optional<AssistantFacts::DiskWear>> AppAssistantLive::diskWear()
{
    // Device and bus calls: on a worker.
    return QtConcurrent::run([]() -> std::optional<DiskWear> {
        const std::optional<DiskHealthInfo::SMART> smart = DiskHealth::bootDisk();
        if (!smart)
            return std::nullopt;
        // The error counter is unsigned and can exceed what qint64 holds; the cap keeps such a
        // count at the largest positive value where a plain cast would turn it negative.
        return DiskWear{double(smart->percentUsed), smart->bytesWritten, qint64(smart->criticalWarning),
                        qint64(std::min<quint64>(smart->mediaErrors, quint64(std::numeric_limits<qint64>::max())))};
    });
}

QFuture<std::optional<AssistantFacts::Battery>> AppAssistantLive::battery()
{
    // Taken before the worker starts, and may be empty while the battery itself can be read.
    // Without battery information the whole answer is empty, even if a drain is known.
    const std::optional<double> drain = SystemMonitor::batteryStats().drainPerHour;
    return QtConcurrent::run([drain]() -> std::optional<Battery> {
        const std::optional<platform::BatteryInfo> info = platform::MachineInfo::shared().readBattery();
        if (!info)
            return std::nullopt;
        Battery battery;
        battery.health = info->maxCapacityPercent;
        battery.cycles = info->cycles;
        battery.designCycles = info->designCycles;
        battery.drainPerHour = drain;
        return battery;
    });
}

QFuture<int> AppAssistantLive::launchItemCount()
{
    return QtConcurrent::run([] { return int(LaunchItem::scanAll().size()); });
}

QFuture<AssistantFacts::Cloud> AppAssistantLive::cloud()
{
    // Without the drive no worker is started and the facts keep their defaults.
    if (!ICloudOffloadModel::hasICloudDrive())
        return ready(Cloud{});
    return QtConcurrent::run(&ICloudOffloadModel::candidates)
        .then(qApp, ifAlive(this,
                            [this](const QList<CloudFile> &files) {
                                Cloud cloud;
                                cloud.hasDrive = true;
                                cloud.files = int(files.size());
                                // No step means there is nothing to offer: the file count is still
                                // reported, but size and plan stay at their defaults.
                                if (const std::optional<FreeUpPlan::Step> step = FreeUpPlan::iCloudStep(files)) {
                                    cloud.bytes = step->bytes;
                                    cloud.plan =
                                        new FreeUpPlan(std::nullopt, {*step}, FreeUpPlans::shared().host(), this);
                                }
                                return cloud;
                            }))
        .onCanceled(qApp, [] {
            Cloud cloud;
            // The drive was found before the listing began, so a cancelled listing still reports
            // it, only without files.
            cloud.hasDrive = true;
            return cloud;
        });
}

QFuture<QList<AssistantFacts::Drive>> AppAssistantLive::drives()
{
    ExternalDrives &watcher = ExternalDrives::shared();
    QList<ExternalDrive> eligible;
    // Disk images are left out even when they can be ejected.
    for (const ExternalDrive &drive : watcher.drives())
        if (drive.ejectable && drive.kind != ExternalDrive::Kind::diskImage)
            eligible << drive;

    auto walk = std::make_shared<DriveWalk>();
    walk->eligible = eligible;
    // Filled for every eligible drive before the walk begins, so a fourth drive is still in the
    // answer, with no users and no advice.
    for (const ExternalDrive &drive : eligible)
        walk->out << Drive{drive.name, QUrl::fromLocalFile(drive.url), {}, {}};
    // Started before lookUpNext(), which finishes the promise within the call when no drive is
    // eligible.
    walk->promise.start();
    QFuture<QList<Drive>> result = walk->promise.future();
    lookUpNext(walk);
    return result;
}

#include "moc_AppAssistantLive.cpp"
