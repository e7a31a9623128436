#include "storage/BigFileSelection.h"

#include <QHash>

bool BigFileSelection::showsFile(const BigFile &file, BigFileKind::Kind kind, const QDateTime &now)
{
    switch (kind) {
    case BigFileKind::all:
    case BigFileKind::duplicates:
        return true;
    case BigFileKind::old:
        return file.unusedForAYear(now);
    default:
        return BigFileKind::forFile(file.url) == kind;
    }
}

bool BigFileSelection::countOnce(CountedFiles &counted, const std::optional<FileSnapshot> &snapshot)
{
    if (!snapshot || snapshot->inode == 0)
        return true;
    const std::pair<quint64, quint64> key{snapshot->device, snapshot->inode};
    if (counted.contains(key))
        return false;
    counted.insert(key);
    return true;
}

BigFileSelection BigFileSelection::workOut(const QList<BigFile> &files, const QList<DuplicateGroup> &groups,
                                           const QDateTime &now, const BigFileRemoval::Canonical &canonical)
{
    BigFileSelection out;
    out.candidates = BigFileRemoval::selectedCandidates(files, groups, canonical);

    // Where each selected path shows its tick: one bit per category whose
    // list shows it ticked. The duplicates category ticks the chosen copies
    // of the groups; the other categories tick the chosen files their rule
    // admits. A copy chosen in a group and also listed as a large file goes
    // with the rest, yet its row in the file lists stays unticked: those
    // lists do not show it as chosen.
    QHash<QString, unsigned> shownIn;
    shownIn.reserve(files.size());
    for (const BigFile &file : files) {
        if (!file.selected)
            continue;
        unsigned bits = 0;
        for (BigFileKind::Kind kind : BigFileKind::allCases) {
            if (kind != BigFileKind::duplicates && showsFile(file, kind, now))
                bits |= 1u << kind;
        }
        shownIn[file.url] |= bits;
    }
    for (const DuplicateGroup &group : groups) {
        for (const LargeFile &copy : group.files) {
            if (copy.selected)
                shownIn[copy.url] |= 1u << BigFileKind::duplicates;
        }
    }

    CountedFiles counted;
    for (const BigFileCandidate &candidate : std::as_const(out.candidates)) {
        if (countOnce(counted, candidate.snapshot))
            out.bytes += candidate.size;
        const unsigned bits = shownIn.value(candidate.url);
        for (BigFileKind::Kind kind : BigFileKind::allCases) {
            if (!(bits & (1u << kind)))
                ++out.hidden[size_t(kind)];
        }
    }
    return out;
}
