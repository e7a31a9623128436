#pragma once

#include "foundation/ScanCoverage.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <system_error>

// File-system helpers shared by every scanner, measurer and remover: where the
// user's folders are (with a test-mode home), how paths are normalised and
// made canonical for comparison, Full Disk Access, and how much disk space a
// file or folder tree occupies.
namespace FS {

// The user's home folder. VESK_TEST_HOME replaces it, but only in the test
// program (process name "VeskTests"), so the product never honours it.
QString home();

// home + "/Library" + "/" + relative (relative may hold several components).
QString userLibrary(const QString &relative = QString());

// True for paths strictly inside Library/Containers or Library/Group Containers.
bool isInContainers(const QString &path);

// True when `path` itself, or a folder above it, is one of `places` (paths
// compared as written, without a trailing slash): a file is gone with any
// removed folder that held it.
bool isAtOrUnder(const QString &path, const QSet<QString> &places);

// Absolute, dot segments removed, "/private" put before /var, /etc and /tmp,
// no trailing slash (except "/"). A comparison key: never opened as such.
QString normalizePath(const QString &path);

// normalizePath with every link above the last component resolved; the last
// component itself is never resolved, so a link keeps its own path. Trailing
// slashes are dropped first: an item is the entry itself, never what a link
// points at. Links are resolved the way the kernel walks the path, so a ".."
// after a link climbs from the link's target.
QString canonicalPath(const QString &path);

// canonicalPath for many paths, each distinct parent folder resolved once.
// A folder is resolved from its own parent's resolved form, so a folder met
// for the first time costs one look at its last component, not a walk of
// every component above it.
class CanonicalCache
{
public:
    QString canonical(const QString &path);

private:
    static QString normalizeRoot(const QString &raw);
    // The kernel's reading of an openable folder path, links resolved as far
    // as the folders exist; cached per folder.
    QString resolvedFolder(const QString &folder);
    QHash<QString, QString> m_parents;  // parent as given -> resolved parent ending in "/"
    QHash<QString, QString> m_resolved; // openable folder -> its resolved form
};

// True when a component of `path` is "." or "..".
bool hasDotComponents(const QString &path);

// The last component of a path ("b" for "/a/b" and "/a/b/"); the path itself
// when it has no slash.
QString lastComponent(const QString &path);

// The path with a leading home folder written as "~" (the home itself, or the
// home followed by "/"), the form the windows show (and the junk search
// matches against). Other paths come back unchanged.
QString tildePath(const QString &path);

// The per-user temporary folder and its sibling "C" (the system's per-user
// cache folder), in this order.
QStringList userTempRoots();

// --- Full Disk Access ---------------------------------------------------------

// Tries the protected files under the user's Library (TCC.db, Safari's
// CloudTabs.db, Safari's Bookmarks.plist): the first that exists decides by
// whether it opens for reading; with none of them, whether Library/Safari lists.
bool probeFullDiskAccess();
// The process-wide answer: probed on first need, rewritten by whoever probes
// again (status refresh, permission centre) with setHasFullDiskAccess.
bool hasFullDiskAccess();
void setHasFullDiskAccess(bool granted);
// The one line said when the system has no Full Disk Access setting to open.
QString fullDiskAccessSettingsMissing();

// --- Small helpers -------------------------------------------------------------

// The content modification date; empty when it cannot be read.
std::optional<QDateTime> modificationDate(const QString &path);
// True for "no such file" errors (ENOENT).
bool isNoSuchFile(const std::error_code &error);
// A file opened for reading; null with `error` set to the system's error.
std::unique_ptr<QFile> openForReading(const QString &path, std::error_code &error);
// Text from a fixed buffer the system filled: bytes up to the first NUL
// (or the whole buffer), UTF-8 with invalid sequences replaced.
QString fromCBytes(const char *bytes, qsizetype size);
// True when a file name (or a whole path) read from the system as bytes comes
// back as the same bytes once decoded to text and encoded again. Only then
// does the text name the entry: a name that is not valid UTF-8 decodes with
// replacement characters and the text names nothing on disk.
bool nameRoundTrips(QByteArrayView bytes);
// Each byte of a digest as two lower-case hex digits, in order.
QStringList hexPairs(const QByteArray &digest);

// --- Measurement ----------------------------------------------------------------

// Folder names under which browsers and web views keep offline site data.
const QSet<QString> &browserStoreNames();

// How much disk space an item occupies, and how completely it could be read.
struct Measurement
{
    enum class Status {
        complete,   // everything was read
        partial,    // walked to the end, but some entries could not be read
        unreadable, // the item itself could not be read or listed
        missing,    // the item does not exist
        cancelled,  // the walk was cut short
    };

    qint64 bytes = 0; // allocated bytes of the files counted
    Status status = Status::complete;
    ScanCoverage coverage;
    bool containsOfflineData = false; // the tree is or holds a browser store folder

    bool operator==(const Measurement &other) const = default;
};

// The allocated size of the file or folder tree at `path`: files count their
// allocated blocks (a hard-linked file once per walk); links are not followed
// and count nothing; nested volumes are skipped. Synchronous: call it from a
// background thread, where it takes a slot of DirectoryIOBudget::shared() for
// the walk. Honours the current task's cancellation (see Task).
Measurement allocatedSize(const QString &path);

// Measures every path with at most `width` (at least 1) measurements running
// at once, started in the given order. Blocks until done; the walks run on a
// thread pool and inherit the calling task's cancellation. Paths not measured
// because of cancellation are reported `cancelled`. One entry per distinct path.
QHash<QString, Measurement> measureAll(const QStringList &paths, int width);

// A short, user-readable text for a system error met while reading.
QString readErrorText(int errnum);

} // namespace FS
