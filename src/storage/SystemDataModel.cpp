/*
 * Backs the system data page: it measures what takes up space, offers the result to QML as maps
 * and lists, and deletes local snapshots and phone backups. Slow work runs away from the GUI
 * thread and comes back through continuations on qApp, where m_result is changed and resultChanged
 * emitted. m_running covers a measurement, while m_busy covers either kind of deletion, so two
 * deletions never overlap. After a deletion the stored result is corrected in place instead of
 * being measured again. The texts for QML are built on each read from m_result and the current
 * language.
 */
#include "storage/SystemDataModel.h"

#include "foundation/AdminShell.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/StorageWalk.h"
#include "platform/system/HostPlaces.h"
#include "storage/DiskMapModel.h"

#include <QLocale>
#include <QtConcurrent>
#include <algorithm>

namespace {

// The url is the key that backupAt() later matches on. Bytes go out as double, the number type of
// QML, and a backup without a date gets an empty date text.
QVariantMap backupMap(const PhoneBackup &backup)
{
    return {
        {QStringLiteral("url"), backup.url},
        {QStringLiteral("name"), backup.name},
        {QStringLiteral("bytes"), double(backup.bytes)},
        {QStringLiteral("sizeText"), formatBytes(backup.bytes)},
        {QStringLiteral("dateText"), backup.date ? formatDay(*backup.date) : QString()},
    };
}

} // namespace

SystemDataModel::SystemDataModel(QObject *parent)
    : QObject(parent)
    , m_measure(&SystemDataResult::measure)
{
    // Texts are built when read: a new language redraws them.
    CoreSettings::language.onChanged(this, [this] { emit resultChanged(); });
}

// Like the setters below it, emits only on a real change, so bindings are not re-evaluated for
// nothing.
void SystemDataModel::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
}

void SystemDataModel::setMeasured(bool measured)
{
    if (m_measured == measured)
        return;
    m_measured = measured;
    emit measuredChanged();
}

void SystemDataModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void SystemDataModel::setMessage(const std::optional<QString> &message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void SystemDataModel::setConfirmSnapshots(bool shown)
{
    if (m_confirmSnapshots == shown)
        return;
    m_confirmSnapshots = shown;
    emit confirmSnapshotsChanged();
}

void SystemDataModel::setBackupToDelete(const std::optional<PhoneBackup> &backup)
{
    if (m_backupToDelete == backup)
        return;
    m_backupToDelete = backup;
    emit backupToDeleteChanged();
}

// Emits without comparing, unlike the other setters: a new measurement redraws the page even when
// the figures are the same.
void SystemDataModel::setResult(const SystemDataResult &result)
{
    m_result = result;
    emit resultChanged();
}

// An invalid QVariant, undefined in QML, means that no backup is waiting for confirmation.
QVariant SystemDataModel::backupToDeleteMap() const
{
    return m_backupToDelete ? QVariant(backupMap(*m_backupToDelete)) : QVariant();
}

// --- Measuring -------------------------------------------------------------------

void SystemDataModel::analyze()
{
    // A second call during a measurement is dropped, not queued.
    if (m_running)
        return;
    setRunning(true);
    setMessage(std::nullopt);
    // QtConcurrent copies m_measure for the worker, and the continuation runs in the thread of
    // qApp, so the model's fields are touched only there.
    QtConcurrent::run(&StorageWalk::pool(), m_measure).then(qApp, ifAlive(this, [this](const SystemDataResult &result) {
                                                                // The order matters: when runningChanged fires, the
                                                                // result and the measured flag are already in place.
                                                                // With running cleared first, a handler calling
                                                                // autoStart() would still see an unmeasured model
                                                                // and start again.
                                                                setResult(result);
                                                                setMeasured(true);
                                                                setRunning(false);
                                                            }));
}

// Starts the first measurement only; once a result has been published, a new one needs analyze().
void SystemDataModel::autoStart(bool enabled)
{
    if (enabled && !m_measured && !m_running)
        analyze();
}

// --- Local snapshots ---------------------------------------------------------------

void SystemDataModel::deleteLocalSnapshots()
{
    // The flag is shared with removeBackup(), so this also refuses while a backup is being
    // removed.
    if (m_busy)
        return;
    setConfirmSnapshots(false);
    setBusy(true);
    // A copy, because m_result may be replaced by a measurement before the deletion ends; the
    // outcome is counted against what was listed at the start.
    const QList<LocalSnapshot> before = m_result.snapshots;
    // The re-listing after the deletions: its result is what the page shows.
    const auto relist = [this, before] {
        QtConcurrent::run(&StorageWalk::pool(), &LocalSnapshot::listLocal)
            .then(qApp, ifAlive(this, [this, before](const QList<LocalSnapshot> &after) {
                      // The new list is in place before busy is cleared, so the page does not
                      // become usable with the old one.
                      applySnapshotDeletion(before, after);
                      setBusy(false);
                  }));
    };
    // Deletion goes in two stages: first as the user, then one administrator command for just
    // those that failed. An empty command means there is nothing left to ask for, so the password
    // step is skipped. Both ways end in relist, which is what clears busy.
    QtConcurrent::run(&StorageWalk::pool(), [before] {
        return LocalSnapshot::deleteAsUser(before);
    }).then(qApp, ifAlive(this, [this, relist](const QList<LocalSnapshot> &failed) {
                const QString line = LocalSnapshot::deletionCommand(failed);
                if (line.isEmpty())
                    return relist();
                // Whatever the answer, the listing afterwards tells what happened.
                AdminShell::run(line, int(failed.size()), Lang::pick("删除本地快照", "Delete local snapshots"))
                    .then(qApp, ifAlive(this, [relist](const AdminShell::Result &) { relist(); }));
            }));
}

// Success is judged by comparing listings, not by what the commands reported. With 5 before and 3
// after, of which 2 were among the 5, `still` is 2 and `deleted` is 3; the third is a snapshot
// made meanwhile and counts for neither.
void SystemDataModel::applySnapshotDeletion(const QList<LocalSnapshot> &before, const QList<LocalSnapshot> &after)
{
    qsizetype still = 0;
    for (const LocalSnapshot &snapshot : after)
        still += before.contains(snapshot) ? 1 : 0;
    const qsizetype deleted = before.size() - still;
    // Replaces the whole list, so snapshots that appeared during the deletion show up too.
    m_result.snapshots = after;
    emit resultChanged();
    if (still > 0)
        setMessage(Lang::pick("删除了 %1 个，还有 %2 个没删掉。",
                              still == 1 ? "Deleted %1; %2 remains." : "Deleted %1; %2 remain.")
                       .arg(deleted)
                       .arg(still));
    else
        setMessage(Lang::counted(deleted, "已删除 %1 个本地快照。", "Deleted %1 local snapshot.",
                                 "Deleted %1 local snapshots."));
}

// --- Phone backups -------------------------------------------------------------------

std::optional<PhoneBackup> SystemDataModel::backupAt(const QString &url) const
{
    for (const PhoneBackup &backup : m_result.backups) {
        if (backup.url == url)
            return backup;
    }
    return std::nullopt;
}

void SystemDataModel::askToDeleteBackup(const QString &url)
{
    // A url that is no longer listed gives nullopt, which clears the pending question instead of
    // asking about a backup that is gone.
    if (!m_busy)
        setBackupToDelete(backupAt(url));
}

void SystemDataModel::clearBackupToDelete()
{
    setBackupToDelete(std::nullopt);
}

QFuture<RemoveResult> SystemDataModel::removePhoneBackup(const PhoneBackup &backup)
{
    // A refusal comes back as a finished future holding a RemoveResult, so callers handle it in
    // the same continuation as a real removal.
    if (const std::optional<QString> reason = PhoneBackup::refusal(backup))
        return QtFuture::makeReadyFuture(PhoneBackup::refused(backup, *reason));
    FileItem item;
    // The snapshot and scan time are those of the measurement, not of this moment, so the engine
    // receives the state the user was shown.
    item.url = backup.url;
    item.snapshot = backup.snapshot;
    item.scannedAt = backup.scannedAt;
    item.size = backup.bytes;
    item.kind = ItemKind::appSupport;
    item.selected = true;
    DeletionEngine::RunRequest request;
    request.items = {item};
    // The mode is read when the removal starts, not when the question was asked.
    request.mode = DeleteMode::current();
    request.recordTitle = PhoneBackup::recordTitle(backup);
    return DeletionEngine::run(request).result();
}

void SystemDataModel::removeBackup(const QString &url)
{
    // Fetched before the pending backup is cleared below. The question closes in any case, even if
    // the url is unknown or another deletion is running.
    const std::optional<PhoneBackup> backup = backupAt(url);
    setBackupToDelete(std::nullopt);
    if (!backup || m_busy)
        return;
    setBusy(true);
    // The continuation needs its own copy: by the time it runs, the list may have changed.
    const PhoneBackup chosen = *backup;
    removePhoneBackup(chosen).then(qApp, ifAlive(this, [this, chosen](const RemoveResult &result) {
                                       applyBackupRemoval(result, chosen);
                                       setBusy(false);
                                   }));
}

// Lowers the phone figure without a new measurement. It stops at zero: 500 less 700 gives 0, and a
// part without a size counts as 0. No signal is emitted here, so callers must emit resultChanged
// afterwards.
void SystemDataModel::shrinkPhonePart(qint64 bytes)
{
    for (SystemDataPart &part : m_result.parts) {
        if (part.id == QStringLiteral("phone")) {
            part.bytes = std::max<qint64>(part.bytes.value_or(0) - bytes, 0);
            break;
        }
    }
}

// Handles three outcomes: nothing went, only a part went, or the whole backup went. Only the last
// two change the stored result, and each of them emits resultChanged once.
void SystemDataModel::applyBackupRemoval(const RemoveResult &result, const PhoneBackup &backup)
{
    const QString size = formatBytes(backup.bytes);
    // An empty removed list means the backup is not gone as a whole, though some of its contents
    // may be.
    if (result.removed.isEmpty()) {
        const QString reason =
            result.failed.isEmpty() ? Lang::pick("未知原因", "unknown reason") : result.failed.first().second;
        // Deleted for good in part (an entry inside could not go): the row and
        // the phone figure show what is left, and the message what went.
        const auto left =
            std::find_if(result.partlyRemoved.cbegin(), result.partlyRemoved.cend(),
                         [&backup](const RemoveResult::PathBytes &part) { return part.first == backup.url; });
        // Without both a remainder for this url and at least one freed byte, nothing is known to
        // have gone, so the row and the figures stay as they are.
        if (left == result.partlyRemoved.cend() || result.freed < 1) {
            setMessage(Lang::pick("没删掉「%1」的备份：%2", "Couldn't delete the backup of \"%1\": %2")
                           .arg(backup.name, reason));
            return;
        }
        // The row takes the remaining size, while the phone figure drops by the freed amount. If 6
        // GB of a 10 GB backup went, the row shows the 4 GB reported as left and a phone total of
        // 30 GB becomes 24 GB.
        for (PhoneBackup &listed : m_result.backups) {
            if (listed.url == backup.url)
                listed.bytes = left->second;
        }
        shrinkPhonePart(result.freed);
        emit resultChanged();
        // The texts are passed in one arg() call, which replaces all markers in a single pass; a
        // backup name that contains "%2" therefore stays as it is. The numbering also lets each
        // language order the values its own way.
        setMessage(
            Lang::pick("「%1」的备份没删完，已腾出 %3：%2", "Couldn't delete all of the \"%1\" backup (freed %3): %2")
                .arg(backup.name, reason, formatBytes(result.freed)));
        return;
    }
    // Rows are matched by url, so a list measured anew in the meantime is corrected as well.
    m_result.backups.removeIf([&backup](const PhoneBackup &listed) { return listed.url == backup.url; });
    shrinkPhonePart(backup.bytes);
    emit resultChanged();
    // Bytes in the Trash still occupy the disk, so the message promises the space only once the
    // Trash is emptied.
    if (result.trashedBytes < 1)
        setMessage(Lang::pick("已删除「%1」的备份，腾出 %2。", "Deleted the \"%1\" backup, freeing %2.")
                       .arg(backup.name, size));
    else
        setMessage(Lang::pick("「%1」的备份已放进废纸篓，倒掉废纸篓后腾出 %2。",
                              "The \"%1\" backup is in the Trash; empty it to free %2.")
                       .arg(backup.name, size));
}

// --- Parts and sections ------------------------------------------------------------

void SystemDataModel::act(const QString &partID)
{
    // as_const keeps the loop from detaching the implicitly shared list. The first part with this
    // id and an action is used; an unknown id does nothing.
    for (const SystemDataPart &part : std::as_const(m_result.parts)) {
        if (part.id != partID || !part.action)
            continue;
        switch (part.action->kind) {
        case HelperFinding::Action::Kind::page:
            emit feedback(Feedback::openPage(part.action->target));
            break;
        case HelperFinding::Action::Kind::url:
            openURLString(part.action->target);
            break;
        case HelperFinding::Action::Kind::reveal:
            DiskMapModel::reveal(part.action->target);
            break;
        case HelperFinding::Action::Kind::uninstall:
        case HelperFinding::Action::Kind::release:
            break; // no part of this page carries them
        }
        return;
    }
}

QList<SystemDataPart> SystemDataModel::visibleParts(SystemDataTier tier) const
{
    QList<SystemDataPart> parts;
    for (const SystemDataPart &part : m_result.parts) {
        // A part shows when it has a size above zero or could not be read; an unreadable one stays
        // listed even without a size.
        if (part.tier != tier || !(part.unreadable || part.bytes.value_or(0) > 0))
            continue;
        // A readable phone part is left out because sections() lists its backups one by one. Its
        // bytes stay in m_result.
        if (part.id == QStringLiteral("phone") && !part.unreadable)
            continue;
        parts.append(part);
    }
    // Parts with a known size come first, largest on top, and those without one follow: 5, none, 9
    // becomes 9, 5, none. The stable sort keeps ties in the order of the result.
    std::stable_sort(parts.begin(), parts.end(), [](const SystemDataPart &a, const SystemDataPart &b) {
        if (a.bytes.has_value() != b.bytes.has_value())
            return a.bytes.has_value();
        return a.bytes.value_or(0) > b.bytes.value_or(0);
    });
    return parts;
}

bool SystemDataModel::showsSection(SystemDataTier tier) const
{
    if (!visibleParts(tier).isEmpty())
        return true;
    // Backups and snapshots are not parts, so they can keep the review section open when
    // visibleParts() is empty.
    return tier == SystemDataTier::review && (!m_result.backups.isEmpty() || !m_result.snapshots.isEmpty());
}

bool SystemDataModel::anyUnreadable() const
{
    return std::any_of(m_result.parts.cbegin(), m_result.parts.cend(),
                       [](const SystemDataPart &part) { return part.unreadable; });
}

QVariantMap SystemDataModel::partMap(const SystemDataPart &part, const QHash<QString, SystemDataPart> &texts) const
{
    // The table's texts in the language of the moment; ids outside the table
    // keep the texts they were measured with.
    const SystemDataPart &text = texts.contains(part.id) ? texts[part.id] : part;
    // A button needs all four conditions. They also guard the dereference of part.actionTitle
    // below, which is evaluated only when this is true.
    const bool button = part.tier == SystemDataTier::review && !part.unreadable && part.action && part.actionTitle;
    return {
        {QStringLiteral("id"), part.id},
        {QStringLiteral("title"), text.title},
        {QStringLiteral("detail"), text.detail},
        {QStringLiteral("symbol"), part.symbol},
        {QStringLiteral("unreadable"), part.unreadable},
        {QStringLiteral("sizeText"), formatBytes(part.bytes.value_or(0))},
        {QStringLiteral("actionTitle"), button ? text.actionTitle.value_or(*part.actionTitle) : QString()},
    };
}

// The raw numbers go out as double beside the finished texts. Below one safe byte, the detail text
// changes and the clean-up button is hidden together.
QVariantMap SystemDataModel::summary() const
{
    const qint64 total = m_result.totalBytes();
    const qint64 safe = m_result.tierBytes(SystemDataTier::safe);
    return {
        {QStringLiteral("total"), double(total)},
        {QStringLiteral("safe"), double(safe)},
        {QStringLiteral("headline"), Lang::pick("找到 ", "Found ") + formatBytes(total)},
        {QStringLiteral("detail"),
         safe < 1 ? Lang::pick("没有需要马上清理的", "Nothing needs cleaning right now")
                  : Lang::pick("其中 %1 可以放心清理", "%1 of it is safe to clean").arg(formatBytes(safe))},
        {QStringLiteral("showCleanUp"), safe >= 1},
    };
}

// Every tier is listed, including those with zero bytes; sections() by contrast leaves out tiers
// with nothing to show.
QVariantList SystemDataModel::tiers() const
{
    QVariantList list;
    for (SystemDataTier tier : SystemDataTiers::all) {
        const qint64 bytes = m_result.tierBytes(tier);
        list.append(QVariantMap{
            {QStringLiteral("key"), SystemDataTiers::key(tier)},
            {QStringLiteral("title"), SystemDataTiers::title(tier)},
            {QStringLiteral("bytes"), double(bytes)},
            {QStringLiteral("sizeText"), formatBytes(bytes)},
        });
    }
    return list;
}

// Builds the page's sections in the order of the tier list. Only the review section carries
// backups and snapshots; the others get an empty list and a count of 0.
QVariantList SystemDataModel::sections() const
{
    QHash<QString, SystemDataPart> texts;
    for (const SystemDataResult::Row &row : SystemDataResult::rows())
        texts.insert(row.part.id, row.part);
    // The swap part is added apart from the rows so that its texts follow the language too. Its
    // size of 0 is never shown, as partMap() takes only texts from this table.
    const SystemDataPart swap = SystemDataResult::swapPart(0);
    texts.insert(swap.id, swap);
    QVariantList list;
    for (SystemDataTier tier : SystemDataTiers::all) {
        if (!showsSection(tier))
            continue;
        const bool review = tier == SystemDataTier::review;
        QVariantList backups;
        if (review) {
            for (const PhoneBackup &backup : m_result.backups)
                backups.append(backupMap(backup));
        }
        QVariantList parts;
        for (const SystemDataPart &part : visibleParts(tier))
            parts.append(partMap(part, texts));
        const qsizetype snapshots = review ? m_result.snapshots.size() : 0;
        list.append(QVariantMap{
            {QStringLiteral("key"), SystemDataTiers::key(tier)},
            {QStringLiteral("title"), SystemDataTiers::title(tier)},
            {QStringLiteral("backups"), backups},
            {QStringLiteral("snapshotCount"), int(snapshots)},
            {QStringLiteral("snapshotCountText"),
             Lang::isEnglish() ? QString::number(snapshots) : QString::number(snapshots) + QStringLiteral(" 个")},
            {QStringLiteral("parts"), parts},
        });
    }
    return list;
}

double SystemDataModel::barWidth(double tierBytes, double sum, double width)
{
    // The share of the width, less 3, but at least 6 so that a tiny tier stays visible. For a sum
    // of 200 and a width of 400, 50 gives 100 - 3 = 97, while 1 gives 2 - 3 = -1 and so 6. A sum
    // of 0 is raised to 1, which avoids dividing by zero.
    return std::max(tierBytes / std::max(sum, 1.0) * width - 3.0, 6.0);
}

bool SystemDataModel::deletesPermanently()
{
    // Reads the same setting that removePhoneBackup() puts into its request, so both agree as long
    // as it does not change in between.
    return DeleteMode::current() == DeleteMode::permanent;
}

bool SystemDataModel::hostHasSnapshots() const
{
    // Decided by the layout of the home folder: a host with XDG places is taken to have no local
    // snapshots.
    return !platform::HostPlaces::forHome(FS::home()).isXdg();
}

#include "moc_SystemDataModel.cpp"
