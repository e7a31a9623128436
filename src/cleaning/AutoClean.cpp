/*
 * Runs the scheduled clean-up: it scans, keeps the chosen categories, plans them for the Trash,
 * deletes batch by batch and reports the outcome. tick() decides whether a run is due and run()
 * does the work, so a direct call of run() passes over the switch, safe mode and the due date. The
 * steps are chained as futures that continue in the application object's thread, guarded by
 * ifAlive(). The batch results are added to one total, which yields at most one clean record and
 * one notification.
 */
#include "cleaning/AutoClean.h"

#include "cleaning/CleaningSettings.h"
#include "cleaning/JunkModel.h"
#include "foundation/CleanRecord.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/DeletionEngine.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/Notifier.h"

#include <QPromise>
#include <QSet>
#include <memory>

namespace {

// recordID is not carried over; run() sets it once, from the finished total.
void addUp(RemoveResult &total, const RemoveResult &part)
{
    total.removed += part.removed;
    total.failed += part.failed;
    total.trashed += part.trashed;
    total.skipped += part.skipped;
    total.missing += part.missing;
    total.freed += part.freed;
    total.trashedBytes += part.trashedBytes;
}

// Runs the batches one after another, each in its own turn of the engine,
// adding every result to the total.
class BatchRunner : public std::enable_shared_from_this<BatchRunner>
{
public:
    BatchRunner(QList<JunkDeletionPlan::Batch> batches, QObject *context)
        : m_batches(std::move(batches))
        , m_context(context)
    {
        // The future counts as running from here until next() finishes the promise.
        m_promise.start();
    }
    QFuture<RemoveResult> future() { return m_promise.future(); }

    // Starts one batch and is called again when its result arrives, so two batches never overlap.
    // Three batches mean four calls, the last of which finds the index past the end and publishes
    // the total. With no batches the first call publishes an empty total at once.
    void next()
    {
        if (m_index >= m_batches.size() || !m_context) {
            m_promise.addResult(m_total);
            m_promise.finish();
            return;
        }
        const JunkDeletionPlan::Batch &batch = m_batches.at(m_index++);
        DeletionEngine::RunRequest request;
        request.items = batch.items;
        request.mode = batch.mode;
        // No title: the run writes one record of its own at the end.
        DeletionEngine::run(std::move(request))
            .result()
            .then(qApp, ifAlive(m_context.data(), [self = shared_from_this()](const RemoveResult &result) {
                      // The captured pointer keeps the runner alive between batches, since run()
                      // drops its own pointer right after the start. The runner must therefore be
                      // owned by a shared_ptr before next() is called.
                      addUp(self->m_total, result);
                      self->next();
                  }));
    }

private:
    QList<JunkDeletionPlan::Batch> m_batches;
    QPointer<QObject> m_context;
    QPromise<RemoveResult> m_promise;
    RemoveResult m_total;
    qsizetype m_index = 0;
};

} // namespace

AutoClean::AutoClean(JunkModel &junk, Notifier &notifier, QObject *parent)
    : QObject(parent)
    , m_junk(&junk)
    , m_notifier(notifier)
{
}

std::optional<QDateTime> AutoClean::nextDue()
{
    if (!CleaningSettings::autoCleanEnabled.get())
        return std::nullopt;
    // Without an earlier run, the count starts 2000 years before 1970, so the first run is due at
    // once.
    const QDateTime last = lastRun().value_or(QDateTime::fromSecsSinceEpoch(0, Qt::UTC).addYears(-2000));
    return last.addSecs(qint64(CleaningSettings::autoCleanDays.get()) * 86400);
}

std::optional<QDateTime> AutoClean::lastRun()
{
    return CleaningSettings::lastAutoClean.stored();
}

void AutoClean::setLastRun(const QDateTime &when)
{
    CleaningSettings::lastAutoClean.set(when);
}

// Leaves out categories marked alwaysPermanent or review even when the settings name them, so a
// run without anyone present handles neither kind.
JunkDeletionPlan AutoClean::plan(const QList<JunkCategory> &categories)
{
    QList<JunkCategory> routine;
    for (const JunkCategory &category : categories)
        if (!category.alwaysPermanent && !category.review)
            routine << category;
    return JunkDeletionPlan::fromCategories(routine, DeleteMode::trash);
}

namespace {

// The failures of a run that are not skips (in use, changed): what went wrong.
QList<RemoveResult::PathReason> realFailures(const RemoveResult &total)
{
    // A path can stand in both lists; matching by path keeps a skipped item from being told a
    // second time as a failure.
    QSet<QString> skipped;
    for (const RemoveResult::PathReason &skip : total.skipped)
        skipped.insert(skip.first);
    QList<RemoveResult::PathReason> failures;
    for (const RemoveResult::PathReason &failure : total.failed) {
        if (!skipped.contains(failure.first))
            failures.append(failure);
    }
    return failures;
}

// "2 items couldn't be cleaned: <the first reason>."
QString failureSentence(const QList<RemoveResult::PathReason> &failures)
{
    // Reads first(), so the list must not be empty; both callers check that. Three failures give
    // the count 3 but only the first one's reason.
    return Lang::counted(failures.size(), "%1 项没能清理：",
                         "%1 item couldn't be cleaned: ", "%1 items couldn't be cleaned: ")
           + failures.first().second + Lang::pick(QStringLiteral("。"), QStringLiteral("."));
}

} // namespace

QString AutoClean::notificationBody(const RemoveResult &total)
{
    const QString size = formatBytes(total.freed);
    // Missing items are taken out of the count: 5 removed paths with 2 of them missing are told as
    // 3 items.
    const qsizetype count = total.removed.size() - total.missing.size();
    // A single trashed byte selects the Trash wording, because that space is not free until the
    // Trash is emptied.
    QString body =
        total.trashedBytes >= 1
            ? Lang::pick("已把 %1（%2 项）移到废纸篓，现在还没腾出空间，清空废纸篓后才会释放。",
                         count == 1 ? "Moved %1 (%2 item) to Trash. Space comes back once it's emptied."
                                    : "Moved %1 (%2 items) to Trash. Space comes back once it's emptied.")
                  .arg(size)
                  .arg(count)
            : Lang::pick("已释放 %1，共 %2 项。", count == 1 ? "Freed %1 from %2 item." : "Freed %1 from %2 items.")
                  .arg(size)
                  .arg(count);
    if (!total.skipped.isEmpty())
        body += Lang::pick(QStringLiteral("跳过 %1 项（正在使用或有变化）。"),
                           QStringLiteral(" Skipped %1 (in use or changed)."))
                    .arg(total.skipped.size());
    // The English sentence needs a space before it, the Chinese one does not.
    if (const QList<RemoveResult::PathReason> failures = realFailures(total); !failures.isEmpty())
        body += Lang::pick(QString(), QStringLiteral(" ")) + failureSentence(failures);
    return body;
}

QFuture<void> AutoClean::tick()
{
    if (!CleaningSettings::autoCleanEnabled.get() || CoreSettings::safeMode.get())
        return QtFuture::makeReadyFuture();
    const std::optional<QDateTime> due = nextDue();
    // A due date of exactly now already counts as due.
    if (!due || *due > Clock::shared().now())
        return QtFuture::makeReadyFuture();
    return run().then([](const RemoveResult &) {});
}

QFuture<RemoveResult> AutoClean::run()
{
    // With the model gone the result is empty and the last-run date stays as it was.
    if (!m_junk)
        return QtFuture::makeReadyFuture(RemoveResult());
    const QStringList ids = CleaningSettings::autoCleanCategories.get();
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QPointer<AutoClean> self(this);
    return m_junk->scanCategories()
        .then(qApp, ifAlive(this,
                            [self, wanted](const QList<JunkCategory> &scanned) {
                                QList<JunkCategory> kept;
                                for (const JunkCategory &category : scanned)
                                    if (wanted.contains(category.id))
                                        kept << category;
                                auto runner = std::make_shared<BatchRunner>(plan(kept).batches, self.data());
                                QFuture<RemoveResult> future = runner->future();
                                runner->next();
                                // This is a future inside a future; unwrap() makes the next step
                                // wait for the batches themselves, not just for their start.
                                return future;
                            }))
        .unwrap()
        .then(qApp, ifAlive(this, [self](RemoveResult total) {
                  // The total names its record, as every clean-up's result does:
                  // its message then says the items went to the Trash and offers
                  // their undo.
                  if (!total.removed.isEmpty())
                      total.recordID = CleanRecord::record(total, Lang::pick("定时自动清理", "Scheduled clean-up"));
                  // Set even when nothing was removed or everything failed, so the next attempt
                  // waits the full interval instead of following at the next tick.
                  setLastRun(Clock::shared().now());
                  if (self) {
                      const QList<RemoveResult::PathReason> failures = realFailures(total);
                      // A run that freed nothing and had no real failures posts nothing, even if
                      // items were skipped.
                      if (total.freed >= 1)
                          self->m_notifier.post(Lang::pick("自动清理完成", "Scheduled clean-up finished"),
                                                notificationBody(total));
                      else if (!failures.isEmpty()) // never a silent failure
                          self->m_notifier.post(
                              Lang::pick("自动清理没能清理任何项目", "Scheduled clean-up couldn't clean anything"),
                              failureSentence(failures));
                      // Comes after the record and the date are stored, so a listener that asks
                      // for lastRun() already sees this run.
                      emit self->finished(total);
                  }
                  return total;
              }));
}

#include "moc_AutoClean.cpp"
