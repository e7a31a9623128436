#pragma once

// Pieces the deletion engine's files share; not for use outside the engine.

#include "foundation/CancelFlag.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "foundation/RemoveResult.h"
#include "foundation/UndoPair.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace DeletionEngine::parts {

// Where an item given by path is judged and acted on.
struct Place
{
    QString normal;    // the path as FS::normalizePath gives it (the canonical form when it holds "..")
    QString canonical; // links above the last component resolved, as the kernel walks them
    QString acting;    // `canonical` in the host's openable form: what the file operations get
    QString reported;  // the path as the caller gave it, trailing slashes dropped
};

// None when the path cannot be resolved safely.
std::optional<Place> place(const QString &path, FS::CanonicalCache &cache);

// The mount points now, in canonical form, and whether one lies inside a folder.
QStringList mountPoints();
bool mountInside(const QString &canonical, const QStringList &mounts);

// Why a folder must not be deleted for good as it stands: a volume mounted
// inside it, or (with a scan time) contents changed since the scan. None when
// it may go.
std::optional<QString> deletionBlock(const FileItem &item, const Place &place, const QStringList &mounts);

// After a failed permanent deletion of the folder `item` at `acting`: when
// part of it went, the bytes left in it (measured again, at most the item's
// size) are noted in `out` with the bytes freed, and returned; none when
// nothing measurably went or the rest cannot be measured.
template<typename Outcome>
std::optional<qint64> notePartlyRemoved(Outcome &out, const FileItem &item, const QString &acting);
std::optional<qint64> bytesLeft(const FileItem &item, const QString &acting);

// True when a "no such entry" answer for `path` means that it is gone.
bool looksGone(int error, const QString &path);

// "Skip with text t": a failure that is also a skip.
template<typename Outcome>
void skip(Outcome &out, const FileItem &item, const QString &text)
{
    out.failures.append({item.url, text});
    out.skips.append({item.url, text});
}

template<typename Outcome>
std::optional<qint64> notePartlyRemoved(Outcome &out, const FileItem &item, const QString &acting)
{
    const std::optional<qint64> left = bytesLeft(item, acting);
    if (!left)
        return std::nullopt;
    out.partlyRemoved.append({item.url, *left});
    out.partlyFreedBytes += item.size - *left;
    return left;
}

// Undo and purge of trashed items, off the main thread.
QFuture<RemoveResult> restorePairs(const QList<UndoPair> &pairs, const std::shared_ptr<CancelFlag> &flag);
QFuture<RemoveResult> purgePairs(const QList<UndoPair> &pairs, const std::shared_ptr<CancelFlag> &flag);

} // namespace DeletionEngine::parts
