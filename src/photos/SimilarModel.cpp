/*
 * Searches the chosen folders for photos that look alike, keeps the groups with their marks and
 * removes the marked photos through the deletion engine. startScan() copies its inputs, runs the
 * analysis on a worker and brings progress and result back through queued calls, where a
 * generation number and a cancel token drop what belongs to an older search. m_groups is the
 * master copy; a change to it is passed to the list model and announced with groupsChanged.
 * Removals made here or on other pages end in forget(), which drops groups left with fewer than
 * two photos.
 */
#include "photos/SimilarModel.h"

#include <QLocale>

#include "foundation/CleanRecords.h"
#include "foundation/CoreSettings.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "photos/PixelFeaturePrinter.h"
#include "platform/system/HostPlaces.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The searches run here, off the pool their prints use.
QThreadPool &searchPool()
{
    // Never deleted, so no pool destructor waits for a running search at exit. With two threads a
    // new search can start while a cancelled one is still winding down.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

} // namespace

SimilarModel::SimilarModel(QObject *parent)
    : QObject(parent)
    , m_groupList(new SimilarGroupList(this))
    , m_printer(std::make_shared<PixelFeaturePrinter>())
{
    using platform::UserFolder;
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    m_roots = {places.userFolder(UserFolder::pictures), places.userFolder(UserFolder::desktop),
               places.userFolder(UserFolder::downloads)};
    // permanent() reads the mode afresh and stores nothing, so bindings learn of a change through
    // this relay.
    CoreSettings::deleteMode.onChanged(this, [this] { emit permanentChanged(); });
    // What any page removed (Large & Duplicates, the space map, a clean-up)
    // leaves the groups, so a photo gone elsewhere is not offered as there.
    connect(&CleanRecords::shared(), &CleanRecords::recordWritten, this,
            [this](const CleanRecord &record, const QStringList &removed) {
                // Its undo puts them back: the page then lists again, as
                // after an undo of its own removals.
                if (forgetRemoved(removed))
                    m_records.add(record.id);
            });
}

bool SimilarModel::permanent() const
{
    return DeleteMode::current() == DeleteMode::permanent;
}

SimilarModel::~SimilarModel()
{
    // A running search holds its own copies of the inputs and a share of the printer, so it can
    // outlast the model; the cancel tells it that its result is no longer wanted.
    if (m_task)
        m_task->cancel();
}

// A running search keeps the printer it started with. The new one serves from the next
// startScan(), which dereferences it, so it must not be null.
void SimilarModel::setPrinter(std::shared_ptr<const ImageFeaturePrinter> printer)
{
    m_printer = std::move(printer);
}

// A folder already in the list is added a second time; removeRoot() later takes out both entries
// at once.
void SimilarModel::addRoot(const QString &path)
{
    if (path.isEmpty())
        return;
    m_roots << path;
    emit rootsChanged();
}

QUrl SimilarModel::homeFolder() const
{
    return QUrl::fromLocalFile(FS::home());
}

void SimilarModel::removeRoot(const QString &path)
{
    if (m_roots.removeAll(path) > 0)
        emit rootsChanged();
}

void SimilarModel::setRoots(const QStringList &roots)
{
    if (roots == m_roots)
        return;
    m_roots = roots;
    emit rootsChanged();
}

void SimilarModel::setStrictness(double strictness)
{
    // Clamped before the comparison: setting 1.4 when 1.0 is already stored changes nothing and
    // emits nothing.
    strictness = qBound(0.0, strictness, 1.0);
    if (strictness == m_strictness)
        return;
    m_strictness = strictness;
    emit strictnessChanged();
}

// The limit falls from 0.45 at strictness 0 to 0.15 at strictness 1; the default of 0.5 gives
// 0.30.
float SimilarModel::threshold(double strictness)
{
    return float(0.45 - 0.3 * strictness);
}

void SimilarModel::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void SimilarModel::setGroups(const QList<SimilarPhotos::Group> &groups)
{
    m_groups = groups;
    publishGroups();
}

// Resets the whole list, for changes that add or drop groups or photos. Edits of marks go through
// the list's update() instead, which keeps the rows.
void SimilarModel::publishGroups()
{
    m_groupList->reset(m_groups);
    emit groupsChanged();
}

qint64 SimilarModel::selectedBytes() const
{
    qint64 total = 0;
    for (const SimilarPhotos::Group &group : m_groups) {
        for (const SimilarPhotos::Photo &photo : group.photos) {
            if (photo.selected)
                total += photo.size;
        }
    }
    return total;
}

QString SimilarModel::selectedBytesText() const
{
    return formatBytes(selectedBytes());
}

// Also true when there are no groups; groupCount tells the two cases apart.
bool SimilarModel::allKeepBest() const
{
    for (const SimilarPhotos::Group &group : m_groups) {
        for (qsizetype i = 0; i < group.photos.size(); ++i) {
            if (group.photos.at(i).selected != (i > 0))
                return false;
        }
    }
    return true;
}

void SimilarModel::startScan()
{
    if (m_task)
        m_task->cancel();
    // A result is compared with this number on arrival, so a search overtaken by a newer one
    // cannot replace its groups.
    const quint64 generation = ++m_generation;
    m_scanning = true;
    // The old groups and their marks go at once, so removeSelected() finds nothing of the previous
    // search while the new one runs.
    m_groups.clear();
    publishGroups();
    emit scanningChanged();
    setStatus(Lang::pick("正在查找照片…", "Finding photos…"));

    // Captured now: later edits do not reach this search.
    const QStringList roots = m_roots;
    const float limit = threshold(m_strictness);
    const std::shared_ptr<const ImageFeaturePrinter> printer = m_printer;
    Task::Token token;
    m_task = token;
    // Each text lands on the GUI thread after it was sent, through the
    // application object, which outlives the model.
    QPointer<SimilarModel> self(this);
    const SimilarPhotos::Progress progress = [self, token](const QString &text) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, token, text] {
                // The pointer is tested here, on the GUI thread, and not on the worker, where the
                // model could be destroyed between the test and the call.
                if (self && !token.isCancelled())
                    self->setStatus(text);
            },
            Qt::QueuedConnection);
    };
    QtConcurrent::run(&searchPool(), Task::inherit(token, [roots, limit, progress, printer] {
        return SimilarPhotos::analyze(roots, limit, progress, *printer);
    })).then(qApp, ifAlive(this, [this, generation, token](const SimilarPhotos::Result &result) {
                 // A search that ended before this was attached would land inside
                 // startScan: the result always arrives from the event loop.
                 QMetaObject::invokeMethod(
                     this,
                     [this, generation, token, result] {
                         // This check comes before any member is touched: an outdated result that
                         // reset m_task would lose the token of the newer search.
                         if (generation != m_generation || token.isCancelled())
                             return;
                         m_task.reset();
                         m_groups = result.groups;
                         m_lastAnalyzed = result.photoCount;
                         m_scanning = false;
                         m_scannedOnce = true;
                         // The signals follow once all members are set, because scanningChanged
                         // also announces scannedOnce and lastAnalyzed.
                         publishGroups();
                         emit scanningChanged();
                     },
                     Qt::QueuedConnection);
             }));
}

void SimilarModel::togglePhoto(int group, int photo)
{
    if (group < 0 || group >= m_groups.size() || photo < 0 || photo >= m_groups[group].photos.size())
        return;
    SimilarPhotos::Photo &target = m_groups[group].photos[photo];
    target.selected = !target.selected;
    m_groupList->update(group, m_groups[group]);
    emit groupsChanged();
}

void SimilarModel::selectAllButSuggested(int group)
{
    if (group < 0 || group >= m_groups.size())
        return;
    QList<SimilarPhotos::Photo> &photos = m_groups[group].photos;
    // Overwrites marks set by hand: a group of four ends up unmarked, marked, marked, marked.
    for (qsizetype i = 0; i < photos.size(); ++i)
        photos[i].selected = i > 0;
    m_groupList->update(group, m_groups[group]);
    emit groupsChanged();
}

// Turning it off clears the marks in all groups, including those set by hand; earlier marks are
// not restored.
void SimilarModel::setKeepBestInAll(bool on)
{
    for (SimilarPhotos::Group &group : m_groups) {
        for (qsizetype i = 0; i < group.photos.size(); ++i)
            group.photos[i].selected = on && i > 0;
    }
    for (int row = 0; row < m_groups.size(); ++row)
        m_groupList->update(row, m_groups[row]);
    emit groupsChanged();
}

QString SimilarModel::removalTitle()
{
    return Lang::pick("清理相似照片", "Remove similar photos");
}

// arg() fills the lowest numbered marker still present, so this relies on Lang::counted having put
// the number into %1 already.
QString SimilarModel::actionInfo(int groups, const QString &selectedBytes)
{
    return Lang::counted(groups, "%1 组 · 已选 %2", "%1 group · %2 selected", "%1 groups · %2 selected")
        .arg(selectedBytes);
}

QString SimilarModel::nothingAlikeLine(int analyzed)
{
    return Lang::pick("分析了 %1 张照片，没有内容相近的",
                      analyzed == 1 ? "Analyzed %1 photo — nothing alike" : "Analyzed %1 photos — none look alike")
        .arg(QLocale().toString(analyzed));
}

// In a group of three with all marked, the second and third are returned. With two marked, both
// are returned even if the first is one of them, since one photo remains.
QList<SimilarPhotos::Photo> SimilarModel::removalPhotos(const QList<SimilarPhotos::Group> &groups)
{
    QList<SimilarPhotos::Photo> out;
    for (const SimilarPhotos::Group &group : groups) {
        QList<SimilarPhotos::Photo> marked;
        for (const SimilarPhotos::Photo &photo : group.photos) {
            if (photo.selected)
                marked << photo;
        }
        // A group is never emptied: with every photo marked the first stays.
        if (!marked.isEmpty() && marked.size() == group.photos.size()) {
            // Only the local list loses the first photo; the groups passed in keep their marks.
            const QUuid first = group.photos.first().id;
            marked.removeIf([&first](const SimilarPhotos::Photo &photo) { return photo.id == first; });
        }
        out << marked;
    }
    return out;
}

void SimilarModel::removeSelected()
{
    const QList<SimilarPhotos::Photo> photos = removalPhotos(m_groups);
    if (photos.isEmpty() || m_removal.running())
        return;
    DeletionEngine::RunRequest request;
    for (const SimilarPhotos::Photo &photo : photos) {
        FileItem item;
        item.url = photo.url;
        item.size = photo.size;
        item.kind = ItemKind::other;
        item.selected = true;
        // The file as the search found it: one edited or replaced since is
        // left alone, with its reason, and stays marked.
        item.snapshot = photo.snapshot;
        request.items << item;
    }
    // The mode is read once for the run, and the progress text below uses the same value.
    request.mode = DeleteMode::current();
    request.recordTitle = removalTitle();
    request.progress = m_removal.begin(request.items.size(), request.mode);
    DeletionEngine::run(request).result().then(qApp, ifAlive(this, [this](const RemoveResult &result) {
                                                   m_removal.end();
                                                   m_records.add(result.recordID);
                                                   emit feedback(Feedback::cleanup(result));
                                                   // Only paths the engine reports as removed are
                                                   // forgotten. If the recordWritten handler has
                                                   // already dropped them, doing it again changes no
                                                   // group.
                                                   forget(
                                                       QSet<QString>(result.removed.cbegin(), result.removed.cend()));
                                                   emit removalFinished();
                                               }));
}

// Turns removed paths, which may be folders, into the exact photo paths forget() matches: removing
// /a/trip yields /a/trip/1.jpg.
bool SimilarModel::forgetRemoved(const QStringList &removed)
{
    if (removed.isEmpty() || m_groups.isEmpty())
        return false;
    const QSet<QString> paths(removed.cbegin(), removed.cend());
    QSet<QString> gone;
    for (const SimilarPhotos::Group &group : std::as_const(m_groups)) {
        for (const SimilarPhotos::Photo &photo : group.photos) {
            if (FS::isAtOrUnder(photo.url, paths))
                gone.insert(photo.url);
        }
    }
    forget(gone);
    return !gone.isEmpty();
}

void SimilarModel::forget(const QSet<QString> &urls)
{
    if (urls.isEmpty())
        return;
    QList<SimilarPhotos::Group> kept;
    for (SimilarPhotos::Group group : std::as_const(m_groups)) {
        // When the first photo leaves, the next one becomes the group's keeper and brings its mark
        // along unchanged.
        group.photos.removeIf([&urls](const SimilarPhotos::Photo &photo) { return urls.contains(photo.url); });
        // A group of two that loses one photo disappears from the page, while the remaining file
        // stays on disk.
        if (group.photos.size() >= 2)
            kept << group;
    }
    m_groups = kept;
    publishGroups();
}

#include "moc_SimilarModel.cpp"
