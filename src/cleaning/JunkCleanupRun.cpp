// The junk clean-up run shared by the junk page, the overview and quick clean:
// one engine run per batch, items this process cannot change set aside and
// retried together at the end, then the clean record, the page state and the
// message.
#include "cleaning/JunkModel.h"

#include "foundation/CleanRecord.h"
#include "foundation/DeletionEngine.h"
#include "foundation/Lang.h"
#include "platform/FileAccess.h"

#include <QPointer>
#include <QPromise>
#include <QSet>
#include <memory>

namespace {

void merge(RemoveResult &into, const RemoveResult &part)
{
    into.removed += part.removed;
    into.failed += part.failed;
    into.trashed += part.trashed;
    into.skipped += part.skipped;
    into.missing += part.missing;
    into.freed += part.freed;
    into.trashedBytes += part.trashedBytes;
}

// Items whose attributes can be read and that belong to someone else or are
// not writable here go to the end of the run, where they are retried together.
bool needsSettingAside(const FileItem &item)
{
    const std::optional<platform::ChangeRights> rights = platform::changeRights(item.url);
    return rights && (!rights->ownedByCurrentUser || !rights->writable);
}

} // namespace

struct JunkModel::CleanupRun
{
    JunkDeletionPlan plan;
    bool rescan = false;
    bool retryAsAdministrator = false;
    int batch = 0;
    RemoveResult result;
    QList<std::pair<FileItem, DeleteMode>> setAside;
    QList<DeleteMode> adminModes{DeleteMode::trash, DeleteMode::permanent};
    QPromise<void> done;
};

QFuture<void> JunkModel::runCleanup(std::optional<JunkDeletionPlan> plan, bool rescan, bool retryAsAdministrator)
{
    if (m_cleaning || m_scanning)
        return QtFuture::makeReadyFuture();
    if (!plan)
        plan = JunkDeletionPlan::fromCategories(m_categories, DeleteMode::current());
    if (plan->batches.isEmpty())
        return QtFuture::makeReadyFuture();
    if (m_consumedPlans.contains(plan->id))
        return QtFuture::makeReadyFuture();
    m_consumedPlans.insert(plan->id);

    setCleaning(true);
    setCleanupFailures({});
    setProgress(0);

    auto run = std::make_shared<CleanupRun>();
    run->plan = *plan;
    run->rescan = rescan;
    run->retryAsAdministrator = retryAsAdministrator;
    run->done.start();
    QFuture<void> future = run->done.future();
    runNextBatch(run);
    return future;
}

void JunkModel::runNextBatch(const std::shared_ptr<CleanupRun> &run)
{
    const qsizetype batches = run->plan.batches.size();
    if (run->batch >= batches) {
        runAdministratorPass(run);
        return;
    }
    const JunkDeletionPlan::Batch &batch = run->plan.batches.at(run->batch);
    setProgressLabel(batch.title);

    DeletionEngine::RunRequest request;
    request.mode = batch.mode;
    request.returnPermissionFailures = true;
    for (const FileItem &item : batch.items) {
        if (needsSettingAside(item))
            run->setAside.append({item, batch.mode});
        else
            request.items << item;
    }
    const DeleteMode mode = batch.mode;
    QPointer<JunkModel> self(this);
    DeletionEngine::run(request).result().then(this, [self, run, mode, batches](const RemoveResult &part) {
        if (!self)
            return;
        for (const FileItem &item : part.permissionRetry)
            run->setAside.append({item, mode});
        merge(run->result, part);
        ++run->batch;
        self->setProgress(double(run->batch) / double(std::max<qsizetype>(batches, 1)));
        self->runNextBatch(run);
    });
}

void JunkModel::runAdministratorPass(const std::shared_ptr<CleanupRun> &run)
{
    while (!run->adminModes.isEmpty()) {
        const DeleteMode mode = run->adminModes.takeFirst();
        DeletionEngine::RunRequest request;
        request.mode = mode;
        request.retryAsAdministrator = run->retryAsAdministrator;
        for (const auto &[item, itemMode] : run->setAside) {
            if (itemMode == mode)
                request.items << item;
        }
        if (request.items.isEmpty())
            continue;
        QPointer<JunkModel> self(this);
        DeletionEngine::run(request).result().then(this, [self, run](const RemoveResult &part) {
            if (!self)
                return;
            merge(run->result, part);
            self->runAdministratorPass(run);
        });
        return;
    }
    finishCleanup(run);
}

void JunkModel::finishCleanup(const std::shared_ptr<CleanupRun> &run)
{
    RemoveResult &result = run->result;
    result.recordID = CleanRecord::record(result, Lang::pick("清理系统垃圾", "Clean system junk"));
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
    QList<JunkCategory> categories = m_categories;
    for (JunkCategory &category : categories) {
        QList<FileItem> kept;
        for (FileItem item : category.items) {
            if (removed.contains(item.url))
                continue;
            const auto reason = failedReasons.constFind(item.url);
            if (reason != failedReasons.constEnd())
                item.note = reason.value();
            kept << item;
        }
        category.items = kept;
    }
    setCategories(categories);
    m_lastCleanupResult = result;
    setCleanupFailures(failures);
    setLastFreed(result.freed);
    setCleaning(false);

    // The junk clean-up shows its outcome through the clean-up feedback, the
    // notch and the page, not as a toast.
    if (m_cleanupReporter)
        m_cleanupReporter(result);

    if (run->rescan && result.failed.isEmpty()) {
        const std::optional<qint64> freed = m_lastFreed;
        QPointer<JunkModel> self(this);
        startScanFuture().then(this, [self, run, freed] {
            if (self)
                self->setLastFreed(freed);
            run->done.finish();
        });
        return;
    }
    run->done.finish();
}
