#pragma once

#include "cleaning/JunkDeletionPlan.h"
#include "foundation/DeleteMode.h"
#include "foundation/RemoveResult.h"

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QObject;

// One run of a junk deletion plan, shared by the junk page, the overview and
// quick clean: one engine run per batch, items this process cannot change set
// aside and retried together at the end (as administrator only when allowed),
// their results merged into one. The steps follow each other on the event
// loop of `context`; the run ends early, unfinished, when `context` goes.
class JunkCleanupRun : public std::enable_shared_from_this<JunkCleanupRun>
{
public:
    // The batch being processed and the share of the plan's items done,
    // moving item by item within a batch.
    using Progress = std::function<void(const QString &label, double done)>;

    static QFuture<RemoveResult> start(const JunkDeletionPlan &plan, bool retryAsAdministrator, QObject *context,
                                       Progress progress);

private:
    JunkCleanupRun(const JunkDeletionPlan &plan, bool retryAsAdministrator, QObject *context, Progress progress);
    void runNextBatch();
    void runAdministratorPass();

    JunkDeletionPlan m_plan;
    bool m_retryAsAdministrator;
    QPointer<QObject> m_context;
    Progress m_progress;
    int m_batch = 0;
    qsizetype m_total = 0;  // items in all batches
    qsizetype m_before = 0; // items in the batches already run
    RemoveResult m_result;
    QList<std::pair<FileItem, DeleteMode>> m_setAside;
    QList<DeleteMode> m_adminModes{DeleteMode::trash, DeleteMode::permanent};
    QPromise<RemoveResult> m_done;
};
