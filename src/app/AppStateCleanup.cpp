// The application state's clean-up messages: reporting a removal result, and
// undo and purge of clean records.
#include "app/AppState.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "overview/CleanHistory.h"

#include <QFileInfo>
#include <QPointer>

// Sends the message to presentCleanupFeedback and returns the same one to the caller. The caller's
// title only stands in for "Cleaned", so neither a Trash message nor a total failure shows it.
AppState::Toast AppState::reportCleanup(const RemoveResult &result, const std::optional<QString> &title)
{
    const qsizetype n = result.removed.size();
    const qsizetype m = result.failed.size();

    const QString count = m > 0 ? Lang::pick(QStringLiteral("%1 项成功，%2 项失败"), QStringLiteral("%1 done, %2 failed")).arg(n).arg(m)
                                : Lang::pick(QStringLiteral("共 %1 项"), QStringLiteral("%1 items")).arg(n);
    QString failureLine;
    if (m > 0) {
        // Only the first failure is named, by file name and reason; the count already tells how
        // many there were. The Trash message leaves this line out.
        const RemoveResult::PathReason &first = result.failed.first();
        failureLine = QLatin1Char('\n') + QFileInfo(first.first).fileName() + QStringLiteral(": ") + first.second;
    }

    Toast message;
    // Needs both trashed bytes and a record. A batch that put only empty files in the Trash has 0
    // bytes and takes the other branch, with the freed size in its title.
    if (result.trashedBytes >= 1 && result.recordID) {
        // Only what really went to the Trash can be reclaimed by emptying it;
        // items of always-permanent batches are already gone for good.
        const QString bytes = formatBytes(result.trashedBytes);
        message.title = Lang::pick(QStringLiteral("已移到废纸篓 "), QStringLiteral("Moved ")) + bytes
                        + Lang::pick(QString(), QStringLiteral(" to Trash"));
        message.detail = count + Lang::pick(QStringLiteral("，清空后才会腾出空间"),
                                            QStringLiteral(" — space is reclaimed once removed from Trash"));
        message.inTrash = true;
    } else {
        // With 3 removed and 1 failed the title still says cleaned, and so it does with 0 and 0;
        // only 0 removed with at least one failure reads as incomplete.
        if (n > 0 || m == 0)
            message.title = title.value_or(Lang::pick(QStringLiteral("已清理"), QStringLiteral("Cleaned")))
                            + QLatin1Char(' ') + formatBytes(result.freed);
        else
            message.title = Lang::pick(QStringLiteral("清理未完成"), QStringLiteral("Cleanup incomplete"));
        message.detail = count + failureLine;
        message.inTrash = false;
    }
    message.symbol = m == 0 ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.circle.fill");
    // Decided apart from the branches above, so trashed items of zero size still pass their record
    // on, while a result without trashed items gives the message no record.
    if (!result.trashed.isEmpty())
        message.recordID = result.recordID;
    presentCleanupFeedback(message);
    return message;
}

QFuture<void> AppState::undoClean(const QUuid &recordID)
{
    // Both steps come before the restore starts, so the old clean-up message is not left standing
    // while its items are being put back.
    cancelCleanupRefresh();
    setCleanupFeedback(std::nullopt);
    QPointer<AppState> self(this);
    // The continuation runs in this object's thread and checks self first, because the object may
    // be gone by the time the restore ends.
    return CleanHistory::restore(recordID).then(this, [self, recordID](const CleanHistory::RestoreOutcome &outcome) {
        if (self)
            self->reportUndo(recordID, outcome);
    });
}

void AppState::reportUndo(const QUuid &recordID, const CleanHistory::RestoreOutcome &outcome)
{
    Toast message;
    message.title = Lang::pick(QStringLiteral("已撤销，恢复 %1 项"), QStringLiteral("Undone — restored %1 items"))
                        .arg(outcome.restored);
    // Occupied places are told first, even when pending is above zero too; the symbol and the new
    // undo offer below go by pending alone.
    if (!outcome.occupied.isEmpty())
        message.detail = Lang::pick(QStringLiteral("%1 项原位置已有同名文件，没有覆盖；可在废纸篓中手动处理后再撤销"),
                                    QStringLiteral("%1 items already exist at the original place — not overwritten"))
                             .arg(outcome.occupied.size());
    else if (outcome.pending == 0)
        message.detail = Lang::pick(QStringLiteral("文件已放回原处"), QStringLiteral("Files are back in place"));
    else
        message.detail = Lang::pick(QStringLiteral("%1 项暂时无法恢复，可以再试一次"),
                                    QStringLiteral("%1 items couldn't be restored — you can retry"))
                             .arg(outcome.pending);
    if (outcome.pending == 0) {
        message.symbol = QStringLiteral("arrow.uturn.backward.circle.fill");
    } else {
        message.symbol = QStringLiteral("exclamationmark.circle.fill");
        message.recordID = recordID; // offers undo again
    }
    message.inTrash = false;
    setToast(message);
    refreshStatus();
}

QFuture<void> AppState::purgeTrashedItems(const QUuid &recordID)
{
    QPointer<AppState> self(this);
    return CleanHistory::purgeTrashed(recordID).then(this, [self, recordID](qint64 freed) {
        if (self)
            self->reportPurge(recordID, freed);
    });
}

void AppState::reportPurge(const QUuid &recordID, qint64 freed)
{
    refreshStatus();

    // Read again after the purge: what the record still lists for undo is what could not be
    // removed. No record, or one without an undo list, counts as nothing pending.
    const std::optional<CleanRecord> record = CleanHistory::find(recordID);
    const qsizetype pending = record && record->undo ? record->undo->size() : 0;
    // Told only once nothing is left; after a partial purge the message below carries the record's
    // ID instead, for another try.
    if (pending == 0)
        m_junk->recordPurged(recordID);

    Toast message;
    message.title = Lang::pick(QStringLiteral("已腾出约 "), QStringLiteral("Reclaimed about ")) + formatBytes(freed);
    if (pending > 0) {
        message.detail = Lang::pick(QStringLiteral("%1 项没能删除，可以稍后再试"),
                                    QStringLiteral("%1 items couldn't be removed — try again later"))
                             .arg(pending);
        message.symbol = QStringLiteral("exclamationmark.circle.fill");
        message.recordID = recordID;
        message.inTrash = true;
    } else {
        message.detail = Lang::pick(QStringLiteral("这些文件已从废纸篓永久删除"),
                                    QStringLiteral("Those files were permanently removed from the Trash"));
        message.symbol = QStringLiteral("checkmark.circle.fill");
        message.inTrash = false;
    }
    presentCleanupFeedback(message);
}

QFuture<void> AppState::quickClean()
{
    // Refused while a quick clean, a scan or a clean-up is under way. The future is then finished
    // at once, so a caller can't tell this from a completed run.
    if (m_quickCleaning || m_junk->scanning() || m_junk->cleaning())
        return QtFuture::makeReadyFuture();
    // Raised before the work starts, so that a second call made meanwhile stops at the check
    // above.
    setQuickCleaning(true);
    QPointer<AppState> self(this);
    return m_junk->quickClean().then(this, [self] {
        if (self)
            self->setQuickCleaning(false);
    });
}
