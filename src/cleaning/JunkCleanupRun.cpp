/*
 * Carries out a deletion plan as a chain of asynchronous engine runs, one batch at a time, and
 * delivers a single merged result through a future. Items likely to fail for lack of rights, and
 * those the engine hands back for that reason, collect in m_setAside and are retried after the
 * last batch, grouped by delete mode. Each continuation holds a shared pointer to the run, which
 * is all that keeps it alive once start() has returned. When the context is gone the chain stops
 * and the future never gets a result.
 */
#include "cleaning/JunkCleanupRun.h"

#include "foundation/DeletionEngine.h"
#include "foundation/IfAlive.h"
#include "platform/files/FileAccess.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <atomic>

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
    // A folder retried at the end came with the size left in it: gone now, or
    // what is left now, wins over what was left before.
    into.partlyRemoved.removeIf([&part](const RemoveResult::PathBytes &left) {
        return part.removed.contains(left.first)
               || std::any_of(part.partlyRemoved.cbegin(), part.partlyRemoved.cend(),
                              [&left](const RemoveResult::PathBytes &now) { return now.first == left.first; });
    });
    // Must follow the removal above: entries added earlier would match themselves there and be
    // dropped. A folder first left with 500 bytes and then with 200 ends up listed once, with 200.
    into.partlyRemoved += part.partlyRemoved;
}

// Items whose attributes can be read and that belong to someone else or are
// not writable here go to the end of the run, where they are retried together.
bool needsSettingAside(const FileItem &item)
{
    // No rights at all means they could not be read; such an item stays in its batch for the
    // engine to settle.
    const std::optional<platform::ChangeRights> rights = platform::changeRights(item.url);
    return rights && (!rights->ownedByCurrentUser || !rights->writable);
}

} // namespace

JunkCleanupRun::JunkCleanupRun(const JunkDeletionPlan &plan, bool retryAsAdministrator, QObject *context,
                               Progress progress)
    : m_plan(plan)
    , m_retryAsAdministrator(retryAsAdministrator)
    , m_context(context)
    , m_progress(std::move(progress))
{
    for (const JunkDeletionPlan::Batch &batch : std::as_const(m_plan.batches))
        m_total += batch.items.size();
}

QFuture<RemoveResult> JunkCleanupRun::start(const JunkDeletionPlan &plan, bool retryAsAdministrator, QObject *context,
                                            Progress progress)
{
    // Built with new because the private constructor is out of reach for make_shared. A shared
    // pointer must own the run before the first step, which calls shared_from_this().
    std::shared_ptr<JunkCleanupRun> run(new JunkCleanupRun(plan, retryAsAdministrator, context, std::move(progress)));
    run->m_done.start();
    QFuture<RemoveResult> future = run->m_done.future();
    run->runNextBatch();
    return future;
}

void JunkCleanupRun::runNextBatch()
{
    const qsizetype batches = m_plan.batches.size();
    if (m_batch >= batches) {
        runAdministratorPass();
        return;
    }
    const JunkDeletionPlan::Batch &batch = m_plan.batches.at(m_batch);
    // At least 1, so a plan without items does not divide by zero.
    const double total = double(std::max<qsizetype>(m_total, 1));
    if (m_progress)
        m_progress(batch.title, double(m_before) / total);

    DeletionEngine::RunRequest request;
    request.mode = batch.mode;
    // Has the engine hand back items that failed for lack of rights, which the continuation below
    // adds to those set aside.
    request.returnPermissionFailures = true;
    for (const FileItem &item : batch.items) {
        if (needsSettingAside(item))
            m_setAside.append({item, batch.mode});
        else
            request.items << item;
    }
    const DeleteMode mode = batch.mode;
    const QString title = batch.title;
    const qsizetype before = m_before;
    const qsizetype size = batch.items.size();
    if (m_progress) {
        // The engine tells of each item on its worker; the share moves on the
        // context's thread, at most once per percent.
        const QPointer<QObject> context = m_context;
        const Progress report = m_progress;
        const auto shown = std::make_shared<std::atomic<int>>(-1);
        request.progress = [context, report, title, before, size, total, shown](qsizetype settled, qsizetype of) {
            // The engine's count may cover fewer items than the batch, as some were set aside, so
            // its fraction is scaled to the full batch. With 200 items in all, 50 before, a batch
            // of 100 and 30 of 60 settled, this gives (50 + 100 * 0.5) / 200 = 0.5.
            const double done =
                (double(before) + double(size) * double(settled) / double(std::max<qsizetype>(of, 1))) / total;
            // The last percent starts at -1, so 0 percent is reported too; the exchange is atomic
            // because this runs on the engine's worker.
            const int percent = int(done * 100);
            if (shown->exchange(percent) == percent)
                return;
            QMetaObject::invokeMethod(
                qApp,
                [context, report, title, done] {
                    if (context)
                        report(title, done);
                },
                Qt::QueuedConnection);
        };
    }
    auto self = shared_from_this();
    DeletionEngine::run(request).result().then(
        qApp, ifAlive(m_context, [self, mode, title, size, total](const RemoveResult &part) {
            for (const FileItem &item : part.permissionRetry)
                self->m_setAside.append({item, mode});
            merge(self->m_result, part);
            ++self->m_batch;
            self->m_before += size;
            if (self->m_progress)
                self->m_progress(title, double(self->m_before) / total);
            self->runNextBatch();
        }));
}

// Runs one delete mode per call and calls itself again from the continuation until no mode is
// left. Each mode is taken out once, so a set-aside item is retried once although the list is
// never cleared.
void JunkCleanupRun::runAdministratorPass()
{
    while (!m_adminModes.isEmpty()) {
        const DeleteMode mode = m_adminModes.takeFirst();
        DeletionEngine::RunRequest request;
        request.mode = mode;
        request.retryAsAdministrator = m_retryAsAdministrator;
        for (const auto &[item, itemMode] : std::as_const(m_setAside)) {
            if (itemMode == mode)
                request.items << item;
        }
        if (request.items.isEmpty())
            continue;
        auto self = shared_from_this();
        DeletionEngine::run(request).result().then(qApp, ifAlive(m_context, [self](const RemoveResult &part) {
                                                       merge(self->m_result, part);
                                                       self->runAdministratorPass();
                                                   }));
        return;
    }
    // The result has to be added before finish(), after which the promise takes no more.
    m_done.addResult(m_result);
    m_done.finish();
}
