#pragma once

#include "storage/BigFile.h"
#include "storage/BigFileCandidate.h"
#include "storage/BigFileKind.h"
#include "storage/BigFileRemoval.h"
#include "storage/DuplicateGroup.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <array>
#include <optional>
#include <utility>

// What a selection on the large-files page takes, and what the page says of
// it, worked out in one pass on a worker from a copy of the lists: a change of
// selection costs the GUI thread nothing that grows with the lists.
struct BigFileSelection
{
    QList<BigFileCandidate> candidates; // as BigFileRemoval::selectedCandidates gives them
    qint64 bytes = 0;
    // Per category: how many candidates that category's list does not show ticked.
    std::array<int, BigFileKind::count> hidden{};

    int hiddenIn(BigFileKind::Kind kind) const { return hidden.at(size_t(kind)); }

    // True when the list of `kind` shows the file (the duplicates category
    // shows the listed files too, as the file list underneath the groups).
    static bool showsFile(const BigFile &file, BigFileKind::Kind kind, const QDateTime &now);

    // Space on disk is counted once per file: hard links of one file (the
    // same device and inode) take its blocks once, whichever names are
    // listed. True when `snapshot` names a file not yet in `counted` (which
    // it then joins), or no known file at all.
    using CountedFiles = QSet<std::pair<quint64, quint64>>;
    static bool countOnce(CountedFiles &counted, const std::optional<FileSnapshot> &snapshot);

    static BigFileSelection workOut(const QList<BigFile> &files, const QList<DuplicateGroup> &groups,
                                    const QDateTime &now, const BigFileRemoval::Canonical &canonical);
};
