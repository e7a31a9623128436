/*
 * Links free-up plans to the junk model, the clean-up history and the system status. junkPlan()
 * scans first if it has to, then fixes the selection in an AppJunkPlan; run() later hands the part
 * the user kept back to the junk model. The Trash questions go to the history and hold no state
 * here.
 */
#include "app/AppFreeUpHost.h"

#include "cleaning/AutoClean.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkDeletionPlan.h"
#include "cleaning/JunkModel.h"
#include "foundation/CleanHistory.h"
#include "monitor/SystemStatus.h"

#include <QPointer>

namespace {

// The junk step's plan: the junk model's selection to the Trash, run through
// the junk page's own clean-up.
class AppJunkPlan : public FreeUpHost::JunkPlan
{
public:
    AppJunkPlan(JunkDeletionPlan plan, JunkModel *junk)
        : m_plan(std::move(plan))
        , m_junk(junk)
    {
    }

    // The same path can occur in several batches; the first one is kept and the order stays, so a,
    // b, a gives a, b.
    QList<FileItem> items() const override
    {
        QList<FileItem> unique;
        QSet<QString> seen;
        for (const FileItem &item : m_plan.allItems())
            if (!seen.contains(item.url)) {
                seen.insert(item.url);
                unique << item;
            }
        return unique;
    }
    qint64 totalBytes() const override { return m_plan.totalBytes(); }
    QFuture<std::optional<RemoveResult>> run(const QSet<QString> &urls) override
    {
        // The model may be gone by the time the plan runs; the answer is then a finished future
        // without a result.
        if (!m_junk)
            return QtFuture::makeReadyFuture(std::optional<RemoveResult>());
        return m_junk->runCleanup(m_plan.keeping(urls), true, true);
    }

private:
    JunkDeletionPlan m_plan;
    // Becomes null when the model is destroyed, since a plan can outlive it.
    QPointer<JunkModel> m_junk;
};

} // namespace

AppFreeUpHost::AppFreeUpHost(JunkModel &junk, SystemStatus &status)
    : m_junk(&junk)
    , m_status(status)
{
}

AppFreeUpHost &AppFreeUpHost::shared()
{
    // The junk model must exist at the first call: its pointer is dereferenced here, and the host
    // keeps that model from then on.
    static AppFreeUpHost host(*CleaningPages::shared().junk(), SystemStatus::shared());
    return host;
}

QFuture<std::shared_ptr<FreeUpHost::JunkPlan>> AppFreeUpHost::junkPlan()
{
    JunkModel *junk = m_junk;
    // A Mac never scanned gets a full scan first; a scan under way is not
    // waited for: its categories are taken as they stand.
    QFuture<void> ready =
        !junk->scannedOnce() && !junk->scanning() ? junk->startScanFuture() : QtFuture::makeReadyFuture();
    // The scan can take long enough for the model to disappear, so the continuation checks it
    // again before use.
    QPointer<JunkModel> model(junk);
    return ready.then(junk, [model]() -> std::shared_ptr<FreeUpHost::JunkPlan> {
        if (!model)
            return nullptr;
        // The categories a scheduled clean-up takes, all to the Trash.
        JunkDeletionPlan plan = AutoClean::plan(model->categories()).withoutBlocked();
        // Dropping the blocked items can leave nothing; a null plan then means there is no junk
        // step.
        if (plan.batches.isEmpty())
            return nullptr;
        return std::make_shared<AppJunkPlan>(std::move(plan), model.data());
    });
}

QSet<QUuid> AppFreeUpHost::recordIDsInTrash() const
{
    return CleanHistory::recordIDsInTrash();
}

qint64 AppFreeUpHost::pendingTrashBytes() const
{
    return CleanHistory::pendingTrashBytes();
}

QFuture<qint64> AppFreeUpHost::purgeTrashed(const QUuid &recordID)
{
    return CleanHistory::purgeTrashed(recordID);
}

QList<UndoPair> AppFreeUpHost::trashedPairs(const QList<QUuid> &recordIDs) const
{
    QList<UndoPair> pairs;
    // Pairs follow the order of the history, not that of the given ids. A record without undo data
    // adds nothing, and an unknown id is ignored.
    for (const CleanRecord &record : CleanHistory::load())
        if (recordIDs.contains(record.id))
            pairs << record.undo.value_or(QList<UndoPair>());
    return pairs;
}

void AppFreeUpHost::refreshStatus()
{
    m_status.refresh();
}
