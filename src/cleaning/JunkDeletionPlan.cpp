/*
 * Turns the selected junk items into batches, one per category, and works out which of them are
 * blocked from deletion at the moment. Plans are not edited: removing(), withoutBlocked() and
 * keeping() filter the batches and pass them to rebuild(), which checks for blocks anew and keeps
 * the plan's id. Blocked items stay in their batches and are listed in `blocked` as well, so
 * counts, sizes and titles go through unblocked() to leave them out.
 */
#include "cleaning/JunkDeletionPlan.h"

#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Format.h"
#include "foundation/ItemOwners.h"
#include "foundation/Lang.h"
#include "platform/system/SystemLocations.h"

#include <QFile>

#include <sys/stat.h>

namespace {

template<typename Keep>
QList<JunkDeletionPlan::Batch> filtered(const QList<JunkDeletionPlan::Batch> &batches, Keep keep)
{
    QList<JunkDeletionPlan::Batch> out;
    for (const auto &batch : batches) {
        // Copies the batch for its title, symbol, color and mode, then refills only the items.
        // Batches left empty are dropped; the order of the rest is kept.
        JunkDeletionPlan::Batch b = batch;
        b.items.clear();
        for (const FileItem &item : batch.items)
            if (keep(item))
                b.items << item;
        if (!b.items.isEmpty())
            out << b;
    }
    return out;
}

} // namespace

// Only selected items enter the plan, and a category with none selected gets no batch, so batch
// numbers need not match category numbers.
JunkDeletionPlan JunkDeletionPlan::fromCategories(const QList<JunkCategory> &categories, DeleteMode mode,
                                                  const PathOwnersLookup &pathOwners)
{
    QList<Batch> batches;
    for (const JunkCategory &category : categories) {
        Batch batch;
        for (const FileItem &item : category.items)
            if (item.selected)
                batch.items << item;
        if (batch.items.isEmpty())
            continue;
        batch.title = category.title;
        batch.symbol = category.symbol;
        batch.color = category.color;
        // The category's own rule beats the caller's mode: with trash asked for, a category marked
        // alwaysPermanent still gets a permanent batch.
        batch.mode = category.alwaysPermanent ? DeleteMode(DeleteMode::permanent) : mode;
        batches << batch;
    }
    return rebuild(QUuid::createUuid(), batches, pathOwners);
}

JunkDeletionPlan JunkDeletionPlan::rebuild(const QUuid &id, const QList<Batch> &batches,
                                           const PathOwnersLookup &pathOwners)
{
    JunkDeletionPlan plan;
    plan.id = id;
    plan.batches = batches;
    // Stores the caller's lookup, even an empty one, and not the fallback made below: that one
    // refers to the local cache and would dangle once this function returns. A later rebuild of
    // such a plan starts with a fresh cache.
    plan.pathOwners = pathOwners;
    // Without a lookup the owners come from the file system. One canonical
    // cache for the whole plan resolves the folders above the items once
    // each: a fresh resolution per item read every folder of every path
    // again, and a plan of many thousand items held the window for seconds.
    FS::CanonicalCache canonical;
    const PathOwnersLookup lookup = pathOwners ? pathOwners : [&canonical](const FileItem &item) {
        return ownerBundleIDsOfCanonical(canonical.canonical(item.url));
    };
    for (const auto &batch : batches)
        for (const FileItem &item : batch.items)
            if (liveBlockReason(item, lookup))
                plan.blocked << item;
    return plan;
}

QList<FileItem> JunkDeletionPlan::allItems() const
{
    QList<FileItem> out;
    for (const auto &batch : batches)
        out << batch.items;
    return out;
}

QList<FileItem> JunkDeletionPlan::permanentItems() const
{
    QList<FileItem> out;
    for (const auto &batch : batches)
        if (batch.mode == DeleteMode::permanent)
            out << batch.items;
    return out;
}

QList<FileItem> JunkDeletionPlan::trashItems() const
{
    QList<FileItem> out;
    for (const auto &batch : batches)
        if (batch.mode == DeleteMode::trash)
            out << batch.items;
    return out;
}

QList<FileItem> JunkDeletionPlan::unblocked(const QList<FileItem> &items) const
{
    // Blocked items are matched by url, so every entry with that url is left out, in whichever
    // batch it sits.
    QSet<QString> blockedUrls;
    for (const FileItem &item : blocked)
        blockedUrls.insert(item.url);
    QList<FileItem> out;
    for (const FileItem &item : items)
        if (!blockedUrls.contains(item.url))
            out << item;
    return out;
}

qint64 JunkDeletionPlan::totalBytes() const
{
    qint64 total = 0;
    for (const FileItem &item : unblockedAll())
        total += item.size;
    return total;
}

QString JunkDeletionPlan::actionTitle() const
{
    // Blocked items are not counted. With 3 permanent items, 1 of them blocked, and 5 for the
    // Trash, the title is "Delete 2 permanently, trash 5".
    const qsizetype p = unblocked(permanentItems()).size();
    const qsizetype t = unblocked(trashItems()).size();
    if (p > 0 && t > 0)
        return Lang::pick(QStringLiteral("永久删除 %1 项，并移入废纸篓 %2 项").arg(p).arg(t),
                          QStringLiteral("Delete %1 permanently, trash %2").arg(p).arg(t));
    if (p > 0)
        return Lang::pick(QStringLiteral("永久删除 %1 项").arg(p), QStringLiteral("Delete %1 Permanently").arg(p));
    // Also serves a plan with nothing left to do, which then reads "Move 0 to Trash".
    return Lang::pick(QStringLiteral("移到废纸篓 %1 项").arg(t), QStringLiteral("Move %1 to Trash").arg(t));
}

QString JunkDeletionPlan::summary() const
{
    // With 10 items selected and 2 blocked, n is 10, m is 8 and k is 2: "10 selected · 8 ready · 2
    // skipped", followed by the size of the 8 ready ones only. The skipped part is left out when k
    // is 0.
    const qsizetype n = allItems().size();
    const qsizetype m = unblockedAll().size();
    const qsizetype k = n - m;
    const QString size = formatBytes(totalBytes());
    if (Lang::isEnglish()) {
        QString s = QStringLiteral("%1 selected · %2 ready").arg(n).arg(m);
        if (k >= 1)
            s += QStringLiteral(" · %1 skipped").arg(k);
        return s + QStringLiteral(" · ") + size;
    }
    QString s = QStringLiteral("已选 %1 项 · 可处理 %2 项").arg(n).arg(m);
    if (k >= 1)
        s += QStringLiteral(" · 跳过 %1 项").arg(k);
    return s + QStringLiteral(" · ") + size;
}

QString JunkDeletionPlan::shortSummary() const
{
    const qsizetype n = allItems().size();
    const qsizetype k = n - unblockedAll().size();
    const QString size = formatBytes(totalBytes());
    if (Lang::isEnglish()) {
        QString s = QStringLiteral("%1 selected").arg(n);
        if (k >= 1)
            s += QStringLiteral(" · %1 skipped").arg(k);
        return s + QStringLiteral(" · ") + size;
    }
    QString s = QStringLiteral("已选 %1").arg(n);
    if (k >= 1)
        s += QStringLiteral(" · 跳过 %1").arg(k);
    return s + QStringLiteral(" · ") + size;
}

JunkDeletionPlan JunkDeletionPlan::removing(const QSet<QString> &urls) const
{
    // Nothing to remove gives a plain copy, without a new check for blocks.
    if (urls.isEmpty())
        return *this;
    return rebuild(id, filtered(batches, [&](const FileItem &item) { return !urls.contains(item.url); }), pathOwners);
}

// The rebuild checks the remaining items again, so the new plan can still list blocked items if
// something changed since this one was made.
JunkDeletionPlan JunkDeletionPlan::withoutBlocked() const
{
    QSet<QString> blockedUrls;
    for (const FileItem &item : blocked)
        blockedUrls.insert(item.url);
    return rebuild(id, filtered(batches, [&](const FileItem &item) { return !blockedUrls.contains(item.url); }),
                   pathOwners);
}

// The reverse of removing(): an empty set here keeps nothing and gives a plan without batches.
JunkDeletionPlan JunkDeletionPlan::keeping(const QSet<QString> &urls) const
{
    return rebuild(id, filtered(batches, [&](const FileItem &item) { return urls.contains(item.url); }), pathOwners);
}

QSet<QString> JunkDeletionPlan::changedItems(const QList<FileItem> &items)
{
    QSet<QString> changed;
    for (const FileItem &item : items) {
        // Without a snapshot from earlier there is nothing to compare with, so the item is not
        // reported as changed.
        if (!item.snapshot)
            continue;
        struct stat st;
        // lstat looks at a symbolic link itself, so a link whose target is gone still counts as
        // present and goes on to the comparison.
        if (::lstat(QFile::encodeName(platform::openablePath(item.url)).constData(), &st) != 0)
            continue; // gone: the engine reports it as missing later
        // Otherwise the engine's own last-moment comparison decides.
        if (!FileSnapshot::matchesCurrent(item.url, *item.snapshot))
            changed.insert(item.url);
    }
    return changed;
}
