/*
 * Holds the result of the latest photo scan, the user's marks on it and the removal of what is
 * marked. m_files is the full list across all kinds, and m_shown gets a copy of the part that
 * belongs to m_kind, so a change to m_files has to be followed by publish(). scan() fills the list
 * from a worker, setSelection() and toggle() change marks, and removeSelected() hands the marked
 * files to DeletionEngine and drops those it reports as removed. Removals made elsewhere arrive
 * through CleanRecords and shorten the same list.
 */
#include "photos/PhotoSlimModel.h"

#include "foundation/CareLog.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "platform/system/HostPlaces.h"

#include <QFileInfo>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

// m_shown has this object as its QObject parent and is deleted with it.
PhotoSlimModel::PhotoSlimModel(QObject *parent)
    : QObject(parent)
    , m_shown(new SlimFileList(this))
    , m_moviesFolder(!platform::HostPlaces::forHome(FS::home()).isXdg())
{
    // permanent() reads the setting live and stores nothing, so a change only has to be announced.
    CoreSettings::deleteMode.onChanged(this, [this] { emit permanentChanged(); });
    // What any page removed (the space map, Large & Duplicates, a clean-up)
    // leaves the list, so a file gone elsewhere is not offered as there.
    connect(&CleanRecords::shared(), &CleanRecords::recordWritten, this,
            [this](const CleanRecord &record, const QStringList &removed) {
                // Its undo puts them back: the page then lists again, as
                // after an undo of its own removals.
                if (forgetRemoved(removed))
                    m_records.add(record.id);
            });
}

bool PhotoSlimModel::forgetRemoved(const QStringList &removed)
{
    if (removed.isEmpty() || m_files.isEmpty())
        return false;
    const QSet<QString> paths(removed.cbegin(), removed.cend());
    // Matches folders too: if "/p/Old" was removed, "/p/Old/a.png" leaves the list with it.
    // Returning false when nothing matched spares the views a reset and keeps unrelated records
    // out of m_records.
    if (m_files.removeIf([&paths](const PhotoSlim::SlimFile &file) { return FS::isAtOrUnder(file.url, paths); }) == 0)
        return false;
    publish();
    return true;
}

void PhotoSlimModel::setKind(const QString &raw)
{
    const std::optional<PhotoSlimKind::Kind> kind = PhotoSlimKind::fromRawValue(raw);
    // An unknown key or the kind already shown changes nothing, so the list isn't reset
    // needlessly.
    if (!kind || *kind == m_kind)
        return;
    m_kind = *kind;
    // Only the shown part changes. Counts, sizes and marks cover m_files as a whole, so
    // filesChanged is not needed.
    m_shown->reset(filesOf(m_kind));
    emit kindChanged();
}

void PhotoSlimModel::publish(bool marksOnly)
{
    // Marks alone may be updated in place only while the same files stand in the same order. That
    // holds for callers that change nothing but selected; after adding or removing files, the full
    // reset is needed.
    if (marksOnly)
        m_shown->updateMarks(filesOf(m_kind));
    else
        m_shown->reset(filesOf(m_kind));
    emit filesChanged();
}

void PhotoSlimModel::setResult(const PhotoSlim::ScanResult &result)
{
    m_files = result.files;
    m_libraries = result.libraries;
    // Shows the first kind in display order that has files: with no screenshots and two
    // recordings, the page turns to recordings. If no kind has files, the current one stays.
    for (PhotoSlimKind::Kind kind : PhotoSlimKind::allCases) {
        if (!filesOf(kind).isEmpty()) {
            if (kind != m_kind) {
                m_kind = kind;
                emit kindChanged();
            }
            break;
        }
    }
    publish();
}

QList<PhotoSlim::SlimFile> PhotoSlimModel::filesOf(PhotoSlimKind::Kind kind) const
{
    // Keeps the order of m_files, so each kind is also listed largest first.
    QList<PhotoSlim::SlimFile> out;
    for (const PhotoSlim::SlimFile &file : m_files) {
        if (file.kind == kind)
            out << file;
    }
    return out;
}

qint64 PhotoSlimModel::bytesOf(PhotoSlimKind::Kind kind) const
{
    qint64 total = 0;
    for (const PhotoSlim::SlimFile &file : m_files) {
        if (file.kind == kind)
            total += file.size;
    }
    return total;
}

QList<PhotoSlim::SlimFile> PhotoSlimModel::selectedFiles() const
{
    // Covers every kind, not just the one on show, so marks set under another kind are removed
    // too.
    QList<PhotoSlim::SlimFile> out;
    for (const PhotoSlim::SlimFile &file : m_files) {
        if (file.selected)
            out << file;
    }
    return out;
}

qint64 PhotoSlimModel::selectedBytes() const
{
    qint64 total = 0;
    for (const PhotoSlim::SlimFile &file : m_files) {
        if (file.selected)
            total += file.size;
    }
    return total;
}

QString PhotoSlimModel::selectedBytesText() const
{
    return formatBytes(selectedBytes());
}

QVariantList PhotoSlimModel::kinds() const
{
    QVariantList out;
    // Kinds without files are listed as well, with a count of 0. Titles and hints are fetched at
    // each call and so follow the current language.
    for (PhotoSlimKind::Kind kind : PhotoSlimKind::allCases) {
        out << QVariantMap{
            {QStringLiteral("kind"), PhotoSlimKind::rawValue(kind)},
            {QStringLiteral("title"), PhotoSlimKind::title(kind)},
            {QStringLiteral("hint"), PhotoSlimKind::hint(kind)},
            {QStringLiteral("count"), int(filesOf(kind).size())},
            {QStringLiteral("bytes"), formatBytes(bytesOf(kind))},
        };
    }
    return out;
}

QVariantList PhotoSlimModel::libraryValues() const
{
    QVariantList out;
    for (const PhotoSlim::LibraryInfo &library : m_libraries) {
        QString name = QFileInfo(library.url).fileName();
        // Drops the 14 characters of the suffix: "Holiday.photoslibrary" is shown as "Holiday".
        // The comparison ignores case, as scan() lower-cases the extension when it looks for
        // libraries.
        if (name.endsWith(QLatin1String(".photoslibrary"), Qt::CaseInsensitive))
            name.chop(int(qstrlen(".photoslibrary")));
        out << QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("size"), formatBytes(library.size)}};
    }
    return out;
}

void PhotoSlimModel::scan()
{
    // Each call takes a new number and a running scan is not cancelled. If scan 2 starts while 1
    // is at work, the result of 1 finds m_generation at 2 and is dropped, and m_scanning stays
    // true until 2 arrives.
    const quint64 generation = ++m_generation;
    if (!m_scanning) {
        m_scanning = true;
        emit scanningChanged();
    }
    QtConcurrent::run([] {
        // One moment for the whole scan, so all files are measured against the same age limit.
        const QDateTime start = QDateTime::currentDateTimeUtc();
        return PhotoSlim::scan(PhotoSlim::scanFolders(), start);
    }).then(qApp, ifAlive(this, [this, generation](const PhotoSlim::ScanResult &result) {
                // Always from the event loop, never inside scan() itself.
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, result] {
                        // Only the newest scan publishes.
                        if (generation != m_generation)
                            return;
                        // The list and both flags are in place before scanningChanged goes out, so
                        // a slot that reads them sees the finished scan.
                        setResult(result);
                        m_scanning = false;
                        m_scannedOnce = true;
                        emit scanningChanged();
                    },
                    Qt::QueuedConnection);
            }));
}

void PhotoSlimModel::setSelection(const QString &raw, bool selected)
{
    const std::optional<PhotoSlimKind::Kind> kind = PhotoSlimKind::fromRawValue(raw);
    if (!kind)
        return;
    // Marks or clears every file of the kind, whether or not that kind is on show. An unknown key
    // has already returned.
    for (PhotoSlim::SlimFile &file : m_files) {
        if (file.kind == *kind)
            file.selected = selected;
    }
    publish(true);
}

void PhotoSlimModel::toggle(const QString &path)
{
    for (PhotoSlim::SlimFile &file : m_files) {
        // The scan lists each path once, so the first match is the only one. A path no longer in
        // the list does nothing.
        if (file.url == path) {
            file.selected = !file.selected;
            publish(true);
            return;
        }
    }
}

bool PhotoSlimModel::permanent() const
{
    return DeleteMode::current() == DeleteMode::permanent;
}

QString PhotoSlimModel::removalTitle()
{
    return Lang::pick("照片与截图", "Photos & Screenshots");
}

QString PhotoSlimModel::removalQuestion(int count, const QString &bytes, bool permanent)
{
    const bool one = count == 1;
    // arg() fills the lowest-numbered marker that is left, so the size lands in %2 only because
    // counted() has already put the number in %1. For one file of 3 MB the English text begins "1
    // file, 3 MB. " and goes on with "It" instead of "They".
    const QString what = Lang::counted(count, "%1 个文件，共 %2。", "%1 file, %2. ", "%1 files, %2. ").arg(bytes);
    if (permanent)
        return what
               + Lang::pick("会永久删除。", one ? "It'll be permanently deleted." : "They'll be permanently deleted.");
    return what
           + Lang::pick("会移到废纸篓，可以一键撤销。",
                        one ? "It goes to the Trash and can be undone." : "They go to the Trash and can be undone.");
}

void PhotoSlimModel::removeSelected()
{
    const QList<PhotoSlim::SlimFile> selected = selectedFiles();
    // Returns before m_removing is set, as no continuation would follow to clear it again.
    if (selected.isEmpty())
        return;
    m_removing = true;
    emit removingChanged();
    DeletionEngine::RunRequest request;
    for (const PhotoSlim::SlimFile &file : selected) {
        FileItem item;
        item.url = file.url;
        item.size = file.size;
        item.kind = ItemKind::other;
        item.selected = true;
        // The file as the scan found it: one changed since is skipped and
        // stays selected.
        item.snapshot = file.snapshot;
        request.items << item;
    }
    // Taken from the setting when the removal starts, and passed along with the request.
    request.mode = DeleteMode::current();
    request.recordTitle = removalTitle();
    // The rest runs on the thread of qApp once the engine is done; until then m_removing stays
    // true.
    DeletionEngine::run(request).result().then(
        qApp, ifAlive(this, [this](const RemoveResult &result) {
            const int count = int(result.removed.size());
            // Only files really removed are counted, so a run in which all were skipped leaves the
            // log alone.
            if (count > 0) {
                CareLog::bump(CareLog::Counter::photosCleaned, count, Clock::shared().now());
                emit photosCleaned(count);
            }
            const QSet<QString> removed(result.removed.cbegin(), result.removed.cend());
            // Goes by the engine's answer, not by the marks: a file it left in place stays listed
            // and marked. publish() then does a full reset, since rows have gone.
            m_files.removeIf([&removed](const PhotoSlim::SlimFile &file) { return removed.contains(file.url); });
            publish();
            m_records.add(result.recordID);
            // Only what went to the Trash can be undone: files deleted for
            // good are not offered back.
            m_notice = result.trashed.isEmpty() && count > 0
                           ? Lang::counted(count, "已彻底删除 %1 个文件", "Deleted %1 file for good",
                                           "Deleted %1 files for good")
                           : Lang::counted(count, "已移走 %1 个文件，在「清理记录」里可以撤销",
                                           "Moved %1 file; undo from cleanup history",
                                           "Moved %1 files; undo from cleanup history");
            emit noticeChanged();
            emit feedback(Feedback::cleanup(result));
            emit removalFinished();
            // Cleared last, so slots of the signals above still see the removal as running.
            m_removing = false;
            emit removingChanged();
        }));
}

#include "moc_PhotoSlimModel.cpp"
