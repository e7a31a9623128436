/*
 * Stands in for the host with plain fields that a test fills before a call and reads after it.
 * junkPlan hands out the shared Junk object, so the test can still adjust or inspect the plan the
 * caller holds. Answers come as ready futures, except for a held clean-up, which the test
 * completes itself.
 */
#pragma once

#include "storage/FreeUpHost.h"

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <functional>
#include <optional>

// A host whose junk, Trash records and purges the test sets and watches.
class FakeFreeUpHost : public FreeUpHost
{
public:
    class Junk : public JunkPlan
    {
    public:
        QList<FileItem> list;
        qint64 bytes = 0;
        int runs = 0;
        QSet<QString> asked;
        // Set: the clean-up answers when the test says so.
        std::optional<QPromise<std::optional<RemoveResult>>> held;
        // What happens while the clean-up runs (another clean-up elsewhere).
        std::function<void()> meanwhile;
        QUuid recordID = QUuid::createUuid();
        bool refuse = false;

        QList<FileItem> items() const override { return list; }
        qint64 totalBytes() const override { return bytes; }
        QFuture<std::optional<RemoveResult>> run(const QSet<QString> &urls) override
        {
            // The call is recorded before meanwhile runs, so that callback already sees the new
            // count and the asked set.
            ++runs;
            asked = urls;
            if (meanwhile)
                meanwhile();
            // A held run takes precedence over refuse and builds no result; the test must supply
            // one through the promise.
            if (held) {
                held->start();
                return held->future();
            }
            // A refusal is an empty optional, unlike a run that matched nothing, which returns a
            // result with zero freed bytes.
            if (refuse)
                return QtFuture::makeReadyFuture(std::optional<RemoveResult>());
            RemoveResult result;
            // Only listed items that were also asked for count: with items of 10 and 20 bytes and
            // just the second asked, freed grows by 20. The list itself is unchanged.
            for (const FileItem &item : list)
                if (urls.contains(item.url)) {
                    result.removed << item.url;
                    result.freed += item.size;
                }
            result.recordID = recordID;
            return QtFuture::makeReadyFuture(std::optional<RemoveResult>(result));
        }
    };

    std::shared_ptr<Junk> junk;
    QSet<QUuid> inTrash;
    qint64 pending = 0;
    QHash<QUuid, qint64> purgeBytes;
    QList<QUuid> purged;
    int refreshes = 0;
    QList<UndoPair> pairs; // what the Trash step's file list shows

    QFuture<std::shared_ptr<JunkPlan>> junkPlan() override
    {
        return QtFuture::makeReadyFuture(std::shared_ptr<JunkPlan>(junk));
    }
    QSet<QUuid> recordIDsInTrash() const override { return inTrash; }
    qint64 pendingTrashBytes() const override { return pending; }
    QFuture<qint64> purgeTrashed(const QUuid &recordID) override
    {
        purged << recordID;
        // A record without an entry in purgeBytes reports 0 bytes but is still logged. inTrash and
        // pending stay as the test set them.
        return QtFuture::makeReadyFuture(purgeBytes.value(recordID));
    }
    QList<UndoPair> trashedPairs(const QList<QUuid> &) const override { return pairs; }
    void refreshStatus() override { ++refreshes; }
};
