/*
 * Runs the junk page's cycle: a worker scans, the result is published on the application's thread,
 * the selection becomes a plan that is removed once, and the outcome is recorded and taken out of
 * the list. The scanning and cleaning flags keep these jobs from overlapping, and a generation id
 * that changes with each cancelScan makes older results recognisable as stale. A published scan
 * also starts a second background task that measures large folders. Between scans, signals about
 * undo, purge, other removals, running applications and language adjust the shown result.
 */
#include "cleaning/JunkModel.h"

#include "cleaning/CleaningSettings.h"
#include "cleaning/JunkCategoryTexts.h"
#include "cleaning/JunkCleanupRun.h"
#include "cleaning/JunkScanner.h"
#include "cleaning/JunkSelection.h"
#include "cleaning/SpaceHog.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecord.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/RunningAppsMonitor.h"
#include "foundation/ScanFolder.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QFuture>
#include <QPointer>
#include <QtConcurrent>
#include <algorithm>

JunkModel::JunkModel(QObject *parent)
    : QObject(parent)
{
    // A record whose Trash items were removed for good leaves the page's
    // result; what left the Trash leaves the list.
    connect(&CleanHistory::shared(), &CleanHistory::trashedItemsPurged, this, &JunkModel::purgeFinished);
    // Every undo, whether from this page's Restore or from the journal, reaches
    // the page: still undoable (something is left in the Trash), the page keeps
    // its result; what came back leaves the list either way.
    connect(&CleanHistory::shared(), &CleanHistory::trashedItemsRestored, this, &JunkModel::restoreFinished);
    // What any removal run took away (the scheduled clean-up, the space map,
    // another page) leaves the shown result, so Home and the page do not
    // count or offer what is gone.
    connect(&CleanRecords::shared(), &CleanRecords::recordWritten, this,
            [this](const CleanRecord &, const QStringList &removed) { forgetRemoved(removed); });
    // A cache left unselected because its application was running is offered
    // as the scan would have offered it once the application quits.
    connect(&RunningAppsMonitor::shared(), &RunningAppsMonitor::changed, this, &JunkModel::releaseHeldItems);
    // The shown result takes the category texts of the new language; its
    // items and their ticks stay as they are.
    CoreSettings::language.onChanged(this, [this] {
        if (JunkCategoryTexts::relabel(m_categories))
            emit categoriesChanged();
    });
}

JunkModel::~JunkModel()
{
    // Cancelling is enough and nothing is waited for: the measurement works on its own copy of the
    // items, and its continuation is guarded by ifAlive.
    if (m_hogTask)
        m_hogTask->cancel();
}

void JunkModel::setCategories(const QList<JunkCategory> &categories)
{
    m_categories = categories;
    // A scan started before a change of language brings the texts of the old one.
    JunkCategoryTexts::relabel(m_categories);
    emit categoriesChanged();
}

void JunkModel::setScanning(bool scanning)
{
    if (m_scanning == scanning)
        return;
    m_scanning = scanning;
    emit scanningChanged();
}

void JunkModel::setCleaning(bool cleaning)
{
    if (m_cleaning == cleaning)
        return;
    m_cleaning = cleaning;
    emit cleaningChanged();
}

void JunkModel::setQuickCleaning(bool value)
{
    if (m_quickCleaning == value)
        return;
    m_quickCleaning = value;
    emit quickCleaningChanged();
}

void JunkModel::setProgress(double progress)
{
    // qFuzzyCompare compares relative to the size of its arguments and is of no use near 0, so
    // both sides are shifted by 1: 0 against 0 becomes 1 against 1.
    if (qFuzzyCompare(m_progress + 1, progress + 1))
        return;
    m_progress = progress;
    emit progressChanged();
}

void JunkModel::setProgressLabel(const QString &label)
{
    if (m_progressLabel == label)
        return;
    m_progressLabel = label;
    emit progressChanged();
}

void JunkModel::setScannedOnce(bool value)
{
    if (m_scannedOnce == value)
        return;
    m_scannedOnce = value;
    emit scannedOnceChanged();
}

void JunkModel::setLastRecordID(const std::optional<QUuid> &value)
{
    if (m_lastRecordID == value)
        return;
    m_lastRecordID = value;
    emit lastRecordIDChanged();
}

QString JunkModel::lastRecordIDText() const
{
    return m_lastRecordID ? m_lastRecordID->toString(QUuid::WithoutBraces).toUpper() : QString();
}

void JunkModel::setLastTrashed(qint64 value)
{
    if (m_lastTrashed == value)
        return;
    m_lastTrashed = value;
    emit lastTrashedChanged();
}

void JunkModel::setLastFreed(const std::optional<qint64> &value)
{
    if (m_lastFreed == value)
        return;
    m_lastFreed = value;
    emit lastFreedChanged();
}

QVariant JunkModel::lastFreedVariant() const
{
    // An unset value becomes an invalid QVariant, which keeps "no result" apart from a clean-up
    // that freed 0 bytes.
    return m_lastFreed ? QVariant(*m_lastFreed) : QVariant();
}

void JunkModel::setCleanupFailures(const QList<CleanupFailure> &failures)
{
    m_cleanupFailures = failures;
    emit cleanupFailuresChanged();
}

void JunkModel::setLastCleanupResult(const std::optional<RemoveResult> &result)
{
    m_lastCleanupResult = result;
    emit cleanupFailuresChanged();
}

void JunkModel::requestFocus(const QString &anchor)
{
    // An empty anchor withdraws the current focus request instead of asking for one with an empty
    // name.
    const std::optional<QString> value = anchor.isEmpty() ? std::nullopt : std::optional<QString>(anchor);
    if (m_focus == value)
        return;
    m_focus = value;
    emit focusChanged();
}

void JunkModel::restoreLastClean()
{
    if (!m_lastRecordID || m_lastTrashed < 1)
        return;
    // Copied because m_lastRecordID may change before the undo ends. The stored result is not
    // touched here; restoreFinished does that when the history reports what came back.
    const QUuid recordID = *m_lastRecordID;
    emit feedback(Feedback::undoStarted(recordID));
    CleanHistory::undoClean(recordID).then(qApp, ifAlive(this, [this, recordID](const Toast &message) {
                                               emit feedback(Feedback::undoEnded(recordID, message));
                                           }));
}

void JunkModel::recordRestored(const QUuid &recordID)
{
    // Undos of older runs arrive here too and must leave the latest result alone. An empty
    // m_lastRecordID is unequal to any id, so it also stops here.
    if (m_lastRecordID != recordID)
        return;
    setLastRecordID(std::nullopt);
    setLastTrashed(0);
    setLastCleanupResult(std::nullopt);
    // An undone run freed nothing: no page may still say it did.
    setLastFreed(std::nullopt);
}

void JunkModel::restoreFinished(const QUuid &recordID, bool complete)
{
    if (complete)
        recordRestored(recordID);
    // Runs after a partial restore as well, since whatever came back changes the list. The freed
    // amount is not kept, because part of it is in use again.
    scanAfterTrashChange(false);
}

void JunkModel::purgeFinished(const QUuid &recordID, bool complete)
{
    if (complete)
        recordPurged(recordID);
    scanAfterTrashChange(true);
}

void JunkModel::scanAfterTrashChange(bool keepFreed)
{
    if (!m_scannedOnce)
        return;
    if (m_scanning || m_cleaning) {
        // A running scan may have listed the Trash before the items left it:
        // it is dropped, and the next scan to end starts a fresh one.
        if (!m_activeScan.isNull())
            cancelScan();
        // While quickClean scans or a clean-up runs, m_activeScan is null, so nothing is cancelled
        // and just this flag is left. The next scan begun by startScanFuture picks it up when it
        // ends.
        m_rescanPending = true;
        return;
    }
    // startScanFuture clears m_lastFreed straight away, so the amount has to be read before the
    // call and put back after the scan.
    const std::optional<qint64> freed = m_lastFreed;
    QFuture<void> scan = startScanFuture();
    if (keepFreed)
        scan.then(qApp, ifAlive(this, [this, freed] { setLastFreed(freed); }));
}

void JunkModel::clearLastResult()
{
    setLastCleanupResult(std::nullopt);
    setLastFreed(std::nullopt);
}

void JunkModel::recordPurged(const QUuid &recordID)
{
    // Unlike recordRestored, this keeps the freed amount and the clean-up result: emptying the
    // Trash does not bring the files back, it only ends the chance to undo.
    if (m_lastRecordID != recordID)
        return;
    setLastRecordID(std::nullopt);
    setLastTrashed(0);
}

QList<JunkCategory> JunkModel::runScan(const std::function<void(int, int, const QString &)> &progress)
{
    // The table is built once: it looks for the AI and Chinese app caches on disk.
    const QList<JunkScanner::Spec> specs = JunkScanner::baseSpecs();
    const int total = int(specs.size()) + 2;
    JunkScanner::Counter counter;
    // The deep analysis runs beside the base categories and the leftovers.
    QFuture<QList<JunkCategory>> deep =
        QtConcurrent::run(Task::inherit([&] { return JunkScanner::deepAnalysis(progress, counter, total); }));
    QList<JunkCategory> categories;
    for (auto &pair : JunkScanner::scan(specs, progress, counter, total))
        categories << pair.second;
    // Waits for the deep analysis. Its lambda borrows `progress`, `counter` and `total` from this
    // frame, so the function must not return before that task has ended.
    categories << deep.result();
    categories = JunkScanner::assemble(categories);
    // Keeps the scan's own choice beside the tick, which the user may change later. It is taken
    // after assemble so that it reflects the final selection.
    for (JunkCategory &category : categories)
        for (FileItem &item : category.items)
            item.suggested = item.selected;
    return categories;
}

QFuture<QList<JunkCategory>> JunkModel::scanCategories()
{
    // A scan function set in m_categoryScan replaces the real one, here as in startScanFuture.
    // This path reports no progress.
    if (m_categoryScan)
        return QtConcurrent::run(m_categoryScan);
    return QtConcurrent::run([] { return runScan([](int, int, const QString &) {}); });
}

QFuture<void> JunkModel::startScanFuture()
{
    // The returned future is already finished, so callers can chain on it without a check; their
    // continuation then runs although no new scan took place.
    if (m_scanning || m_cleaning)
        return QtFuture::makeReadyFuture();
    // Has to come before the generation is copied, because cancelScan creates the new one. An id
    // read earlier would already be stale, and the result of this scan would be thrown away.
    cancelScan();
    const QUuid generation = m_scanGeneration;
    setLastFreed(std::nullopt);
    // Written directly rather than through the setters, so label and progress change together with
    // one signal.
    m_progress = 0;
    m_progressLabel.clear();
    emit progressChanged();
    setScanning(true);
    m_activeScan = generation;

    const Task::Token token;
    QPointer<JunkModel> self(this);
    // Called on worker threads, so it only posts to the application's thread. The pointer is
    // tested there, since the model may be gone by the time the call is delivered, and the
    // generation lets reportProgress drop reports of an abandoned scan.
    auto report = [self, generation](int done, int total, const QString &label) {
        QMetaObject::invokeMethod(
            qApp,
            [self, done, total, label, generation] {
                if (self)
                    self->reportProgress(done, total, label, generation);
            },
            Qt::QueuedConnection);
    };
    const CategoryScan fixed = m_categoryScan;
    QFuture<QList<JunkCategory>> future =
        QtConcurrent::run(Task::inherit(token, [report, fixed] { return fixed ? fixed() : runScan(report); }));
    return future.then(qApp, ifAlive(this, [this, generation, token](const QList<JunkCategory> &result) {
                           // A scan overtaken by cancelScan carries an older generation than the
                           // model, so its list never replaces the shown one.
                           if (!token.isCancelled() && m_scanGeneration == generation) {
                               setCategories(result);
                               setScanning(false);
                               setScannedOnce(true);
                               CleaningSettings::lastJunkScan.set(Clock::shared().now());
                               // Reads its items from m_categories, so the new result must already
                               // be in place.
                               startHogScan();
                               emit scanPublished();
                           }
                           // A scan made stale by cancelScan still ends the visible scanning
                           // state it started; otherwise the page would wait forever.
                           if (m_scanGeneration == generation || m_activeScan == generation) {
                               m_activeScan = QUuid();
                               setScanning(false);
                           }
                           // Handlers of the signals above may have begun another scan; the flag
                           // then waits for that one. It is cleared before the start, so the fresh
                           // scan does not trigger yet another when it ends.
                           if (m_rescanPending && !m_scanning) {
                               m_rescanPending = false;
                               startScanFuture();
                           }
                       }));
}

void JunkModel::cancelScan()
{
    // Only the folder measurement is told to stop. A running category scan works on to its end and
    // is merely disowned by the new generation; m_scanning stays set until it reports back, so
    // startScanFuture starts nothing in the meantime.
    if (m_hogTask)
        m_hogTask->cancel();
    m_hogTask.reset();
    m_scanGeneration = QUuid::createUuid();
    if (m_hogsScanning) {
        m_hogsScanning = false;
        emit hogsChanged();
    }
}

void JunkModel::reportProgress(int done, int total, const QString &label, const QUuid &generation)
{
    // Queued reports can arrive after their scan was dropped or has ended, and must not move the
    // bar of a later one. The test of `total` also guards the division: 3 of 12 gives 0.25.
    if (generation != m_scanGeneration || !m_scanning || total <= 0)
        return;
    m_progress = double(done) / double(total);
    m_progressLabel = label;
    emit progressChanged();
}

// Removes the given plan, or one made from the current selection. An empty optional in the future
// means that no clean-up ran: the model was busy, the plan had no batches or it had been used
// before. The flags are set before the removal starts, so a second call in the meantime is turned
// away.
QFuture<std::optional<RemoveResult>> JunkModel::runCleanup(std::optional<JunkDeletionPlan> plan, bool rescan,
                                                           bool retryAsAdministrator)
{
    const auto notStarted = [] { return QtFuture::makeReadyFuture(std::optional<RemoveResult>()); };
    if (m_cleaning || m_scanning)
        return notStarted();
    if (!plan)
        plan = JunkDeletionPlan::fromCategories(m_categories, DeleteMode::current());
    if (plan->batches.isEmpty() || m_consumedPlans.contains(plan->id))
        return notStarted();
    // A plan can be run once. Since narrowed plans keep the id, a narrowed form of a plan that has
    // already run is refused as well, so a repeated confirmation removes nothing twice.
    m_consumedPlans.insert(plan->id);

    setCleaning(true);
    setCleanupFailures({});
    setProgress(0);

    QPointer<JunkModel> self(this);
    auto progress = [self](const QString &label, double done) {
        if (!self)
            return;
        self->setProgressLabel(label);
        self->setProgress(done);
    };
    // finishCleanup returns a future of its own, and unwrap joins the two, so the caller is
    // answered only after a follow-up scan, if there is one.
    return JunkCleanupRun::start(*plan, retryAsAdministrator, this, progress)
        .then(qApp, ifAlive(this, [this, rescan](const RemoveResult &result) { return finishCleanup(result, rescan); }))
        .unwrap();
}

QFuture<std::optional<RemoveResult>> JunkModel::finishCleanup(RemoveResult result, bool rescan)
{
    result.recordID = CleanRecord::record(result, Lang::pick("清理系统垃圾", "Clean system junk"));
    // Only what went to the Trash can be put back. A run that deleted everything for good
    // therefore leaves no record for Restore to offer.
    if (!result.trashed.isEmpty()) {
        setLastRecordID(result.recordID);
        setLastTrashed(result.trashedBytes);
    } else {
        setLastRecordID(std::nullopt);
        setLastTrashed(0);
    }

    const QSet<QString> removed(result.removed.cbegin(), result.removed.cend());
    QHash<QString, QString> failedReasons;
    QList<CleanupFailure> failures;
    for (const auto &[path, reason] : result.failed) {
        failedReasons.insert(path, reason);
        CleanupFailure failure;
        failure.url = path;
        failure.reason = reason;
        failures << failure;
    }
    // A folder that went in part shows what is left in it.
    QHash<QString, qint64> left;
    for (const auto &[path, bytes] : result.partlyRemoved)
        left.insert(path, bytes);
    // Edited as a copy and published once, so the page sees one change, from the list before the
    // clean-up to the list after it.
    QList<JunkCategory> categories = m_categories;
    for (JunkCategory &category : categories) {
        QList<FileItem> kept;
        for (FileItem item : category.items) {
            if (removed.contains(item.url))
                continue;
            const auto reason = failedReasons.constFind(item.url);
            if (reason != failedReasons.constEnd())
                item.note = reason.value();
            // A folder of 500 bytes with 120 left in it is now shown with 120; an item without an
            // entry in `left` keeps its size.
            item.size = left.value(item.url, item.size);
            kept << item;
        }
        category.items = kept;
    }
    setCategories(categories);
    // Set without its setter because setCleanupFailures emits the signal the two share. The page
    // is told once, when both are up to date.
    m_lastCleanupResult = result;
    setCleanupFailures(failures);
    setLastFreed(result.freed);
    // Must come before the scan below, since startScanFuture does nothing while m_cleaning is set.
    setCleaning(false);

    // The junk clean-up shows its outcome through the clean-up feedback, the
    // notch and the page, not as a toast.
    emit feedback(Feedback::cleanup(result, std::nullopt, false));

    // A new scan would replace the list and with it the failure notes just put on the items, so
    // after any failure the edited list stays.
    if (!rescan || !result.failed.isEmpty())
        return QtFuture::makeReadyFuture(std::optional<RemoveResult>(result));
    const std::optional<qint64> freed = m_lastFreed;
    return startScanFuture().then(qApp, ifAlive(this, [this, freed, result] {
                                      setLastFreed(freed);
                                      return std::optional<RemoveResult>(result);
                                  }));
}

// Scans, narrows the selection to a few cache categories and moves it to the Trash without asking.
// m_quickCleaning spans the whole chain, while m_scanning and m_cleaning follow the individual
// steps.
QFuture<void> JunkModel::quickClean()
{
    if (m_quickCleaning || m_scanning || m_cleaning)
        return QtFuture::makeReadyFuture();
    setQuickCleaning(true);
    // Drops a folder measurement that is still running for the old list. The scanning flag is then
    // set by hand, as this scan does not go through startScanFuture, and it keeps other scans and
    // clean-ups out.
    cancelScan();
    setScanning(true);
    setProgress(0);
    setProgressLabel(Lang::pick(QStringLiteral("正在扫描可恢复清理的缓存…"),
                                QStringLiteral("Scanning caches for recoverable cleanup…")));

    return scanCategories()
        .then(qApp, ifAlive(this,
                            [this](QList<JunkCategory> scanned) {
                                // Only the safe cache categories keep the selection the scan
                                // gave them; nothing is ever deleted for good here.
                                static const QStringList safe = {QStringLiteral("userCache"), QStringLiteral("browser"),
                                                                 QStringLiteral("aiCache")};
                                for (JunkCategory &category : scanned)
                                    if (!safe.contains(category.id) || category.alwaysPermanent)
                                        JunkSelection::setCategory(category, false);
                                setCategories(scanned);
                                // runCleanup refuses to start while m_scanning is set, so the flag
                                // has to be cleared first.
                                setScanning(false);
                                setScannedOnce(true);
                                // The page names the time of the list it shows.
                                CleaningSettings::lastJunkScan.set(Clock::shared().now());

                                // Categories that need a review stay on the page but out of this
                                // plan. The mode is fixed to the Trash, whatever
                                // DeleteMode::current() returns.
                                QList<JunkCategory> eligible;
                                for (const JunkCategory &category : std::as_const(m_categories))
                                    if (!JunkSelection::needsReview(category))
                                        eligible << category;
                                // Then the page scans again, as after any clean-up: what went
                                // to the Trash is listed in it and counted on Home.
                                return runCleanup(JunkDeletionPlan::fromCategories(eligible, DeleteMode::trash), true,
                                                  false);
                            }))
        .unwrap()
        .then(qApp, ifAlive(this, [this](const std::optional<RemoveResult> &result) {
                  // Reached whether or not runCleanup did anything, and after any follow-up scan,
                  // so both flags end here on either path.
                  setScanning(false);
                  setQuickCleaning(false);
                  // Nothing was safe to clean, so no clean-up ran: the request
                  // is answered all the same ("Nothing cleaned"), also where
                  // the page is not shown (a key, the palette, the notch).
                  if (!result)
                      emit feedback(Feedback::cleanup(RemoveResult(), std::nullopt, true));
              }));
}

void JunkModel::setCategorySelected(int index, bool on)
{
    // The index is checked before the list is accessed, and the signal goes out only if
    // JunkSelection reports a real change.
    if (index >= 0 && index < m_categories.size() && JunkSelection::setCategory(m_categories[index], on))
        emit selectionChanged(index);
}

void JunkModel::toggleCategory(int index)
{
    if (index >= 0 && index < m_categories.size() && JunkSelection::toggleCategory(m_categories[index]))
        emit selectionChanged(index);
}

void JunkModel::setItemSelected(int category, int item, bool on)
{
    if (category >= 0 && category < m_categories.size() && JunkSelection::setItem(m_categories[category], item, on))
        emit selectionChanged(category);
}

void JunkModel::selectSuggested()
{
    // The call stands to the left of `||` so that it runs for each category; the other way round,
    // the first change would skip the rest. The index -1 in the signal stands for the list as a
    // whole instead of one category.
    bool changed = false;
    for (JunkCategory &category : m_categories)
        changed = JunkSelection::selectSuggested(category) || changed;
    if (changed)
        emit selectionChanged(-1);
}

void JunkModel::clearSelection()
{
    bool changed = false;
    for (JunkCategory &category : m_categories)
        changed = JunkSelection::clear(category) || changed;
    if (changed)
        emit selectionChanged(-1);
}

void JunkModel::releaseHeldItems()
{
    const auto running = [](const QString &bundleID) { return RunningAppsMonitor::shared().isRunning(bundleID); };
    bool changed = false;
    for (JunkCategory &category : m_categories)
        changed = JunkSelection::releaseHeld(category, running) || changed;
    if (changed)
        emit selectionChanged(-1);
}

void JunkModel::forgetRemoved(const QStringList &removed)
{
    if (removed.isEmpty() || m_categories.isEmpty())
        return;
    const QSet<QString> paths(removed.cbegin(), removed.cend());
    QList<JunkCategory> categories = m_categories;
    qsizetype dropped = 0;
    // Items inside a removed folder go too, not just those whose own path was reported. The count
    // decides below whether to publish, so a removal elsewhere does not rebuild the page.
    for (JunkCategory &category : categories)
        dropped += category.items.removeIf([&paths](const FileItem &item) { return FS::isAtOrUnder(item.url, paths); });
    if (dropped > 0)
        setCategories(categories);
}

bool JunkModel::hasUnselectedSuggestions() const
{
    return JunkSelection::hasUnselectedSuggestions(m_categories);
}

void JunkModel::toggleExpanded(int index)
{
    if (index < 0 || index >= m_categories.size())
        return;
    m_categories[index].expanded = !m_categories[index].expanded;
    emit expandedChanged(index);
}

bool JunkModel::planNeedsReview() const
{
    // Built just to be questioned and never run, so its id is not used up. A review is needed if
    // something would be deleted for good, or if a category that calls for review has a selected
    // item.
    const JunkDeletionPlan plan = JunkDeletionPlan::fromCategories(m_categories, DeleteMode::current());
    if (!plan.permanentItems().isEmpty())
        return true;
    for (const JunkCategory &category : m_categories) {
        if (!JunkSelection::needsReview(category))
            continue;
        for (const FileItem &item : category.items)
            if (item.selected)
                return true;
    }
    return false;
}

qint64 JunkModel::totalFoundBytes() const
{
    // Counts each listed item, selected or not, so ticking does not change the total.
    qint64 total = 0;
    for (const JunkCategory &category : m_categories)
        total += totalBytes(category);
    return total;
}

qint64 totalBytes(const JunkCategory &category)
{
    qint64 total = 0;
    for (const FileItem &item : category.items)
        total += item.size;
    return total;
}

namespace {

// The folders directly inside `folder`, by name. The folder is opened as every
// scan opens one: a link at its place (or above it in the home) lists nothing,
// so what lies behind it is never measured as the home's own.
QStringList childFolders(const QString &folder, bool dotOnly = false, const QString &skip = QString())
{
    QStringList out;
    std::optional<QStringList> names = FS::scanFolderNames(platform::openablePath(folder), true);
    if (!names)
        return out;
    // A fixed order here gives hogs of equal size a fixed order too, because measureHogs sorts
    // stably.
    names->sort();
    for (const QString &name : std::as_const(*names)) {
        if (dotOnly && !name.startsWith(QLatin1Char('.')))
            continue;
        if (!skip.isEmpty() && name == skip)
            continue;
        out << folder + QLatin1Char('/') + name;
    }
    return out;
}

// `folders` without `excluded`: a folder that holds it is replaced by its
// own folders, so nothing measured includes it.
QStringList withoutFolder(const QStringList &folders, const QString &excluded)
{
    QStringList out;
    for (const QString &folder : folders) {
        if (folder == excluded)
            continue;
        // The slash keeps "/h/.loc" from passing as a parent of "/h/.local/share/Trash".
        // "/h/.local" does match and is split into its folders, then "share" is split in turn and
        // only "Trash" is left out, while "/h/.cache" stays whole. Each step goes one level
        // deeper, so the recursion ends.
        if (excluded.startsWith(folder + QLatin1Char('/')))
            out << withoutFolder(childFolders(folder), excluded);
        else
            out << folder;
    }
    return out;
}

} // namespace

// Runs on a worker, so it takes the junk items as an argument and touches no member. It gathers
// candidate folders, removes protected ones, measures the rest and notes how much of each the junk
// list already covers.
QList<SpaceHog> JunkModel::measureHogs(const QList<FileItem> &junkItems)
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    QStringList candidates = childFolders(FS::userLibrary(QStringLiteral("Application Support")));
    // macOS guards the containers of other applications, so they are candidates only with full
    // disk access.
    if (FS::hasFullDiskAccess()) {
        candidates << childFolders(FS::userLibrary(QStringLiteral("Containers")));
        candidates << childFolders(FS::userLibrary(QStringLiteral("Group Containers")));
    }
    candidates << childFolders(FS::home(), true, QStringLiteral(".Trash"));
    for (const char *name : {"Developer", "Messages", "Mail"})
        candidates << childFolders(FS::userLibrary(QString::fromLatin1(name)));
    // The Trash is never a hog of the home; a Linux home's lies inside
    // ~/.local/share, which is then measured by its parts.
    if (places.isXdg())
        candidates = withoutFolder(candidates, places.trashRoot());

    const QStringList exclusions = DeletionEngine::userExclusions();
    // Protected folders are removed before the measuring, so no time is spent on folders that
    // would not be offered.
    QStringList kept;
    for (const QString &path : candidates)
        if (!DeletionEngine::isProtected(path, exclusions))
            kept << path;

    const QHash<QString, FS::Measurement> sizes = FS::measureAll(kept, 8);

    QStringList junkUrls;
    junkUrls.reserve(junkItems.size());
    for (const FileItem &item : junkItems)
        junkUrls << item.url;
    // Both sides are compared by canonical key. The result is used by position: keys.at(i) belongs
    // to junkItems.at(i), so neither list may be reordered or filtered in between.
    const QStringList keys = JunkScanner::canonicalKeys(junkUrls);
    QList<std::pair<QString, qint64>> junkKeys;
    junkKeys.reserve(junkItems.size());
    for (qsizetype i = 0; i < junkItems.size(); ++i)
        junkKeys.append({keys.at(i), junkItems.at(i).size});

    QList<SpaceHog> hogs;
    for (const QString &path : kept) {
        const auto it = sizes.constFind(path);
        if (it == sizes.constEnd() || !isHog(it->bytes))
            continue;
        const QString key = JunkScanner::canonicalKey(path);
        // The slash limits the match to what lies inside the folder: "Foo" takes in "Foo/Cache"
        // but not "Foobar".
        const QString prefix = key + QLatin1Char('/');
        qint64 listed = 0;
        for (const auto &[junkKey, size] : junkKeys)
            if (junkKey == key || junkKey.startsWith(prefix))
                listed += size;
        SpaceHog hog;
        hog.url = path;
        hog.size = it->bytes;
        const auto [owner, installed] = SpaceHog::ownerLabel(path);
        hog.owner = owner;
        hog.installed = installed;
        // Listed items may overlap, as when a folder and something inside it are both in the list,
        // and would then be counted twice. The cap keeps the listed part from exceeding the whole:
        // 7 listed in a folder of 5 becomes 5.
        hog.listed = std::min(listed, it->bytes);
        hogs << hog;
    }
    std::stable_sort(hogs.begin(), hogs.end(), [](const SpaceHog &a, const SpaceHog &b) { return a.size > b.size; });
    return hogs;
}

void JunkModel::startHogScan()
{
    // Copied here on the application's thread, because m_categories may change while the worker
    // measures.
    QList<FileItem> items;
    for (const JunkCategory &category : m_categories)
        items << category.items;
    m_hogsScanning = true;
    emit hogsChanged();
    const Task::Token token;
    // Stored so that cancelScan and the destructor can stop the measurement; the continuation
    // keeps its own copy to see whether they did.
    m_hogTask = token;
    const QUuid generation = m_scanGeneration;
    QtConcurrent::run(Task::inherit(token, [items] {
        return measureHogs(items);
    })).then(qApp, ifAlive(this, [this, token, generation](const QList<SpaceHog> &hogs) {
                 // Leaves every member alone if the measurement is stale: cancelScan has already
                 // reset the flag, and m_hogTask may by now belong to a newer measurement that
                 // must stay cancellable.
                 if (token.isCancelled() || generation != m_scanGeneration)
                     return;
                 m_hogs = hogs;
                 m_hogsScanning = false;
                 m_hogTask.reset();
                 emit hogsChanged();
             }));
}

#include "moc_JunkModel.cpp"
