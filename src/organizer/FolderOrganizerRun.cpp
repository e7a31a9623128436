// The folder organizer's runs: apply a plan, take a run back, file
// screenshots. Each move is made relative to folders opened without following
// links and never replaces an item; the journal is written before and after
// each one, so a run cut short can still be undone.
#include "organizer/FolderOrganizer.h"

#include "foundation/Clock.h"
#include "foundation/DeletionEngine.h"
#include "foundation/Lang.h"
#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {

// A dangling link counts as present, because lstat looks at the entry itself and not at what it
// points to.
bool exists(const QString &path)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Whether the folder holding `path`, links resolved, is `root`.
bool liesDirectlyIn(const QString &path, const QString &root)
{
    QString ignored;
    // Just the parent folder is resolved, so a link as the last part of `path` is not followed
    // here. The error text is dropped because the callers word their own.
    const std::optional<QString> folder = FolderOrganizer::resolveRoot(QFileInfo(path).path(), ignored);
    return folder && *folder == root;
}

// The organized and category folder names of a destination under `root`.
QStringList folderChain(const QString &destination)
{
    // Two steps up from the file: "/d/O/PDF/a.pdf" gives {"O", "PDF"}, the folder names from the
    // root downwards as the move call takes them.
    const QFileInfo category(QFileInfo(destination).path());
    return {QFileInfo(category.path()).fileName(), category.fileName()};
}

QString changedSincePreview()
{
    return Lang::pick("预览后文件已变化，已跳过", "File changed since preview; skipped");
}

} // namespace

std::optional<OrganizeBatch> FolderOrganizer::apply(const OrganizePlan &plan, const OrganizerJournal &journal,
                                                    QString &error)
{
    const std::optional<QString> root = resolveRoot(plan.root, error);
    if (!root)
        return std::nullopt;
    // The stored paths were built on the plan's root. If a part of it has become a link, the
    // resolved path differs from the cleaned one and the run stops before anything is moved.
    if (*root != QDir::cleanPath(plan.root)) {
        error = Lang::pick("原文件夹已变为链接，请重新预览", "Source folder changed; preview again");
        return std::nullopt;
    }
    std::optional<QList<OrganizeBatch>> history = journal.load(error);
    if (!history)
        return std::nullopt;
    OrganizeBatch batch;
    batch.date = Clock::shared().now();
    batch.root = *root;
    // Unselected moves are left out of the batch, so the journal knows just those this run may
    // touch.
    for (const OrganizeMove &move : plan.moves) {
        if (move.selected)
            batch.moves << move;
    }
    if (batch.moves.isEmpty()) {
        error = Lang::pick("请先选择文件", "Select files first");
        return std::nullopt;
    }
    // The new run goes last and the writer gets its index: with three earlier runs the list has
    // four entries and the index is 3.
    history->append(batch);
    // The earlier runs are encoded once; each save writes them with this run.
    OrganizerJournal::RunWriter writer(journal, *history, history->size() - 1);
    // `batch` is captured by reference, so each call writes the statuses as they stand at that
    // moment.
    const auto save = [&] { return writer.save(batch, error); };
    // The first save comes before any file is touched: when the journal cannot be written, the run
    // ends with everything still in place.
    if (!save())
        return std::nullopt;

    for (OrganizeMove &move : batch.moves) {
        QString failure;
        const auto attempt = [&]() -> bool {
            // Checked for each move and not once per run, since the folder can change while
            // earlier files are being moved.
            if (!liesDirectlyIn(move.source, *root)) {
                failure = changedSincePreview();
                return false;
            }
            const std::optional<OrganizeFingerprint> now = OrganizeFingerprint::verify(move.source, failure);
            if (!now)
                return false;
            if (!(*now == move.fingerprint)) {
                failure = changedSincePreview();
                return false;
            }
            if (!destinationFolder(move.destination, *root, true, failure))
                return false;
            // This early check refuses an occupied place before the status becomes "moving". An
            // item that appears after it is still caught by the move itself, which reports EEXIST.
            if (exists(move.destination)) {
                failure = Lang::pick("目标已存在，未覆盖", "Destination exists; nothing overwritten");
                return false;
            }
            // "moving" must reach the journal before the file moves. If the run is cut off between
            // the two, undo sees "moving" and looks on disk to learn where the file is; with
            // "pending" it would pass the file over.
            move.status = QStringLiteral("moving");
            if (!save()) {
                failure = error;
                return false;
            }
            const platform::FileError moved =
                platform::moveEntryNoReplace(*root, {}, QFileInfo(move.source).fileName(), *root,
                                             folderChain(move.destination), QFileInfo(move.destination).fileName());
            if (!moved.ok()) {
                failure = moved.code == EEXIST
                              ? Lang::pick("目标已存在，未覆盖", "Destination exists; nothing overwritten")
                              : DeletionEngine::systemErrorText(moved);
                return false;
            }
            move.status = QStringLiteral("moved");
            return true;
        };
        if (!attempt()) {
            move.issue = failure;
            // A move that failed after "moving" was set keeps that status, so undo will still look
            // at it. Failures before that point become "skipped", which undo leaves alone.
            if (move.status != QLatin1String("moving"))
                move.status = QStringLiteral("skipped");
        }
        // A failed save ends the run although earlier files have been moved. Their "moving" or
        // "moved" entries are already in the journal, so undo can find them.
        if (!save())
            return std::nullopt;
    }
    return batch;
}

std::optional<OrganizeBatch> FolderOrganizer::undo(const QUuid &batchId, const OrganizerJournal &journal,
                                                   QString &error)
{
    std::optional<QList<OrganizeBatch>> history = journal.load(error);
    if (!history)
        return std::nullopt;
    qsizetype index = -1;
    for (qsizetype i = 0; i < history->size() && index < 0; ++i) {
        if (history->at(i).id == batchId)
            index = i;
    }
    if (index < 0) {
        error = Lang::pick("找不到整理记录", "Organization record not found");
        return std::nullopt;
    }
    OrganizeBatch batch = history->at(index);
    const std::optional<QString> root = resolveRoot(batch.root, error);
    if (!root)
        return std::nullopt;
    if (*root != QDir::cleanPath(batch.root)) {
        error = Lang::pick("原文件夹已变为链接，未撤销", "Source folder changed; undo stopped");
        return std::nullopt;
    }
    OrganizerJournal::RunWriter writer(journal, *history, index);
    const auto save = [&](QString &failure) { return writer.save(batch, failure); };
    // Moves are taken back in the reverse of the order in which they were made.
    for (qsizetype i = batch.moves.size() - 1; i >= 0; --i) {
        OrganizeMove &move = batch.moves[i];
        // These three statuses are the ones under which the file may lie at its destination.
        // "pending", "skipped" and "undone" are passed over, so undoing the same run again retries
        // just what is left.
        if (move.status != QLatin1String("moved") && move.status != QLatin1String("moving")
            && move.status != QLatin1String("undoing"))
            continue;
        QString failure;
        const auto attempt = [&]() -> bool {
            if (!liesDirectlyIn(move.source, *root)) {
                failure = Lang::pick("原位置已变化", "Original folder changed");
                return false;
            }
            // Nothing at the destination is fine when the source still carries the planned
            // fingerprint: a run cut off before the move, or an undo cut off after it, leaves this
            // state. Otherwise the checks below fail and give the reason.
            if (!exists(move.destination)) {
                QString ignored;
                const std::optional<OrganizeFingerprint> back = OrganizeFingerprint::verify(move.source, ignored);
                if (back && *back == move.fingerprint)
                    return true; // already back, or it never left
            }
            if (!destinationFolder(move.destination, *root, false, failure))
                return false;
            const std::optional<OrganizeFingerprint> filed = OrganizeFingerprint::verify(move.destination, failure);
            if (!filed)
                return false;
            // A file edited after it was filed has another size or modification date, so it stays
            // where it is.
            if (!(*filed == move.fingerprint)) {
                failure = Lang::pick("整理后的文件已修改或被替换，未自动撤销",
                                     "Organized file was modified or replaced; not restored automatically");
                return false;
            }
            const QString occupied =
                Lang::pick("原位置已有同名文件，未覆盖", "Original location is occupied; nothing overwritten");
            // Tested before "undoing" is saved, so a move refused here keeps its earlier status.
            if (exists(move.source)) {
                failure = occupied;
                return false;
            }
            // Saved before the file moves back, for the same reason as "moving" in apply: a later
            // undo accepts "undoing" and finds the file on either side.
            move.status = QStringLiteral("undoing");
            if (!save(failure))
                return false;
            const platform::FileError moved = platform::moveEntryNoReplace(
                *root, folderChain(move.destination), QFileInfo(move.destination).fileName(), *root, {},
                QFileInfo(move.source).fileName());
            if (!moved.ok()) {
                failure = moved.code == EEXIST ? occupied : DeletionEngine::systemErrorText(moved);
                return false;
            }
            return true;
        };
        // Success also clears an issue left by an earlier failed attempt. On failure the status
        // stays as it is, so the move can be tried again.
        if (attempt()) {
            move.status = QStringLiteral("undone");
            move.issue.reset();
        } else {
            move.issue = failure;
        }
        if (!save(error))
            return std::nullopt;
    }
    return batch;
}

std::optional<int> FolderOrganizer::fileScreenshots(const QString &root, const OrganizerJournal &journal,
                                                    const QDateTime &now, QString &error)
{
    const std::optional<OrganizePlan> plan = makePlan(root, {OrganizeCategory::screenshots}, 0, now, error);
    if (!plan)
        return std::nullopt;
    // Returning here keeps an empty plan from reaching apply, which would report it as an error
    // because nothing is selected.
    if (plan->moves.isEmpty())
        return 0;
    const std::optional<OrganizeBatch> batch = apply(*plan, journal, error);
    if (!batch)
        return std::nullopt;
    // Moves that ended as "skipped" or "moving" are not counted, so the result can be smaller than
    // the number planned.
    return batch->count(QStringLiteral("moved"));
}
