#include "storage/BigFileRemoval.h"

#include "foundation/FS.h"
#include "foundation/FileDigest.h"
#include "foundation/Lang.h"

#include <QFile>
#include <QMutexLocker>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <span>
#include <vector>

#include <sys/stat.h>

namespace BigFileRemoval {

namespace {

bool inside(const QString &path, const QString &folder)
{
    if (folder == QStringLiteral("/"))
        return path.size() > 1 && path.startsWith(u'/');
    return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == u'/';
}

// True when `path` is a key of `keyed` or lies inside one.
template<typename Keyed>
bool covered(const QString &path, const Keyed &keyed)
{
    if (keyed.contains(path))
        return true;
    QString folder = path;
    for (qsizetype slash = folder.lastIndexOf(u'/'); slash >= 0; slash = folder.lastIndexOf(u'/')) {
        folder.truncate(slash == 0 ? 1 : slash);
        if (keyed.contains(folder))
            return true;
        if (slash == 0)
            break;
    }
    return false;
}

BigFileCandidate candidateOf(const LargeFile &file)
{
    return {file.url, file.size, file.modified, file.logicalSize, file.snapshot};
}

BigFileCandidate candidateOf(const BigFile &file)
{
    return {file.url, file.size, file.modified, file.logicalSize, file.snapshot};
}

// Where a selected entry comes from: a listed file or a copy of a group. The
// choice is made on these, and each candidate is copied out once at the end.
struct Source
{
    const BigFile *file = nullptr;
    const LargeFile *copy = nullptr;

    const QString &url() const { return file ? file->url : copy->url; }
    BigFileCandidate candidate() const { return file ? candidateOf(*file) : candidateOf(*copy); }
};

} // namespace

QList<BigFileCandidate> selectedCandidates(const QList<BigFile> &files, const QList<DuplicateGroup> &groups,
                                           const Canonical &canonical)
{
    // Every selected entry in listing order, with its canonical path; the
    // table says which entry a path stands for (a later one wins).
    std::vector<std::pair<QString, Source>> entries;
    entries.reserve(size_t(files.size() + groups.size() * 2));
    QHash<QString, size_t> keyed;
    keyed.reserve(files.size() + groups.size() * 2);
    // The listed entries alone: only they can be folders holding a copy (the
    // copies of a group are files), so only they are looked up as folders
    // above a copy, in a table that stays small.
    QSet<QString> listed;
    for (const BigFile &file : files) {
        if (file.selected) {
            QString key = canonical(file.url);
            listed.insert(key);
            keyed.insert(key, entries.size());
            entries.emplace_back(std::move(key), Source{&file, nullptr});
        }
    }
    // Each copy's canonical path is worked out once, in group order.
    QList<QString> copyKeys;
    for (const DuplicateGroup &group : groups) {
        for (const LargeFile &file : group.files) {
            copyKeys.append(canonical(file.url));
            if (file.selected) {
                keyed.insert(copyKeys.constLast(), entries.size());
                entries.emplace_back(copyKeys.constLast(), Source{nullptr, &file});
            }
        }
    }
    qsizetype groupStart = 0;
    for (const DuplicateGroup &group : groups) {
        const qsizetype start = groupStart;
        groupStart += group.files.size();
        if (group.files.isEmpty())
            continue;
        const std::span<const QString> keys(copyKeys.constData() + start, size_t(group.files.size()));
        const bool all = std::all_of(keys.begin(), keys.end(), [&](const QString &path) {
            return keyed.contains(path) || (!listed.isEmpty() && covered(path, listed));
        });
        if (!all)
            continue;
        // The first copy stays, and so does every folder entry holding it:
        // those are its ancestors, looked up one by one.
        QString first = copyKeys.at(start);
        keyed.remove(first);
        listed.remove(first);
        for (qsizetype slash = first.lastIndexOf(u'/'); slash >= 0; slash = first.lastIndexOf(u'/')) {
            first.truncate(slash == 0 ? 1 : slash);
            if (listed.remove(first))
                keyed.remove(first);
            if (slash == 0)
                break;
        }
    }
    QList<BigFileCandidate> out;
    out.reserve(keyed.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto found = keyed.constFind(entries[i].first);
        if (found != keyed.constEnd() && found.value() == i)
            out.append(entries[i].second.candidate());
    }
    return out;
}

QList<BigFileCandidate> inPathOrder(QList<BigFileCandidate> candidates)
{
    std::sort(candidates.begin(), candidates.end(),
              [](const BigFileCandidate &a, const BigFileCandidate &b) { return a.url < b.url; });
    return candidates;
}

QString changedOrInaccessibleText()
{
    return Lang::pick("文件已变化或无法检查，请重新扫描", "File changed or inaccessible — rescan");
}

QString changedSinceScanText()
{
    return Lang::pick("扫描后文件被改过，已跳过，请重新扫描", "Changed since the scan — skipped");
}

QString retainedOrExcludedText()
{
    return Lang::pick("此位置已标记保留或排除，已跳过", "Location is retained or excluded — skipped");
}

QString groupChangedText()
{
    return Lang::pick("重复组已变化，请重新扫描", "Duplicate group changed — rescan");
}

QString noIdenticalCopyText()
{
    return Lang::pick("没有找到内容相同、仍然保留着的副本，已跳过", "No identical copy remains — skipped");
}

QString changedDuringValidationText()
{
    return Lang::pick("检查时文件发生变化，已跳过", "File changed during validation — skipped");
}

Check::Check(QHash<QString, BigFileCandidate> candidates, QList<DuplicateGroup> groups, QSet<QString> batch,
             Digest digest)
    : m_candidates(std::move(candidates))
    , m_batch(std::move(batch))
    , m_digest(std::move(digest))
{
    if (!m_digest)
        m_digest = [](const QString &path) { return FileDigest::sha256(path, -1); };
    // Canonical paths are worked out on first use, on the engine's worker.
    m_groups.reserve(groups.size());
    for (const DuplicateGroup &group : groups) {
        Group g;
        if (group.retainedURL)
            g.retained = *group.retainedURL;
        g.excluded = group.excludedFolders;
        for (const LargeFile &file : group.files)
            g.copies.append({file.url, QString(), file.snapshot});
        m_groups.append(std::move(g));
    }
}

QHash<QString, BigFileCandidate> Check::keyed(const QList<BigFileCandidate> &candidates)
{
    QHash<QString, BigFileCandidate> out;
    for (const BigFileCandidate &candidate : candidates)
        out.insert(FS::canonicalPath(candidate.url), candidate);
    return out;
}

bool Check::contains(const QString &folder, const QString &path)
{
    return folder == path || inside(path, folder);
}

std::optional<QString> Check::digestOf(const QString &path, const QString &canonical) const
{
    const std::optional<FileSnapshot> now = FileSnapshot::capture(path);
    if (!now)
        return m_digest(path);
    const QPair<QString, FileSnapshot> key(canonical, *now);
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_digests.constFind(key);
        if (found != m_digests.constEnd())
            return found.value();
    }
    const std::optional<QString> digest = m_digest(path);
    QMutexLocker lock(&m_mutex);
    m_digests.insert(key, digest);
    return digest;
}

void Check::resolveGroups() const
{
    QMutexLocker lock(&m_mutex);
    if (m_resolved)
        return;
    // The copies, the kept copy and the excluded folders as the kernel sees
    // them, and indexes of them by path, so that one file's check looks only
    // at the groups that concern it.
    FS::CanonicalCache cache;
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        Group &group = m_groups[g];
        for (Copy &copy : group.copies) {
            copy.canonical = cache.canonical(copy.url);
            m_copyIndex.append({copy.canonical, g});
        }
        if (group.retained) {
            group.retained = cache.canonical(*group.retained);
            m_retainedIndex.append({*group.retained, g});
        }
        QSet<QString> excluded;
        for (const QString &folder : std::as_const(group.excluded)) {
            const QString resolved = cache.canonical(folder);
            excluded.insert(resolved);
            m_excludedIndex.append({resolved, g});
            m_excludedFolders.insert(resolved);
        }
        group.excluded = excluded;
    }
    for (PathIndex *index : {&m_copyIndex, &m_retainedIndex, &m_excludedIndex})
        std::sort(index->begin(), index->end());
    m_resolved = true;
}

QList<qsizetype> Check::groupsAtOrInside(const PathIndex &index, const QString &path)
{
    // The path itself, then everything below it: "<path>/" starts one
    // contiguous run of the sorted paths.
    QList<qsizetype> groups;
    const auto byPath = [](const std::pair<QString, qsizetype> &entry, const QString &p) { return entry.first < p; };
    for (auto it = std::lower_bound(index.cbegin(), index.cend(), path, byPath);
         it != index.cend() && it->first == path; ++it)
        groups.append(it->second);
    const QString below = path == QStringLiteral("/") ? path : path + u'/';
    for (auto it = std::lower_bound(index.cbegin(), index.cend(), below, byPath);
         it != index.cend() && it->first.startsWith(below); ++it)
        groups.append(it->second);
    return groups;
}

std::optional<QString> Check::validate(const FileItem &item) const
{
    // 1. The file is one of the candidates and can be looked at now.
    const QString canonical = FS::canonicalPath(item.url);
    const auto found = m_candidates.constFind(canonical);
    if (found == m_candidates.constEnd())
        return changedOrInaccessibleText();
    const std::optional<FileSnapshot> before = FileSnapshot::capture(item.url);
    if (!before) {
        // Already gone (moved or deleted elsewhere since the scan): nothing of
        // it can be lost, and the engine reports it as already removed, so
        // the page drops its row instead of offering it again.
        struct stat st;
        if (::lstat(QFile::encodeName(item.url).constData(), &st) != 0 && errno == ENOENT)
            return std::nullopt;
        return changedOrInaccessibleText();
    }
    const BigFileCandidate &candidate = found.value();

    // 2. Unchanged since the scan.
    if (candidate.snapshot) {
        if (*before != *candidate.snapshot)
            return changedSinceScanText();
    } else {
        const qint64 expected = candidate.logicalSize.value_or(candidate.size);
        const bool sameDate =
            candidate.modified ? *candidate.modified == before->modified : !before->modified.isValid();
        if (before->logicalSize != expected || !sameDate)
            return changedSinceScanText();
    }

    resolveGroups();

    // 3. Not a location the user keeps or left out: no kept copy at or
    // inside it, no excluded folder at, inside or above it.
    if (!groupsAtOrInside(m_retainedIndex, canonical).isEmpty()
        || !groupsAtOrInside(m_excludedIndex, canonical).isEmpty() || covered(canonical, m_excludedFolders))
        return retainedOrExcludedText();

    // 4. A duplicate goes only while an identical copy stays: the groups
    // with a copy at or inside it, each once, in group order.
    QList<qsizetype> concerned = groupsAtOrInside(m_copyIndex, canonical);
    std::sort(concerned.begin(), concerned.end());
    concerned.erase(std::unique(concerned.begin(), concerned.end()), concerned.end());
    for (const qsizetype g : std::as_const(concerned)) {
        const Group &group = m_groups.at(g);
        QList<const Copy *> members;
        QList<const Copy *> remaining;
        for (const Copy &copy : group.copies) {
            if (contains(canonical, copy.canonical))
                members << &copy;
        }
        if (members.isEmpty())
            continue;
        for (const Copy &copy : group.copies) {
            if (!covered(copy.canonical, m_batch) && FileSnapshot::capture(copy.url))
                remaining << &copy;
        }
        for (const Copy *member : std::as_const(members)) {
            if (member->snapshot && !FileSnapshot::isUnchanged(member->url, member->snapshot))
                return groupChangedText();
            const std::optional<QString> digest = digestOf(member->url, member->canonical);
            if (!digest)
                return noIdenticalCopyText();
            bool twin = false;
            for (const Copy *copy : std::as_const(remaining)) {
                const std::optional<QString> other = digestOf(copy->url, copy->canonical);
                if (other && *other == *digest) {
                    twin = true;
                    break;
                }
            }
            if (!twin)
                return noIdenticalCopyText();
        }
    }

    // 5. Still the file looked at in step 1.
    const std::optional<FileSnapshot> after = FileSnapshot::capture(item.url);
    if (!after || *after != *before)
        return changedDuringValidationText();
    return std::nullopt;
}

} // namespace BigFileRemoval
