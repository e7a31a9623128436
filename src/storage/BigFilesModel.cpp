/*
 * Keeps the large-files page's lists and carries them through scanning, selecting and removing.
 * startScan walks the chosen roots on a worker that fills a ScanResult from copies of the
 * settings, and publish installs that result in the members on the GUI thread. Ticks live in the
 * listed files and in the copies of the groups; after a change of ticks, refreshSelection works
 * out the candidates and totals on a worker. Both jobs are numbered, so an answer overtaken by a
 * newer request is dropped. A removal works out its candidates afresh, hands them to the deletion
 * engine with a per-file check, and takes what went out of the lists.
 */
#include "storage/BigFilesModel.h"

#include "foundation/IfAlive.h"
#include "storage/DiskMapModel.h"

#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/StorageWalk.h"
#include "platform/system/HostPlaces.h"
#include "storage/BigFileList.h"
#include "storage/BigFileRemoval.h"
#include "storage/BigFileSelection.h"
#include "storage/DuplicateChoice.h"
#include "storage/DuplicateFinder.h"
#include "storage/DuplicateRowList.h"
#include "storage/LargeFileFinder.h"
#include "storage/ProjectMarkers.h"
#include "storage/RecentlyUsed.h"
#include "storage/StorageSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent>
#include <algorithm>
#include <limits>

namespace {

// Decimal megabytes: a minimum of 100 on the page means 100000000 bytes.
constexpr qint64 kMegabyte = 1000000;
// Handed to the walk beside the page's own threshold, so changing the minimum size leaves the
// floor for duplicate candidates as it is.
constexpr qint64 kDuplicateMinBytes = 1000000;
constexpr int kDefaultMinMB = 100;

// The folders are returned whether or not they exist. readRoots drops the missing ones, while
// locationFolders offers them all.
QStringList defaultFolders()
{
    // Under the names the home gives them (~/下载 and ~/Videos on a Linux
    // home set up in Chinese, ~/Movies on a Mac).
    using platform::UserFolder;
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    return {places.userFolder(UserFolder::downloads), places.userFolder(UserFolder::desktop),
            places.userFolder(UserFolder::documents), places.userFolder(UserFolder::videos)};
}

QStringList readRoots()
{
    const std::optional<QStringList> saved = StorageSettings::bigFilesRoots.stored();
    // An empty saved list counts as nothing saved: after the last folder is unticked, the next
    // model built starts from the default folders again.
    if (saved && !saved->isEmpty())
        return *saved;
    QStringList roots;
    for (const QString &folder : defaultFolders()) {
        if (QFileInfo(folder).isDir())
            roots << folder;
    }
    return roots;
}

// The stored minimum, or 100 when it is not an integer, negative, too large
// for the page's integer or so large that its bytes leave the 64-bit range.
int readMinSize()
{
    const std::optional<qint64> stored = StorageSettings::bigFilesMinMB.stored();
    if (!stored || *stored < 0 || *stored > std::numeric_limits<int>::max() || !BigFilesModel::minBytes(*stored))
        return kDefaultMinMB;
    // The range test above makes this cast lossless. The largest value it lets through, 2147483647
    // MB, is about 2.1 million billion bytes, well inside 64 bits.
    return int(*stored);
}

QString countText(qint64 count)
{
    // The locale is fixed, so 12345 reads "12,345" whatever the system's number format is.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}

} // namespace

// Filled by the worker alone and moved to the GUI thread whole, so the page never sees half of a
// scan.
struct BigFilesModel::ScanResult
{
    QList<BigFile> files;
    QList<DuplicateGroup> groups;
    // Runs parallel to groups: entry i tells whether group i has a copy inside a project. Whatever
    // adds or drops a group must do the same here.
    QList<bool> projectGroups;
    // From the path as listed to its canonical path, for listed files and copies alike. It later
    // spares the selection work a file system lookup per path.
    QHash<QString, QString> canonical;
    ScanCoverage coverage;
    // When set, the lists above may be incomplete and the whole result is discarded.
    bool cancelled = false;
    QDateTime startedAt; // before the walk: anything changed after it changed since the scan
};

BigFilesModel::BigFilesModel(QObject *parent)
    : QObject(parent)
    , m_roots(readRoots())
    , m_minSizeMB(readMinSize())
    , m_shownFiles(new BigFileList(*this, this))
    , m_duplicateRows(new DuplicateRowList(*this, this))
{
    CoreSettings::deleteMode.onChanged(this, [this] { emit permanentChanged(); });
    // A switch redraws the status line in the new language.
    CoreSettings::language.onChanged(this, [this] {
        if (m_status)
            emit statusChanged();
    });
    // What any page removed (the space map, a clean-up, this page) leaves
    // the lists, so a copy or a file gone elsewhere is not listed as there.
    connect(&CleanRecords::shared(), &CleanRecords::recordWritten, this,
            [this](const CleanRecord &record, const QStringList &removed) {
                // Its undo puts them back: the page then lists again, as
                // after an undo of its own removals.
                if (forgetRemoved(removed))
                    m_records.add(record.id);
            });
}

bool BigFilesModel::permanent() const
{
    return DeleteMode::current() == DeleteMode::permanent;
}

BigFilesModel::~BigFilesModel()
{
    // The walk uses copies taken when it started, so it could run on without the model; cancelling
    // spares that work.
    if (m_task)
        m_task->cancel();
}

std::optional<qint64> BigFilesModel::minBytes(qint64 megabytes)
{
    // The limit is divided instead of the input multiplied, so the test itself cannot overflow.
    // 9223372036854 MB still passes; one more would exceed the 64-bit range and gives none.
    if (megabytes < 0 || megabytes > std::numeric_limits<qint64>::max() / kMegabyte)
        return std::nullopt;
    return megabytes * kMegabyte;
}

QString BigFilesModel::coverageSummary() const
{
    return m_coverage.summary();
}

void BigFilesModel::setStatus(std::function<QString()> status)
{
    // The status is kept as a function, not as text, so the same line can be built again in
    // another language when the language setting changes.
    m_status = std::move(status);
    emit statusChanged();
}

// --- Settings ---------------------------------------------------------------

void BigFilesModel::setMinSizeMB(int megabytes)
{
    if (megabytes >= 0 && megabytes != m_minSizeMB) {
        m_minSizeMB = megabytes;
        emit minSizeMBChanged();
    }
    // Saved even when the value did not change or was refused, so a stored minimum that
    // readMinSize turned down is replaced by the one in use. The running lists stay as they are;
    // the next startScan reads the new minimum.
    saveMinSize();
}

void BigFilesModel::saveMinSize()
{
    StorageSettings::bigFilesMinMB.set(qint64(m_minSizeMB));
}

void BigFilesModel::saveRoots()
{
    StorageSettings::bigFilesRoots.set(m_roots);
}

void BigFilesModel::toggleRoot(const QString &path, bool on)
{
    // Paths are compared as plain text, so the caller must pass the spelling that locationFolders
    // gave out. A call that changes nothing neither saves nor signals.
    if (on) {
        if (m_roots.contains(path))
            return;
        m_roots << path;
    } else {
        if (m_roots.removeAll(path) == 0)
            return;
    }
    saveRoots();
    emit rootsChanged();
}

void BigFilesModel::addRoot(const QString &path)
{
    // The folder chooser hands over a URL.
    const QString local = path.startsWith(QStringLiteral("file:")) ? QUrl(path).toLocalFile() : path;
    const QString folder = local.isEmpty() ? QString() : QDir::cleanPath(local);
    if (folder.isEmpty() || m_roots.contains(folder))
        return;
    m_roots << folder;
    saveRoots();
    emit rootsChanged();
}

QString BigFilesModel::homeFolder() const
{
    return FS::home();
}

QVariantList BigFilesModel::locationFolders() const
{
    // The default folders come first and stay listed when unticked. A folder the user added is
    // known only through m_roots, so it leaves this list once it is unticked.
    QStringList folders = defaultFolders();
    for (const QString &root : m_roots) {
        if (!folders.contains(root))
            folders << root;
    }
    QVariantList out;
    for (const QString &folder : std::as_const(folders))
        out << QVariantMap{{QStringLiteral("path"), folder},
                           {QStringLiteral("title"), FS::tildePath(folder)},
                           {QStringLiteral("checked"), m_roots.contains(folder)}};
    return out;
}

QString BigFilesModel::checkedFolders() const
{
    QStringList names;
    for (const QString &root : m_roots)
        names << DiskMapModel::displayName(root);
    return names.join(Lang::pick("、", ", "));
}

// --- Scan -------------------------------------------------------------------

void BigFilesModel::pageShown()
{
    // A task of its own, so the page draws once before its scan begins.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested when the queued call runs, not when it is posted: if the page is shown twice
            // in quick succession, the first call starts the scan and the second finds it running.
            if (!m_scannedOnce && !m_scanning)
                startScan();
        },
        Qt::QueuedConnection);
}

void BigFilesModel::startScan()
{
    // A new scan replaces one still under way. Cancelling only asks the old walk to stop; the
    // generation number below is what keeps its late answers out.
    if (m_task)
        m_task->cancel();
    const Task::Token token;
    m_task = token;
    const quint64 generation = ++m_generation;
    const bool wasScanning = m_scanning;
    m_scanning = true;
    setStatus([] { return Lang::pick("准备中…", "Preparing…"); });
    // Only the coverage is reset here. The files and groups of the previous scan stay in place
    // until publish replaces them.
    m_coverage = ScanCoverage();
    // On a restart the flag was already true, so there is no change to announce.
    if (!wasScanning)
        emit scanningChanged();
    emit resultsChanged();

    // The settings are copied on the GUI thread, so ticking a folder or changing the minimum
    // during the walk does not affect it.
    const QStringList roots = m_roots;
    const qint64 threshold = minBytes(m_minSizeMB).value_or(kDefaultMinMB * kMegabyte);
    const QString home = FS::home();
    QPointer<BigFilesModel> self(this);
    const auto post = [self, generation](std::function<QString()> line) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, line] {
                // Progress lines arrive through the event queue and can be late. One from a
                // replaced scan, or one delivered after publish cleared m_scanning, must not
                // overwrite the current status.
                if (self && self->m_generation == generation && self->m_scanning)
                    self->setStatus(line);
            },
            Qt::QueuedConnection);
    };
    const LargeFileFinder::Progress largeProgress = [post](int count, const QString &folder) {
        post([count, folder] {
            return Lang::isEnglish() ? countText(count) + QStringLiteral(" files checked")
                                     : QStringLiteral("已检查 ") + countText(count) + QStringLiteral(" 个文件 · ")
                                           + FS::tildePath(folder);
        });
    };
    QtConcurrent::run(&StorageWalk::pool(), Task::inherit(token, [roots, threshold, home, largeProgress, post] {
        ScanResult result;
        result.startedAt = Clock::shared().now();
        FS::CanonicalCache canonical;
        QSet<QString> seen;
        QList<LargeFile> found;
        // One walk per root finds the large files and the duplicate candidates.
        DuplicateCandidates candidates;
        for (const QString &root : roots) {
            const LargeFileFinder::Summary summary =
                LargeFileFinder::find(root, threshold, std::nullopt, largeProgress, kDuplicateMinBytes, candidates);
            result.coverage.markUnreadable(summary.coverage.unchecked, summary.coverage.reasons,
                                           summary.coverage.cancelled);
            for (const LargeFile &file : summary.files) {
                const QString path = canonical.canonical(file.url);
                // Stored before the test for repeats, so every spelling under which a file was
                // found has its canonical path on record, also the spellings that are not listed.
                result.canonical.insert(file.url, path);
                // Roots may overlap or reach one folder through a link. With both /data and
                // /data/films chosen, /data/films/a.mov is found twice; the first find is listed
                // and the second skipped.
                if (!seen.contains(path)) {
                    seen.insert(path);
                    found << file;
                }
            }
            // Looked at after each root, so no further root is walked once the task is cancelled.
            if (Task::isCancelled()) {
                result.cancelled = true;
                return result;
            }
        }

        post([] { return Lang::pick("正在查找重复文件…", "Finding duplicates…"); });
        // The candidates of all roots are compared together, so a copy under one root can be
        // matched with a copy under another.
        const DuplicateFinder::Summary duplicates =
            DuplicateFinder::compare(std::move(candidates), [post](const DuplicateFinder::Line &line) { post(line); });
        result.coverage.markUnreadable(duplicates.coverage.unchecked, duplicates.coverage.reasons,
                                       duplicates.coverage.cancelled);
        if (Task::isCancelled()) {
            result.cancelled = true;
            return result;
        }

        const RecentlyUsed recent = RecentlyUsed::load();
        result.files.reserve(found.size());
        for (const LargeFile &file : std::as_const(found)) {
            BigFile big;
            big.id = QUuid::createUuid();
            big.url = file.url;
            big.size = file.size;
            big.modified = file.modified;
            big.logicalSize = file.logicalSize;
            big.snapshot = file.snapshot;
            big.lastOpened = recent.lastUsed(file.url);
            // The date falls back in steps: the recently-used record first, then the access time,
            // then the modification time. The "old" category and the sort by age both build on the
            // result.
            if (!big.lastOpened)
                big.lastOpened = file.accessed ? file.accessed : file.modified;
            result.files << big;
        }
        // Largest first, with equal sizes left in the order they were found. visibleFiles relies
        // on this order when it does not sort by age.
        std::stable_sort(result.files.begin(), result.files.end(),
                         [](const BigFile &a, const BigFile &b) { return a.size > b.size; });

        // Made canonical because it is passed on together with the canonical paths of the copies;
        // a linked Downloads folder would otherwise be spelled differently from the files inside
        // it.
        const QString downloads =
            canonical.canonical(platform::HostPlaces::forHome(home).userFolder(platform::UserFolder::downloads));
        ProjectMarkers markers;
        // The group is copied on purpose: the default selection changes its ticks before it is
        // added to the result.
        for (DuplicateGroup group : duplicates.groups) {
            QStringList paths;
            bool project = false;
            for (const LargeFile &file : std::as_const(group.files)) {
                const QString path = canonical.canonical(file.url);
                // One entry per copy in the order of group.files, so paths and copies match by
                // index.
                paths << path;
                result.canonical.insert(file.url, path);
                // One copy inside a project marks the whole group, and once one is found the
                // remaining copies are not looked up.
                project = project || markers.isProjectPath(file.url);
            }
            DuplicateChoice::applyDefaultSelection(group, project, paths, downloads);
            result.groups << group;
            result.projectGroups << project;
        }
        return result;
    })).then(qApp, ifAlive(this, [this, generation, token](ScanResult result) {
                 // On a later turn of the event loop, also when the walk ended
                 // before this continuation was attached (it then runs at once,
                 // inside startScan): a scan is under way when startScan returns.
                 QMetaObject::invokeMethod(
                     this,
                     [this, generation, token, result = std::move(result)]() mutable {
                         // A refused result changes nothing, not even m_scanning: that flag then
                         // belongs to whatever made this scan out of date, such as a newer
                         // startScan.
                         if (generation != m_generation || token.isCancelled() || result.cancelled)
                             return;
                         publish(std::move(result));
                     },
                     Qt::QueuedConnection);
             }));
}

void BigFilesModel::publish(ScanResult result)
{
    m_task.reset();
    m_coverage = result.coverage;
    m_files = std::move(result.files);
    m_groups = std::move(result.groups);
    m_projectGroups = std::move(result.projectGroups);
    m_canonical = std::move(result.canonical);
    m_scannedAt = result.startedAt;
    // The flags change before any signal goes out, so a slot that reads the model sees a finished
    // scan. Clearing m_scanning also silences progress lines still in the queue.
    m_scanning = false;
    m_scannedOnce = true;
    // Has to follow the assignments above, since the counts are taken from the new lists, and
    // precede refreshShown, which reloads the rows for the chosen category. If the current
    // category is empty, the first one with content is taken; if all are empty, the choice stays.
    if (itemCount(m_category) == 0) {
        for (BigFileKind::Kind kind : BigFileKind::allCases) {
            if (itemCount(kind) > 0) {
                m_category = kind;
                break;
            }
        }
    }
    refreshShown();
    emit categoryChanged();
    emit scanningChanged();
    emit resultsChanged();
}

void BigFilesModel::setFiles(const QList<BigFile> &files)
{
    if (files == m_files)
        return;
    // m_canonical is left alone: canonicalOf asks the file system about any path the last scan did
    // not record.
    m_files = files;
    refreshShown();
    emit resultsChanged();
}

void BigFilesModel::setGroups(const QList<DuplicateGroup> &groups)
{
    m_groups = groups;
    ProjectMarkers markers;
    // The flags are matched to groups by index, so they are rebuilt from scratch together with the
    // groups.
    m_projectGroups.clear();
    for (const DuplicateGroup &group : m_groups) {
        bool project = false;
        for (const LargeFile &file : group.files)
            project = project || markers.isProjectPath(file.url);
        m_projectGroups << project;
    }
    refreshShown();
    emit resultsChanged();
}

QString BigFilesModel::canonicalOf(const QString &url) const
{
    const auto found = m_canonical.constFind(url);
    return found != m_canonical.constEnd() ? found.value() : FS::canonicalPath(url);
}

// --- Categories -------------------------------------------------------------

void BigFilesModel::setCategory(const QString &raw)
{
    const std::optional<BigFileKind::Kind> kind = BigFileKind::fromRawValue(raw);
    if (!kind || *kind == m_category)
        return;
    m_category = *kind;
    // Only the rows change with the category. The selection is the same, but hiddenSelectedCount
    // reads the entry of the current category, so its readers are told without working anything
    // out again.
    m_shownFiles->reload();
    emit categoryChanged();
    emit selectionChanged();
}

void BigFilesModel::setSortByAge(bool on)
{
    if (on == m_sortByAge)
        return;
    m_sortByAge = on;
    // Order has no bearing on what is selected, so refreshSelection is not needed.
    m_shownFiles->reload();
    emit sortByAgeChanged();
}

// Returns positions in m_files, not files. They are valid only until that list is replaced, as
// publish, setFiles and forget do.
QList<int> BigFilesModel::visibleFiles(BigFileKind::Kind kind) const
{
    QList<int> out;
    out.reserve(m_files.size());
    const QDateTime now = Clock::shared().now();
    for (int i = 0; i < m_files.size(); ++i) {
        if (BigFileSelection::showsFile(m_files.at(i), kind, now))
            out << i;
    }
    if (m_sortByAge) {
        std::stable_sort(out.begin(), out.end(), [this](int a, int b) {
            const std::optional<QDateTime> &x = m_files.at(a).lastOpened;
            const std::optional<QDateTime> &y = m_files.at(b).lastOpened;
            // Files without a date sort first. Two without a date compare as equal, which
            // std::stable_sort requires: the result is true only when x is missing and y is
            // present.
            if (!x || !y)
                return !x && y;
            return *x < *y;
        });
    }
    return out;
}

int BigFilesModel::itemCount(BigFileKind::Kind kind) const
{
    // Answered before visibleFiles is asked, because showsFile admits every listed file for this
    // category; the count would otherwise be of large files instead of groups.
    if (kind == BigFileKind::duplicates)
        return int(m_groups.size());
    return int(visibleFiles(kind).size());
}

qint64 BigFilesModel::itemBytes(BigFileKind::Kind kind) const
{
    qint64 bytes = 0;
    if (kind == BigFileKind::duplicates) {
        for (const DuplicateGroup &group : m_groups)
            bytes += group.reclaimable();
        return bytes;
    }
    BigFileSelection::CountedFiles counted;
    for (int i : visibleFiles(kind)) {
        const BigFile &file = m_files.at(i);
        // Two listed hard links to one 3 GB file add 3 GB here, not 6, although itemCount counts
        // both names.
        if (BigFileSelection::countOnce(counted, file.snapshot))
            bytes += file.size;
    }
    return bytes;
}

QVariantList BigFilesModel::categories() const
{
    QVariantList out;
    for (BigFileKind::Kind kind : BigFileKind::allCases) {
        const int count = itemCount(kind);
        const qint64 bytes = itemBytes(kind);
        const QString title = BigFileKind::title(kind);
        const QString countLine = kind == BigFileKind::duplicates
                                      ? Lang::counted(count, "%1 组", "%1 group", "%1 groups")
                                      : Lang::counted(count, "%1 个", "%1 file", "%1 files");
        // "kind" carries the raw value that setCategory accepts back.
        out << QVariantMap{{QStringLiteral("kind"), BigFileKind::rawValue(kind)},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("symbol"), BigFileKind::symbol(kind)},
                           {QStringLiteral("count"), count},
                           {QStringLiteral("countText"), countLine},
                           {QStringLiteral("bytesText"), count > 0 ? formatBytes(bytes) : QStringLiteral("—")},
                           {QStringLiteral("accessibleName"), title + QStringLiteral("，") + QString::number(count)
                                                                  + QStringLiteral("，") + formatBytes(bytes)}};
    }
    return out;
}

// For changes that add, drop or resize entries, once m_files, m_groups and m_projectGroups agree
// with one another. A mere tick announces its own row through fileChanged or groupChanged instead.
void BigFilesModel::refreshShown()
{
    m_shownFiles->reload();
    m_duplicateRows->reload();
    refreshSelection();
}

// --- Selection --------------------------------------------------------------

void BigFilesModel::refreshSelection()
{
    // Every request takes a new number, so when several ticks follow quickly only the answer to
    // the last one is taken over, in whatever order the workers finish.
    const quint64 generation = ++m_selectionGeneration;
    QPointer<BigFilesModel> self(this);
    // The candidates, their bytes and what each category's list hides of
    // them, all on a worker: the GUI thread only copies the lists' handles.
    QtConcurrent::run([files = m_files, groups = m_groups, known = m_canonical, now = Clock::shared().now()] {
        return BigFileSelection::workOut(files, groups, now, [&known](const QString &url) {
            const auto found = known.constFind(url);
            return found != known.constEnd() ? found.value() : FS::canonicalPath(url);
        });
    }).then(qApp, ifAlive(this, [self, generation](const BigFileSelection &selection) {
                // A later change of selection is already being worked out.
                if (!self || generation != self->m_selectionGeneration)
                    return;
                self->m_selection = selection;
                // Records which request m_selection answers. While this differs from
                // m_selectionGeneration, the totals on show still describe an earlier selection.
                self->m_selectionPublished = generation;
                emit self->selectionChanged();
            }));
}

void BigFilesModel::setSelected(const QSet<QUuid> &ids, bool selected)
{
    for (int i = 0; i < m_files.size(); ++i) {
        BigFile &file = m_files[i];
        // Only rows whose tick really flips are redrawn, and the totals are worked out once after
        // the loop, not once per file.
        if (ids.contains(file.id) && file.selected != selected) {
            file.selected = selected;
            m_shownFiles->fileChanged(i);
        }
    }
    refreshSelection();
}

void BigFilesModel::setFileSelected(int index, bool selected)
{
    if (index < 0 || index >= m_files.size() || m_files.at(index).selected == selected)
        return;
    // Writing detaches the list if a worker still shares it, so a calculation under way keeps the
    // ticks it started with.
    m_files[index].selected = selected;
    m_shownFiles->fileChanged(index);
    refreshSelection();
}

bool BigFilesModel::allShownSelected() const
{
    const QList<int> shown = visibleFiles(m_category);
    // std::all_of is true for an empty range, so an empty list is ruled out first; it would
    // otherwise count as fully selected.
    return !shown.isEmpty()
           && std::all_of(shown.cbegin(), shown.cend(), [this](int i) { return m_files.at(i).selected; });
}

void BigFilesModel::toggleShownSelection()
{
    // With 3 of 5 shown files ticked, this ticks all 5; only when all are ticked does it clear
    // them. In the duplicates category it acts on the listed large files, not on the copies in the
    // groups.
    QSet<QUuid> ids;
    for (int i : visibleFiles(m_category))
        ids.insert(m_files.at(i).id);
    setSelected(ids, !allShownSelected());
}

void BigFilesModel::setCopySelected(int group, int copy, bool selected)
{
    // The group is checked before the copy, because at(group) may only be called with a valid
    // index.
    if (group < 0 || group >= m_groups.size() || copy < 0 || copy >= m_groups.at(group).files.size())
        return;
    LargeFile &file = m_groups[group].files[copy];
    if (file.selected == selected)
        return;
    // This tick is separate from the one on the same path in m_files. The two meet only when the
    // candidates are gathered by canonical path.
    file.selected = selected;
    m_duplicateRows->groupChanged(group);
    refreshSelection();
}

void BigFilesModel::keepThisLocation(int group, int copy)
{
    if (group < 0 || group >= m_groups.size() || copy < 0 || copy >= m_groups.at(group).files.size())
        return;
    DuplicateChoice::keepLocation(m_groups[group], m_groups.at(group).files.at(copy).url);
    m_duplicateRows->groupChanged(group);
    refreshSelection();
}

void BigFilesModel::excludeFolder(int group, int copy)
{
    if (group < 0 || group >= m_groups.size() || copy < 0 || copy >= m_groups.at(group).files.size())
        return;
    DuplicateChoice::excludeFolder(m_groups[group], m_groups.at(group).files.at(copy).url);
    m_duplicateRows->groupChanged(group);
    refreshSelection();
}

void BigFilesModel::selectExtraCopies(int group)
{
    if (group < 0 || group >= m_groups.size())
        return;
    if (DuplicateChoice::selectExtraCopies(m_groups[group], isProjectGroup(group))) {
        m_duplicateRows->groupChanged(group);
        refreshSelection();
    }
}

void BigFilesModel::selectRecommendedCopies()
{
    for (int g = 0; g < m_groups.size(); ++g) {
        if (DuplicateChoice::selectExtraCopies(m_groups[g], isProjectGroup(g)))
            m_duplicateRows->groupChanged(g);
    }
    // Once for all groups, after the last has been handled.
    refreshSelection();
}

void BigFilesModel::deselectAllCopies()
{
    for (int g = 0; g < m_groups.size(); ++g) {
        bool changed = false;
        for (LargeFile &file : m_groups[g].files) {
            // Noted before the tick is cleared on the next line; the other way round no group
            // would ever be redrawn.
            changed = changed || file.selected;
            file.selected = false;
        }
        if (changed)
            m_duplicateRows->groupChanged(g);
    }
    refreshSelection();
}

bool BigFilesModel::anyCopySelected() const
{
    for (const DuplicateGroup &group : m_groups) {
        for (const LargeFile &file : group.files) {
            if (file.selected)
                return true;
        }
    }
    return false;
}

std::optional<QString> BigFilesModel::keptURL(int group) const
{
    if (group < 0 || group >= m_groups.size())
        return std::nullopt;
    return DuplicateChoice::keptURL(m_groups.at(group), isProjectGroup(group));
}

QFuture<QList<BigFileCandidate>> BigFilesModel::candidatesNow() const
{
    // Worked out from the lists as they are now instead of taken from m_selection, which can lag
    // behind the latest tick. Ticks set after this call do not affect the batch.
    return QtConcurrent::run([files = m_files, groups = m_groups, known = m_canonical] {
        return BigFileRemoval::inPathOrder(
            BigFileRemoval::selectedCandidates(files, groups, [&known](const QString &url) {
                const auto found = known.constFind(url);
                return found != known.constEnd() ? found.value() : FS::canonicalPath(url);
            }));
    });
}

int BigFilesModel::hiddenSelectedCount() const
{
    return m_selection.hiddenIn(m_category);
}

QString BigFilesModel::selectedBytesText() const
{
    return formatBytes(selectedBytes());
}

// --- Removal ----------------------------------------------------------------

void BigFilesModel::forget(const QSet<QString> &urls)
{
    if (urls.isEmpty())
        return;
    const auto gone = [&](const QString &url) { return urls.contains(url); };
    QList<BigFile> files;
    files.reserve(m_files.size());
    for (const BigFile &file : std::as_const(m_files)) {
        if (!gone(file.url))
            files << file;
    }
    QList<DuplicateGroup> groups;
    QList<bool> projects;
    for (int g = 0; g < m_groups.size(); ++g) {
        DuplicateGroup group = m_groups.at(g);
        group.files.removeIf([&](const LargeFile &file) { return gone(file.url); });
        // A group needs two copies to be one. If two of three copies go, the last is no longer a
        // duplicate and the group is dropped; if one goes, two remain and the group stays.
        if (group.files.size() >= 2) {
            groups << group;
            projects << isProjectGroup(g);
        }
    }
    // Swapped in only after the loop, because isProjectGroup(g) above is asked with positions in
    // the old list.
    m_files = std::move(files);
    m_groups = std::move(groups);
    m_projectGroups = std::move(projects);
    refreshShown();
    emit resultsChanged();
}

bool BigFilesModel::forgetRemoved(const QStringList &removed)
{
    if (removed.isEmpty() || !hasResults())
        return false;
    const QSet<QString> paths(removed.cbegin(), removed.cend());
    // A listed file goes when it, or a folder above it, was removed.
    const auto within = [&paths](const QString &url) { return FS::isAtOrUnder(url, paths); };
    // forget matches exact paths only, so a removed folder is first turned into the listed paths
    // inside it: removing /data/old gathers /data/old/a.mov.
    QSet<QString> gone;
    for (const BigFile &file : std::as_const(m_files)) {
        if (within(file.url))
            gone.insert(file.url);
    }
    for (const DuplicateGroup &group : std::as_const(m_groups)) {
        for (const LargeFile &file : group.files) {
            if (within(file.url))
                gone.insert(file.url);
        }
    }
    forget(gone);
    // The constructor's slot uses this answer to remember only those records whose removal touched
    // the lists.
    return !gone.isEmpty();
}

void BigFilesModel::deleteSelected()
{
    if (m_removing)
        return;
    // Set before the candidates are worked out, so a second call during that wait returns at once.
    // removeCandidates clears it on both of its ways out.
    m_removing = true;
    emit removingChanged();
    QPointer<BigFilesModel> self(this);
    candidatesNow().then(qApp, ifAlive(this, [self](const QList<BigFileCandidate> &candidates) {
                             if (self)
                                 self->removeCandidates(candidates);
                         }));
}

void BigFilesModel::removeCandidates(const QList<BigFileCandidate> &candidates)
{
    if (candidates.isEmpty()) {
        m_removing = false;
        emit removingChanged();
        return;
    }
    QHash<QString, BigFileCandidate> keyed;
    DeletionEngine::RunRequest request;
    for (const BigFileCandidate &candidate : candidates) {
        // Keyed canonically, so two spellings of one file share one entry. The same keys form the
        // batch below, which tells the check which copies are going and cannot count as the one
        // left on disk.
        keyed.insert(canonicalOf(candidate.url), candidate);
        FileItem item;
        item.url = candidate.url;
        item.size = candidate.size;
        item.kind = ItemKind::other;
        item.selected = true;
        // The engine compares it once more right before the move, and a
        // package deleted for good must hold nothing changed since the scan.
        item.snapshot = candidate.snapshot;
        item.scannedAt = m_scannedAt;
        request.items << item;
    }
    QSet<QString> batch(keyed.keyBegin(), keyed.keyEnd());
    // Shared ownership, because the check is still called by the engine after this function has
    // returned. It gets its own copy of the groups, so later ticks do not change what it judges
    // by.
    auto check = std::make_shared<BigFileRemoval::Check>(keyed, m_groups, std::move(batch));
    // Read once, with the progress display below taking it from the request, so both follow the
    // same mode even if the setting changes during the run.
    request.mode = DeleteMode::current();
    request.recordTitle = Lang::pick("删除大文件与重复文件", "Remove large & duplicate files");
    request.check = [check](const FileItem &item) { return check->validate(item); };
    request.progress = m_removal.begin(request.items.size(), request.mode);

    DeletionEngine::run(request).result().then(
        qApp, ifAlive(this, [this](const RemoveResult &result) {
            m_removing = false;
            m_removal.end();
            m_records.add(result.recordID);
            emit feedback(Feedback::cleanup(result, Lang::pick("已删除", "Removed")));
            // Only paths reported as removed leave the lists; a file the check skipped stays
            // listed and ticked.
            forget(QSet<QString>(result.removed.cbegin(), result.removed.cend()));
            shrink(result.partlyRemoved);
        }));
}

void BigFilesModel::shrink(const QList<RemoveResult::PathBytes> &left)
{
    if (left.isEmpty())
        return;
    QHash<QString, qint64> sizes;
    for (const auto &[url, bytes] : left)
        sizes.insert(url, bytes);
    // The present size is the default, so an entry without a reported remainder keeps its size.
    // One of 500 MB with 40 MB left drops to 40 MB.
    for (BigFile &file : m_files)
        file.size = sizes.value(file.url, file.size);
    for (DuplicateGroup &group : m_groups) {
        for (LargeFile &file : group.files)
            file.size = sizes.value(file.url, file.size);
    }
    // The selected total was added up from the old sizes and has to be worked out again.
    refreshShown();
    emit resultsChanged();
}

#include "moc_BigFilesModel.cpp"
