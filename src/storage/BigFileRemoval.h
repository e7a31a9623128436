#pragma once

#include "foundation/FileItem.h"
#include "storage/BigFile.h"
#include "storage/BigFileCandidate.h"
#include "storage/DuplicateGroup.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// What a removal from the large-files page removes, and the check the
// deletion engine runs on each file just before removing it: the file must be
// the one the scan found, unchanged, outside every kept or excluded location,
// and a duplicate goes only while an identical copy outside the batch is left
// on disk.
namespace BigFileRemoval {

// path -> canonical path (FS::canonicalPath, or a cache of it).
using Canonical = std::function<QString(const QString &)>;

// The selected files and selected copies keyed by canonical path (a later
// entry for the same path wins); from each group whose copies would all go,
// the first copy (and any folder entry holding it) is taken out, so one copy
// always survives. In listing order: the files, then the copies group by
// group; an entry that a later one replaced is left out. Linear in the lists:
// it runs at every change of selection.
QList<BigFileCandidate> selectedCandidates(const QList<BigFile> &files, const QList<DuplicateGroup> &groups,
                                           const Canonical &canonical);

// The candidates sorted by path: the order a removal hands them over in.
QList<BigFileCandidate> inPathOrder(QList<BigFileCandidate> candidates);

// Reason texts, by the language rule.
QString changedOrInaccessibleText();
QString changedSinceScanText();
QString retainedOrExcludedText();
QString groupChangedText();
QString noIdenticalCopyText();
QString changedDuringValidationText();

// The per-file check of one removal run. Safe to call from the engine's
// worker; it reads only what it was given and the file system. Each file is
// digested at most once per run for one identity, so a surviving copy shared
// by many removed copies is read once.
class Check
{
public:
    // The SHA-256 of a whole file; none when it cannot be read or the task is
    // cancelled. Tests hand in their own to act while a check runs.
    using Digest = std::function<std::optional<QString>(const QString &path)>;

    Check(QHash<QString, BigFileCandidate> candidates, QList<DuplicateGroup> groups, QSet<QString> batch,
          Digest digest = {});

    // None allows the removal; a text skips the file with that reason. A
    // candidate no longer there is allowed: the engine finds it gone and
    // reports it as already removed.
    std::optional<QString> validate(const FileItem &item) const;

    // The candidates keyed by canonical path, and the set of those paths.
    static QHash<QString, BigFileCandidate> keyed(const QList<BigFileCandidate> &candidates);

private:
    struct Copy
    {
        QString url;
        QString canonical;
        std::optional<FileSnapshot> snapshot;
    };
    struct Group
    {
        std::optional<QString> retained; // canonical
        QSet<QString> excluded;          // canonical
        QList<Copy> copies;
    };

    // (canonical path, group index), sorted by path.
    using PathIndex = QList<std::pair<QString, qsizetype>>;

    void resolveGroups() const;
    static QList<qsizetype> groupsAtOrInside(const PathIndex &index, const QString &path);
    std::optional<QString> digestOf(const QString &path, const QString &canonical) const;
    static bool contains(const QString &folder, const QString &path);

    QHash<QString, BigFileCandidate> m_candidates;
    mutable QList<Group> m_groups; // canonical paths filled in on first use
    mutable bool m_resolved = false;
    mutable PathIndex m_copyIndex;
    mutable PathIndex m_retainedIndex;
    mutable PathIndex m_excludedIndex;
    mutable QSet<QString> m_excludedFolders;
    QSet<QString> m_batch;
    Digest m_digest;
    mutable QMutex m_mutex;
    // (canonical path, identity at digest time) -> digest
    mutable QHash<QPair<QString, FileSnapshot>, std::optional<QString>> m_digests;
};

} // namespace BigFileRemoval
