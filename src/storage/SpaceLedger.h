#pragma once

#include "storage/SpaceSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct SpaceChange;

// The space ledger's shared types and its pure comparisons: the table of
// folders it measures, the comparison periods, the growth of each folder
// between two snapshots and what the folders do not explain, and the search
// for large files that arrived lately.
namespace SpaceLedger {

// One folder the ledger measures. `personal` marks the six folders of the
// user's own files.
struct Root
{
    QString path;
    QString title;
    QString symbol;
    bool personal = false;

    bool operator==(const Root &other) const = default;
};

// The fifteen folders, built anew on every call so the titles follow the
// current language. Paths under the home use FS::home(); "/Applications" is
// the logical system folder.
QList<Root> roots();

// What the page compares the latest snapshot with.
enum class Period { last, week, month };
QString rawValue(Period period);
std::optional<Period> periodFromRaw(const QString &raw);
QString title(Period period);
const QList<Period> &allPeriods();

// A large file found by the new-files search.
struct NewFile
{
    QString path;
    qint64 size = 0;
    QDateTime added; // when it arrived; invalid for "never known"

    bool operator==(const NewFile &other) const = default;
};

// Thresholds the comparison and the page share.
constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 childListing = 20 * kMiB;  // a child is listed in a snapshot from here
constexpr qint64 childMovement = 50 * kMiB; // a child's change is shown from here
constexpr int childLimit = 8;
constexpr qint64 growerLimit = kMiB;             // a folder grew or shrank from here
constexpr qint64 dropLimit = 512 * kMiB;         // free space changed beyond this
constexpr qint64 unexplainedShown = 1024 * kMiB; // the unexplained row from here
constexpr qint64 newFileMinimum = 10 * kMiB;     // the page's "10 MB"
constexpr int newFileLimit = 30;
constexpr int newFileWalkCap = 200000;

// Every root of `roots` with an entry in `to`, compared with `from`, by
// growth, largest first (equal growths in table order).
QList<SpaceChange> changes(const SpaceSnapshot &from, const SpaceSnapshot &to, const QList<Root> &roots);
// The drop of free space minus the growth of the reliable changes.
qint64 unexplained(const SpaceSnapshot &from, const SpaceSnapshot &to, const QList<SpaceChange> &changes);

// Changes that grew by 1 MiB or more, and those that shrank by as much.
QList<SpaceChange> growers(const QList<SpaceChange> &changes);
QList<SpaceChange> shrinkers(const QList<SpaceChange> &changes);
// Whole days between two dates, halves rounded away from zero, at least 1.
int days(const QDateTime &from, const QDateTime &to);

// How free space moved: `dropped` beyond 512 MiB less, `grew` beyond 512 MiB
// more, `barelyChanged` otherwise.
enum class Drop { dropped, barelyChanged, grew };
Drop dropClass(qint64 drop);

// Large files that arrived in `folder` strictly after `since`: hidden items
// skipped, packages taken whole, at most 200,000 items looked at, sizes of at
// least `minSize`, the largest `limit` of them, largest first. Walks the
// disk: call it off the GUI thread. Honours the current task's cancellation.
QList<NewFile> newFiles(const QString &folder, const QDateTime &since, qint64 minSize, int limit);
// newFiles over several roots (10 MB, 30 each), joined, the largest 30.
QList<NewFile> newFilesInRoots(const QList<Root> &roots, const QDateTime &since);

} // namespace SpaceLedger
