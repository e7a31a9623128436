// What the user is told after an undo or a purge of a clean record.
#include "foundation/CleanHistory.h"

#include "foundation/DeletionEngine.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"

namespace {

// Words the toast for one undo from the counts restore() answers. The title says how much came
// back, and the text names one cause only, tested in the order taken place, still pending, gone
// from the Trash. With 3 restored, 1 taken place and 2 gone, the user reads about the taken place
// and not about the 2.
Toast undoMessage(const QUuid &recordID, const CleanHistory::RestoreOutcome &outcome)
{
    Toast message;
    // Copied into locals so that the function handed to compose() owns its values: `outcome` is a
    // reference and may not outlive this call.
    const int restored = int(outcome.restored);
    const int occupied = int(outcome.occupied.size());
    const int pending = int(outcome.pending);
    const int gone = int(outcome.gone);
    const std::optional<std::pair<QString, QString>> failure = outcome.firstFailure;
    message.compose([restored, occupied, pending, gone, failure]() -> std::pair<QString, QString> {
        // Nothing came back, whether nothing was left to bring back or what is
        // left could not be moved: no "undone".
        const QString title = restored == 0 && (gone > 0 || pending > 0)
                                  ? Lang::pick(QStringLiteral("无法撤销"), QStringLiteral("Couldn't undo"))
                                  : Lang::counted(restored, "已撤销，恢复 %1 项", "Undone — restored %1 item",
                                                  "Undone — restored %1 items");
        if (occupied > 0)
            return {title, Lang::counted(occupied, "%1 项原位置已有同名文件，没有覆盖；可在废纸篓中手动处理后再撤销",
                                         "%1 item already exists at the original place — not overwritten",
                                         "%1 items already exist at the original place — not overwritten")};
        // Reached only when no original place was taken, although restore() counts an item it left
        // in the Trash for that reason as pending too. With 3 restored and 2 pending the title
        // still reads as undone, and the text counts the 2, then names the first failure on a line
        // of its own if there is one.
        if (pending > 0) {
            // What kept the first one in the Trash, as the clean-up's message
            // names its first failure.
            const QString reason = failure ? QLatin1Char('\n') + oneLineName(failure->first) + QStringLiteral(": ")
                                                 + DeletionEngine::reasonInCurrentLanguage(failure->second)
                                           : QString();
            return {title, Lang::counted(pending, "%1 项暂时无法恢复，可以再试一次",
                                         "%1 item couldn't be restored — you can retry",
                                         "%1 items couldn't be restored — you can retry")
                               + reason};
        }
        if (gone > 0)
            return {title, Lang::counted(gone, "%1 项已不在废纸篓里，无法放回",
                                         "%1 item is no longer in the Trash, so it can't be put back",
                                         "%1 items are no longer in the Trash, so they can't be put back")};
        return {title, Lang::pick(QStringLiteral("文件已放回原处"), QStringLiteral("Files are back in place"))};
    });
    // Items that are gone deny the success symbol as pending ones do, but they set no recordID:
    // with nothing left in the Trash, another undo would have nothing to move.
    if (outcome.pending == 0 && outcome.gone == 0) {
        message.symbol = QStringLiteral("arrow.uturn.backward.circle.fill");
    } else {
        message.symbol = QStringLiteral("exclamationmark.circle.fill");
        if (outcome.pending > 0)
            message.recordID = recordID; // offers undo again
    }
    message.inTrash = false;
    return message;
}

// Words the toast for one purge. `removed` counts what this run deleted and excludes `gone`, so an
// item that had already left the Trash is not credited as reclaimed.
Toast purgeMessage(const QUuid &recordID, const CleanHistory::PurgeOutcome &outcome)
{
    Toast message;
    const qint64 freed = outcome.freed;
    const qint64 earlier = outcome.earlier;
    const int removed = outcome.removed;
    const int pending = outcome.pending;
    const int gone = outcome.gone;
    message.compose([freed, earlier, removed, pending, gone]() -> std::pair<QString, QString> {
        // Nothing was deleted now: no amount reclaimed, but what happened.
        if (removed == 0 && pending == 0) {
            // purge() fills `earlier` only when the record has no pairs left to act on, and then
            // no run took place and `gone` is 0. Testing both keeps the earlier amount apart from
            // a run that found its items missing.
            if (gone == 0 && earlier > 0)
                return {Lang::pick(QStringLiteral("已从废纸篓删除"), QStringLiteral("Already deleted from the Trash")),
                        Lang::pick(QStringLiteral("之前已腾出约 %1"), QStringLiteral("Reclaimed about %1 earlier"))
                            .arg(formatBytes(earlier))};
            return {Lang::pick(QStringLiteral("没有删除任何项目"), QStringLiteral("Nothing deleted")),
                    gone > 0 ? Lang::counted(gone, "%1 项已不在废纸篓里", "%1 item is no longer in the Trash",
                                             "%1 items are no longer in the Trash")
                             : Lang::pick(QStringLiteral("这些文件已不在废纸篓里"),
                                          QStringLiteral("Those files are no longer in the Trash"))};
        }
        // Chosen by the number of items, not by bytes, so deleting only empty files still counts
        // as a purge. If `removed` is 0 here, `pending` is above 0, since the case with both at 0
        // has returned.
        const QString title =
            removed == 0
                ? Lang::pick(QStringLiteral("无法从废纸篓删除"), QStringLiteral("Couldn't delete from the Trash"))
                : Lang::pick(QStringLiteral("已腾出约 "), QStringLiteral("Reclaimed about ")) + formatBytes(freed);
        // Pending items outrank the closing text: with 4 removed and 1 pending, the title gives
        // the space reclaimed and the text speaks of the 1 left.
        if (pending > 0)
            return {title, Lang::counted(pending, "%1 项没能删除，可以稍后再试",
                                         "%1 item couldn't be removed — try again later",
                                         "%1 items couldn't be removed — try again later")};
        return {title, Lang::pick(QStringLiteral("这些文件已从废纸篓永久删除"),
                                  QStringLiteral("Those files were permanently removed from the Trash"))};
    });
    // The record is attached only while something is still in the Trash. purge() has by then cut
    // its stored pairs down to those items, so a later attempt works on them alone.
    if (pending > 0) {
        message.symbol = QStringLiteral("exclamationmark.circle.fill");
        message.recordID = recordID;
        message.inTrash = true;
    } else {
        message.symbol = removed > 0 ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("minus.circle.fill");
        message.inTrash = false;
    }
    return message;
}

} // namespace

QFuture<Toast> CleanHistory::undoClean(const QUuid &recordID)
{
    // With shared() as context, the message is built on the thread that object lives in, after
    // restore() has updated the record. The id is captured by value because the caller's reference
    // may be gone by then.
    return restore(recordID).then(&shared(),
                                  [recordID](const RestoreOutcome &outcome) { return undoMessage(recordID, outcome); });
}

QFuture<Toast> CleanHistory::purgeTrashedItems(const QUuid &recordID)
{
    // Purges of one record asked for while the first still runs each get a future of their own
    // from purge(), so each can carry this continuation and produce its own toast.
    return purge(recordID).then(&shared(),
                                [recordID](const PurgeOutcome &outcome) { return purgeMessage(recordID, outcome); });
}
