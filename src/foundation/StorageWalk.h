#pragma once

#include "foundation/FileSnapshot.h"
#include "foundation/ScanCoverage.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

class QThreadPool;

// One entry met by a StorageWalk, with the one statx the walk took of it:
// the type, sizes, dates and snapshot all come from that call.
struct WalkEntry
{
    const std::string *folder = nullptr; // path of the folder listing it, as bytes
    const char *name = nullptr;
    int depth = 1;          // 1 for the root's own children
    int worker = 0;         // which thread of a shared walk met it (0 to kMaxWorkers - 1)
    int error = 0;          // statx's errno; 0 when the values below are valid
    dev_t folderDevice = 0; // device of the folder listing it
    struct statx st
    {};

    bool readable() const { return error == 0; }
    bool isDirectory() const { return readable() && S_ISDIR(st.stx_mode); }
    bool isSymlink() const { return readable() && S_ISLNK(st.stx_mode); }
    bool isRegular() const { return readable() && S_ISREG(st.stx_mode); }
    // A folder the system shows as one file (an application, a bundle).
    bool isPackage() const;
    // A folder where another volume is mounted.
    bool isVolume() const;
    qint64 allocatedBytes() const { return qint64(st.stx_blocks) * 512; }
    qint64 logicalSize() const { return qint64(st.stx_size); }
    std::optional<QDateTime> modified() const;
    std::optional<QDateTime> accessed() const;
    // The birth time, where the file system keeps one.
    std::optional<QDateTime> created() const;
    FileSnapshot snapshot() const;

    QString path() const;
    QString folderPath() const;
    // True when the path's bytes decode to text that encodes back to them, so
    // the text names this entry.
    bool pathIsText() const;
};

// The walk under the large-file and the duplicate finders: each folder is
// opened relative to its parent and read once, hidden entries (names starting
// with ".") are passed over, each entry gets one statx without following
// links, and a folder is entered only when the visitor asks for it and no
// other volume is mounted there. Folders that cannot be opened or read are
// recorded in the coverage with the default reason, and the walk goes on.
class StorageWalk
{
public:
    enum class Step {
        pass,    // go on with the next entry (a folder is not entered)
        descend, // enter this folder
        stop,    // end the whole walk
    };
    using Visitor = std::function<Step(const WalkEntry &)>;

    // Walks the tree below `root`. False when the root cannot be listed: a
    // missing root silently, any other failure recorded in `coverage`.
    static bool run(const QString &root, ScanCoverage &coverage, const Visitor &visit);

    // The same walk shared out between several threads, as the folder measure
    // does: the calling thread takes a slot of DirectoryIOBudget (unless it is
    // the GUI thread, which walks alone) and starts alone; once the tree proves
    // large, helpers take the free slots and the upper folders go to a short
    // shared queue. On a device that answers fast (folders of a cold walk
    // that open in far less than a disk's seek) each slot held carries up to
    // four threads (kMaxWorkers at most); a warm walk, a rotating
    // disk, or a machine saving power or running hot keep one per slot. The visitor is called from every worker at
    // once; each entry's `worker` tells which one, so that the visitor keeps one result per worker and merges them
    // after the walk. Folders come in no fixed order. Every helper has ended and given its slot back when it returns.
    // Unreadable folders are listed by path. Honours the current task's
    // cancellation (then it returns early, and `coverage.cancelled` is set).
    static bool runShared(const QString &root, ScanCoverage &coverage, const Visitor &visit);
    static constexpr int kMaxWorkers = 16;

    // The pool the storage walks run on (they block their thread throughout).
    static QThreadPool &pool();

private:
    // Opens the walk's root (already cleaned) as a scan opens its start
    // folder: a link at its place (or, in the home, above it) is never
    // walked. -1 when it cannot be opened: a missing root silently, any other
    // failure recorded in `coverage`.
    static int openRoot(const QString &given, ScanCoverage &coverage);
};
