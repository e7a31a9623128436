/*
 * Keeps the history of space snapshots: reads it from disk once, measures new records on worker
 * threads, thins them to one a day and writes them back. The page's requests and the daily job all
 * end in capture(), which loads first, measures on a worker, prunes on the GUI thread, saves on a
 * worker and then publishes the new list on the GUI thread. The members have no lock, so they are
 * touched on the GUI thread and the workers get copies. m_unreadableOnDisk carries a failed read
 * from load() to the next save, which must move the old file away before writing.
 */
#include "storage/SpaceLedgerModel.h"

#include "platform/system/HostPlaces.h"

#include "foundation/AtomicFile.h"
#include "foundation/Clock.h"
#include "foundation/DirectoryIOBudget.h"
#include "foundation/IfAlive.h"
#include "foundation/OwnPlaces.h"
#include "foundation/ScanFolder.h"
#include "foundation/Task.h"
#include "platform/files/FileOps.h"
#include "platform/system/DailyScheduler.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"
#include "platform/volumes/Volumes.h"
#include "storage/StorageSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPromise>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>

// With this level, debug and info messages of the category are off unless logging rules turn them
// on.
Q_LOGGING_CATEGORY(lcLedger, "vesk.ledger", QtWarningMsg)

const QString SpaceLedgerModel::schedulerIdentifier = QStringLiteral("com.zemu.dravelin.spaceledger");

namespace {

// The measuring and the writing run here, one capture at a time.
QThreadPool &ledgerPool()
{
    // The pool is never deleted, because its destructor would wait at exit for a measurement still
    // running.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

bool countsAgainst(FS::Measurement::Status status)
{
    using S = FS::Measurement::Status;
    // A missing item does not count: a child deleted between the listing and its measuring leaves
    // the folder complete.
    return status == S::partial || status == S::unreadable || status == S::cancelled;
}

} // namespace

SpaceLedgerModel::SpaceLedgerModel(QObject *parent)
    : QObject(parent)
{
    // setAutoRecord() emits nothing itself; the signal comes from the setting, so a change made
    // elsewhere is announced too.
    StorageSettings::spaceLedgerAuto.onChanged(this, [this] { emit autoRecordChanged(); });
}

SpaceLedgerModel::~SpaceLedgerModel() = default;

SpaceLedgerModel &SpaceLedgerModel::shared()
{
    // A QObject belongs to the thread that creates it, so the first call should come from the GUI
    // thread.
    static SpaceLedgerModel *instance = new SpaceLedgerModel;
    return *instance;
}

QString SpaceLedgerModel::filePath()
{
    return OwnPlaces::dataFolder() + QStringLiteral("/SpaceLedger.json");
}

void SpaceLedgerModel::setPeriod(SpaceLedger::Period period)
{
    if (m_period == period)
        return;
    m_period = period;
    emit periodChanged();
}

void SpaceLedgerModel::setPeriodRaw(const QString &raw)
{
    // An unknown string leaves the period as it was.
    if (const auto period = SpaceLedger::periodFromRaw(raw))
        setPeriod(*period);
}

void SpaceLedgerModel::setSnapshots(const QList<SpaceSnapshot> &snapshots)
{
    // Loading an empty history into an empty list emits nothing here; loadedChanged is what tells
    // that loading is over.
    if (m_snapshots == snapshots)
        return;
    m_snapshots = snapshots;
    emit snapshotsChanged();
}

void SpaceLedgerModel::setCapturing(bool capturing)
{
    if (m_capturing == capturing)
        return;
    m_capturing = capturing;
    emit capturingChanged();
}

// ---- Loading ------------------------------------------------------------------

void SpaceLedgerModel::load()
{
    // The file is read once. After that the list in memory counts, and each save replaces the file
    // with it.
    if (m_loaded)
        return;
    // Read without following a link: one planted at the ledger's place is
    // unreadable, kept aside at the next record.
    const AtomicFile::ReadResult file = AtomicFile::read(filePath());
    // When there is no file to read, the list stays empty and the flag stays down, so the next
    // save writes directly.
    QList<SpaceSnapshot> loaded;
    if (file.state == AtomicFile::ReadState::Read) {
        if (const auto decoded = SpaceSnapshot::decodeList(file.bytes)) {
            loaded = *decoded;
        } else {
            m_unreadableOnDisk = true;
            qCWarning(lcLedger, "the space ledger could not be read; it is kept aside at the next record");
        }
    } else if (file.state == AtomicFile::ReadState::Unreadable) {
        m_unreadableOnDisk = true;
        qCWarning(lcLedger, "the space ledger could not be opened; it is kept aside at the next record");
    }
    // The list is set before loadedChanged goes out, so whoever hears that signal finds the
    // history in place.
    setSnapshots(loaded);
    m_loaded = true;
    emit loadedChanged();
}

// ---- Capture ------------------------------------------------------------------

QFuture<void> SpaceLedgerModel::capture(bool force, qint64 minIntervalSeconds)
{
    // Without this a first record would be added to an empty list and then written over the
    // history on disk.
    load();
    // The future returned here is already finished, although the running capture is not: a
    // finished future does not mean that a new record exists.
    if (m_capturing)
        return QtFuture::makeReadyFuture();
    if (!force && !m_snapshots.isEmpty()) {
        // prune() leaves the list sorted by date, so the last snapshot is the newest. An age equal
        // to the interval is enough for a new record.
        const qint64 age = m_snapshots.last().date.secsTo(Clock::shared().now());
        if (age < minIntervalSeconds)
            return QtFuture::makeReadyFuture();
    }
    // Raised before any work starts and lowered after the write, so no second capture can measure
    // or save in between.
    setCapturing(true);

    // A QPromise can only be moved, while both callbacks below need it; they share it through this
    // pointer.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QFuture<void> result = promise->future();

    // The job captures nothing of the model, so it can run on while the model is destroyed.
    QFuture<SpaceSnapshot> measuring = QtConcurrent::run(&ledgerPool(), [] {
        // The date is taken just before the first root is measured.
        const QDateTime date = Clock::shared().now();
        return measureSnapshot(SpaceLedger::roots(), date);
    });
    const QPointer<SpaceLedgerModel> self(this);
    measuring.then(qApp, ifAlive(this, [self, promise](const SpaceSnapshot &snapshot) {
                       if (!self) {
                           promise->finish();
                           return;
                       }
                       QList<SpaceSnapshot> list = self->m_snapshots;
                       list.append(snapshot);
                       const QList<SpaceSnapshot> pruned = prune(list, Clock::shared().now());
                       // Read here because the worker that saves must not touch the model.
                       const bool asideFirst = self->m_unreadableOnDisk;
                       const QString path = filePath();
                       QtConcurrent::run(&ledgerPool(), [pruned, path, asideFirst] {
                           if (asideFirst && QFileInfo::exists(path) && keepAside(path).isEmpty()) {
                               // The damaged history could not be moved out of the way:
                               // rather keep it than write over it.
                               return std::make_pair(false, false);
                           }
                           // The first value says that the place was free to write to, the second
                           // that the save worked. If the old file was moved but the write failed,
                           // the pair is true and false: the flag must still fall, or a later good
                           // file would be moved aside.
                           return std::make_pair(true, save(pruned, path));
                       }).then(qApp, ifAlive(self.data(), [self, promise, pruned](std::pair<bool, bool> outcome) {
                                   if (outcome.first)
                                       self->m_unreadableOnDisk = false;
                                   if (!outcome.second)
                                       qCWarning(lcLedger,
                                                 "the space ledger could not be written; the record stays in memory");
                                   // The record is published even when it was not saved; the next
                                   // capture adds to this list and writes all of it again.
                                   self->setSnapshots(pruned);
                                   // Lowered after the list is set and before the promise
                                   // finishes, so a listener finds the new record and a
                                   // continuation can start another capture.
                                   self->setCapturing(false);
                                   promise->finish();
                               }));
                   }));
    return result;
}

void SpaceLedgerModel::recordNow()
{
    // Being forced, this capture ignores the interval it passes.
    capture(true, pageInterval);
}

void SpaceLedgerModel::recordOnAppearance()
{
    load();
    // Appearing never makes the first record; that comes from recordNow() or from the daily job.
    if (!m_snapshots.isEmpty())
        capture(false, pageInterval);
}

// ---- Measuring ----------------------------------------------------------------

SpaceSnapshot SpaceLedgerModel::measureSnapshot(const QList<SpaceLedger::Root> &roots, const QDateTime &date)
{
    SpaceSnapshot snapshot;
    snapshot.date = date;
    snapshot.folders = measureRoots(roots);
    // Free space is read after the folders are measured, so the date marks the start of the work
    // and the free space its end.
    const platform::VolumeCapacity capacity = platform::Volumes::shared().capacity(FS::home());
    snapshot.free = capacity.freeForUse();
    snapshot.total = capacity.ok ? capacity.total.value_or(0) : 0;
    return snapshot;
}

QList<SpaceSnapshot::Folder> SpaceLedgerModel::measureRoots(const QList<SpaceLedger::Root> &roots)
{
    // Two roots at a time: each worker takes the next unstarted root until
    // none is left or the work is cancelled.
    QList<std::optional<SpaceSnapshot::Folder>> results(roots.size());
    // Each index is handed out once. With 15 roots the workers share 0 to 14, then draw 15 and 16
    // and stop.
    std::atomic<qsizetype> next{0};
    const Task::Token group = Task::child();
    const auto worker = [&] {
        Task::Scope scope(group);
        for (;;) {
            if (Task::isCancelled())
                return;
            const qsizetype index = next.fetch_add(1);
            if (index >= roots.size())
                return;
            // The workers write to different slots of a list sized beforehand, so no lock is
            // needed. Copying the list while they run would make this access detach it and break
            // that.
            results[index] = measureFolder(roots.at(index));
        }
    };
    // A pool of its own, because this runs as a job of ledgerPool(): waiting there for all jobs to
    // end would include waiting for itself.
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    for (int i = 0; i < std::min<qsizetype>(2, roots.size()); ++i)
        pool.start(worker);
    // The workers hold references to local variables, so the function must not return before they
    // are done.
    pool.waitForDone();

    // Reading by index restores the table's order, whichever root finished first. Roots that do
    // not exist or were never started leave no entry.
    QList<SpaceSnapshot::Folder> folders;
    for (const auto &result : std::as_const(results)) {
        if (result)
            folders.append(*result);
    }
    return folders;
}

std::optional<SpaceSnapshot::Folder> SpaceLedgerModel::measureFolder(const SpaceLedger::Root &root)
{
    // Only the reading uses the real location. The folder is recorded under root.path, the key by
    // which changes() finds it in both snapshots.
    const QString real = platform::systemLocation(root.path);
    const QFileInfo info(real);
    // exists() follows links, so a broken link would look like nothing; the second test sends it
    // on to the link handling below.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    // The sandbox folders are closed without Full Disk Access: recorded as
    // unmeasured rather than read in part.
    const QString inside = root.path + QStringLiteral("/x");
    // The name x need not exist; it only makes a path inside the root for the test. Being
    // incomplete, the zero recorded here never counts as a reliable change.
    if (FS::isInContainers(inside) && !FS::hasFullDiskAccess())
        return SpaceSnapshot::Folder{root.path, 0, {}, false};

    // Listed as every scan lists a folder: a link at the root's place (or
    // above it in the home) is not the root, and what it leads to is neither
    // listed nor measured.
    const std::optional<QStringList> listing = FS::scanFolderNames(real);
    // errno is taken at once, before another call can overwrite it.
    const int listError = listing ? 0 : errno;
    // ENOTDIR can also mean a plain file. isDir() follows links, so it is true for a link to a
    // folder and false for a file, which goes on to be measured whole.
    if (listError == ELOOP || (listError == ENOTDIR && info.isDir()))
        return SpaceSnapshot::Folder{root.path, 0, {}, true};
    const QStringList names = listing.value_or(QStringList());
    // A failed listing and an empty folder both arrive here; the status of the measurement tells
    // them apart, so an unreadable folder is not recorded as a complete zero.
    if (names.isEmpty()) {
        const FS::Measurement measured = FS::allocatedSize(real);
        const bool complete =
            measured.status == FS::Measurement::Status::complete || measured.status == FS::Measurement::Status::missing;
        return SpaceSnapshot::Folder{root.path, measured.bytes, {}, complete};
    }
    QList<std::pair<QString, FS::Measurement>> children;
    bool cancelled = false;
    // A Linux home's Trash lies in its data folder: what is in it is no
    // application's data.
    const QString trash = platform::HostPlaces::forHome(FS::home()).trashRoot();
    // A file with a second name in the folder (a hard link) takes its space
    // once, as the folder measured whole does.
    QSet<std::pair<quint64, quint64>> linkedFiles;
    for (const QString &name : names) {
        // What was measured so far is kept, but folderFromChildren() marks the folder incomplete.
        if (Task::isCancelled()) {
            cancelled = true;
            break;
        }
        if (root.path + QLatin1Char('/') + name == trash)
            continue;
        const QString child = real + QLatin1Char('/') + name;
        struct stat st
        {};
        // Only regular files are checked, since a folder's link count can exceed one without a
        // second name. An inode number is unique only within its device, hence the pair. Two names
        // of one 3 GiB file add 3 GiB, not 6.
        if (::lstat(QFile::encodeName(child).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
            const std::pair<quint64, quint64> identity{quint64(st.st_dev), quint64(st.st_ino)};
            if (linkedFiles.contains(identity))
                continue;
            linkedFiles.insert(identity);
        }
        children.append({name, FS::allocatedSize(child)});
    }
    return folderFromChildren(root.path, children, cancelled);
}

SpaceSnapshot::Folder SpaceLedgerModel::folderFromChildren(const QString &path,
                                                           const QList<std::pair<QString, FS::Measurement>> &children,
                                                           bool cancelled)
{
    SpaceSnapshot::Folder folder{path, 0, {}, !cancelled};
    for (const auto &[name, measured] : children) {
        // Small children count in the total without being listed: 30, 10 and 25 MiB give 65 MiB
        // and two entries. Bytes of a partly read child are added as well.
        folder.bytes += measured.bytes;
        if (measured.bytes >= SpaceLedger::childListing)
            folder.children.insert(name, measured.bytes);
        if (countsAgainst(measured.status))
            folder.complete = false;
    }
    return folder;
}

// ---- Pruning and saving -------------------------------------------------------

QList<SpaceSnapshot> SpaceLedgerModel::prune(const QList<SpaceSnapshot> &snapshots, const QDateTime &now,
                                             const QTimeZone &zone)
{
    QHash<qint64, SpaceSnapshot> latestOfDay; // by Julian day
    QList<qint64> order;
    for (const SpaceSnapshot &snapshot : snapshots) {
        // A snapshot exactly keptSeconds old stays, and so does one dated after `now`, whose age
        // is negative.
        if (snapshot.date.secsTo(now) > keptSeconds)
            continue;
        // Days are those of the given zone, so records at 23:50 and 00:10 are two days and both
        // stay.
        const qint64 day = snapshot.date.toTimeZone(zone).date().toJulianDay();
        const auto it = latestOfDay.find(day);
        if (it == latestOfDay.end()) {
            latestOfDay.insert(day, snapshot);
            order.append(day);
        } else if (snapshot.date > it->date) {
            *it = snapshot; // on an equal date the one met first stays
        }
    }
    QList<SpaceSnapshot> kept;
    for (const qint64 day : std::as_const(order))
        kept.append(latestOfDay.value(day));
    // `order` holds the days as they were met; capture() relies on the newest being last.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const SpaceSnapshot &a, const SpaceSnapshot &b) { return a.date < b.date; });
    return kept;
}

// The file is replaced as a whole, so the caller passes the full history and not just the new
// record.
bool SpaceLedgerModel::save(const QList<SpaceSnapshot> &snapshots, const QString &path)
{
    // Never through a link planted at the ledger's place: that is set aside.
    return AtomicFile::write(path, SpaceSnapshot::encodeList(snapshots));
}

QString SpaceLedgerModel::keepAside(const QString &path)
{
    // The names tried are .unreadable, then .unreadable.2 and so on up to .unreadable.999.
    const QString base = path + QStringLiteral(".unreadable");
    for (int n = 1; n < 1000; ++n) {
        const QString aside = n == 1 ? base : base + QLatin1Char('.') + QString::number(n);
        // The rename itself refuses a taken name, so a file kept earlier is never replaced and no
        // separate check is needed.
        const platform::FileError error = platform::renameNoReplace(path, aside);
        if (error.ok()) {
            qCWarning(lcLedger, "the unreadable space ledger was kept as %s", qPrintable(aside));
            return aside;
        }
        // Only a taken name is worth another try. The empty result makes capture() leave the file
        // alone and skip the write.
        if (error.code != EEXIST)
            return {};
    }
    return {};
}

// ---- Comparison base ----------------------------------------------------------

std::optional<SpaceSnapshot> SpaceLedgerModel::baseline(const QList<SpaceSnapshot> &snapshots,
                                                        const SpaceSnapshot &latest, SpaceLedger::Period period)
{
    QList<SpaceSnapshot> earlier;
    for (const SpaceSnapshot &snapshot : snapshots) {
        // The strict comparison keeps `latest` out of its own candidates.
        if (snapshot.date < latest.date)
            earlier.append(snapshot);
    }
    if (earlier.isEmpty())
        return std::nullopt;
    std::stable_sort(earlier.begin(), earlier.end(),
                     [](const SpaceSnapshot &a, const SpaceSnapshot &b) { return a.date < b.date; });
    if (period == SpaceLedger::Period::last)
        return earlier.last();
    // These are 7 and 30 days in seconds. For a week with the latest on day 20, the target is day
    // 13, and of records on days 5, 12 and 18 the one on day 12 is taken.
    const qint64 span = period == SpaceLedger::Period::week ? 604800 : 2592000;
    const QDateTime target = latest.date.addSecs(-span);
    for (auto it = earlier.crbegin(); it != earlier.crend(); ++it) {
        if (it->date <= target)
            return *it;
    }
    // The history is shorter than the period, so its oldest record serves.
    return earlier.first();
}

// ---- Daily job ----------------------------------------------------------------

void SpaceLedgerModel::scheduleDaily()
{
    // deleteLater() acts only once the event loop runs, so the old scheduler is invalidated first
    // and cannot start a job beside the new one.
    if (m_scheduler) {
        m_scheduler->invalidate();
        m_scheduler->deleteLater();
    }
    auto *scheduler = new platform::DailyScheduler(
        schedulerIdentifier, schedulerInterval, schedulerTolerance, [] { return Clock::shared().now(); }, this);
    const QPointer<SpaceLedgerModel> self(this);
    scheduler->schedule([self](platform::DailyScheduler::Completion completion) {
        // The scheduler's completion is called on this path too, so a run without a model ends as
        // deferred.
        if (!self) {
            completion(platform::DailyScheduler::Result::deferred);
            return;
        }
        self->backgroundRun([completion](bool finished) {
            completion(finished ? platform::DailyScheduler::Result::finished
                                : platform::DailyScheduler::Result::deferred);
        });
    });
    m_scheduler = scheduler;
}

void SpaceLedgerModel::backgroundRun(std::function<void(bool finished)> completion)
{
    // The power manager hands its level to the I/O budget; at minimal power
    // the ledger waits for a better moment.
    if (DirectoryIOBudget::shared().level() == PowerLevel::minimal) {
        completion(false);
        return;
    }
    // stopDaily() leaves the invalid scheduler in place, so a job that arrives after it is caught
    // by isValid().
    if (!m_scheduler || !m_scheduler->isValid() || m_scheduler->shouldDefer()) {
        completion(false);
        return;
    }
    // This reports finished even when capture() made no record because the newest is recent enough
    // or another capture is running.
    capture(false, dailyInterval).then(qApp, ifAlive(this, [completion] { completion(true); }));
}

void SpaceLedgerModel::stopDaily()
{
    // A capture already running goes on; only further daily runs are stopped.
    if (m_scheduler)
        m_scheduler->invalidate();
}

bool SpaceLedgerModel::isAutoRecordOn()
{
    return StorageSettings::spaceLedgerAuto.get();
}

void SpaceLedgerModel::setAutoRecord(bool on)
{
    // Turning it on again while it is on replaces the scheduler rather than adding a second.
    StorageSettings::spaceLedgerAuto.set(on);
    if (on)
        scheduleDaily();
    else
        stopDaily();
}

#include "moc_SpaceLedgerModel.cpp"
