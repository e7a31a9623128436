/*
 * Takes an application from the list through review and removal to the result. beginReview starts
 * the leftover search, scanTarget stores its findings and opens the review, prepareReview freezes
 * the selected items into a pending review, and execute checks that review again before runRemoval
 * gives it to the deletion engine. Worker results come back through continuations on qApp.
 * m_generation rises with each beginReview and backToList, so answers meant for an earlier review
 * can be dropped. m_itemsOwner names the application the current items belong to, and is empty
 * until its search has finished.
 */
#include "apps/UninstallerModel.h"

#include "apps/DesktopApps.h"
#include "apps/InstalledApps.h"
#include "apps/LeftoverFinder.h"
#include "apps/UninstallSelection.h"
#include "apps/UninstallerFaces.h"
#include "apps/UninstallerItems.h"
#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/DeletionEngine.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "platform/desktop/FileViewer.h"
#include "platform/processes/ProcessInfo.h"
#include "platform/system/SystemAreas.h"
#include "platform/system/SystemLocations.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <sys/stat.h>

namespace {

// Whether anything is at the logical `path` (a link counts; nothing is followed).
bool existsAt(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(platform::systemLocation(path)).constData(), &info) == 0;
}

} // namespace

UninstallerModel::UninstallerModel(UninstallAppControl control, QObject *parent)
    : QObject(parent)
    , m_appControl(std::move(control))
    , m_itemList(new UninstallerItems(this))
    , m_scanApps([] { return InstalledApps::installedApps(false); })
    , m_installedIDs([] { return InstalledApps::installedBundleIDs(); })
    , m_ownBundleIdentifier([]() -> std::optional<QString> {
        // The bundle this program runs from (read once by the platform layer).
        const QString own = platform::ownBundleIdentifier();
        return own.isEmpty() ? std::nullopt : std::optional<QString>(own);
    })
{
    // The visible list depends on the applications, the search text and the sort order, so a
    // change in any of them is passed on as one signal.
    connect(this, &UninstallerModel::appsChanged, this, &UninstallerModel::visibleAppsChanged);
    connect(this, &UninstallerModel::searchChanged, this, &UninstallerModel::visibleAppsChanged);
    connect(this, &UninstallerModel::sortChanged, this, &UninstallerModel::visibleAppsChanged);
    // The running notice of the review follows the application while it shows.
    auto *poll = new QTimer(this);
    poll->setInterval(2000);
    connect(poll, &QTimer::timeout, this, &UninstallerModel::refreshTargetRunning);
    connect(this, &UninstallerModel::phaseChanged, this, [this, poll] {
        if (m_phase == Phase::review) {
            // The first timer tick comes only after two seconds, so the state is also asked for at
            // once. Leaving the review stops the timer.
            refreshTargetRunning();
            poll->start();
        } else {
            poll->stop();
        }
    });
}

QString UninstallerModel::sortTitle(Sort sort)
{
    switch (sort) {
    case Sort::name:
        return Lang::pick(QStringLiteral("名称"), QStringLiteral("Name"));
    case Sort::size:
        return Lang::pick(QStringLiteral("大小"), QStringLiteral("Size"));
    case Sort::lastUsed:
        return Lang::pick(QStringLiteral("最久未用"), QStringLiteral("Least Used"));
    }
    return QString();
}

QStringList UninstallerModel::sortTitles() const
{
    return {sortTitle(Sort::name), sortTitle(Sort::size), sortTitle(Sort::lastUsed)};
}

void UninstallerModel::setPhase(Phase value)
{
    if (m_phase == value)
        return;
    m_phase = value;
    emit phaseChanged();
}

QString UninstallerModel::faceName() const
{
    switch (m_phase) {
    case Phase::idle:
        return QStringLiteral("idle");
    case Phase::scanning:
        return QStringLiteral("scanning");
    case Phase::review:
        return QStringLiteral("review");
    case Phase::removing:
        return QStringLiteral("removing");
    case Phase::done:
        return QStringLiteral("done");
    }
    return QString();
}

void UninstallerModel::setModeValue(Mode value)
{
    if (m_mode == value)
        return;
    m_mode = value;
    emit modeChanged();
}

void UninstallerModel::setError(const std::optional<QString> &value)
{
    if (m_error == value)
        return;
    m_error = value;
    emit errorChanged();
}

void UninstallerModel::setLoadingApps(bool on)
{
    if (m_loadingApps == on)
        return;
    m_loadingApps = on;
    emit loadingAppsChanged();
}

void UninstallerModel::setApps(const QList<AppInfo> &apps)
{
    if (m_apps == apps)
        return;
    m_apps = apps;
    emit appsChanged();
}

void UninstallerModel::setItems(const QList<FileItem> &items)
{
    if (m_items == items)
        return;
    m_items = items;
    m_itemList->reset(m_items);
    emit itemsChanged();
}

void UninstallerModel::setPendingReview(const std::optional<Review> &review)
{
    // Reviews are compared by id alone: storing one with the same id replaces the value silently,
    // and going from none to none emits nothing.
    const bool same = (!review && !m_pendingReview) || (review && m_pendingReview && review->id == m_pendingReview->id);
    m_pendingReview = review;
    if (!same)
        emit pendingReviewChanged();
}

void UninstallerModel::setQueue(const QStringList &queue)
{
    if (m_queue == queue)
        return;
    m_queue = queue;
    emit queueChanged();
}

void UninstallerModel::setLastResult(const std::optional<RemoveResult> &result)
{
    m_lastResult = result;
    // A new result always starts as not released. The flag belongs to the result, so both change
    // under one signal.
    m_released = false;
    emit lastResultChanged();
}

void UninstallerModel::setSearch(const QString &text)
{
    if (m_search == text)
        return;
    m_search = text;
    emit searchChanged();
}

void UninstallerModel::setSort(Sort sort)
{
    if (m_sort == sort)
        return;
    m_sort = sort;
    emit sortChanged();
}

void UninstallerModel::setSortIndex(int index)
{
    // The index is cast straight to Sort, so sortTitles must list its titles in the order of the
    // enumerators. An index out of range, such as -1 for no choice, is ignored.
    if (index >= 0 && index <= int(Sort::lastUsed))
        setSort(Sort(index));
}

QVariantMap UninstallerModel::targetMap() const
{
    if (!m_target)
        return {};
    return {{QStringLiteral("url"), m_target->url},
            {QStringLiteral("name"), m_target->name},
            {QStringLiteral("bundleID"), m_target->bundleID},
            {QStringLiteral("version"), m_target->version},
            {QStringLiteral("teamID"), m_target->teamID.value_or(QString())},
            {QStringLiteral("managedNote"), DesktopApps::managedNote(*m_target)}};
}

QList<AppInfo> UninstallerModel::visibleApps() const
{
    // Blanks around the text are dropped and case is ignored, so " Chat " finds an application
    // with "chat" in its name or its bundle identifier. Text made only of blanks matches
    // everything.
    const QString needle = m_search.trimmed().toLower();
    QList<AppInfo> list;
    for (const AppInfo &app : m_apps) {
        if (needle.isEmpty() || app.name.toLower().contains(needle) || app.bundleID.toLower().contains(needle))
            list.append(app);
    }
    switch (m_sort) {
    // The name order is the order m_apps already has; nothing is sorted here.
    case Sort::name:
        break;
    case Sort::size:
        // The stable sort leaves applications of equal size in the order of m_apps, so they do not
        // jump about between calls.
        std::stable_sort(list.begin(), list.end(), [](const AppInfo &a, const AppInfo &b) { return a.size > b.size; });
        break;
    case Sort::lastUsed:
        // Unknown dates count as the distant past and come first.
        std::stable_sort(list.begin(), list.end(), [](const AppInfo &a, const AppInfo &b) {
            // Two unknown dates must compare as equal, which this gives by returning false both
            // ways; the sort requires a consistent order. With the dates June, none and May, the
            // result is none, May, June.
            if (!a.lastUsed || !b.lastUsed)
                return !a.lastUsed && b.lastUsed;
            return *a.lastUsed < *b.lastUsed;
        });
        break;
    }
    return list;
}

QVariantList UninstallerModel::visibleAppsList() const
{
    return UninstallerFaces::appCards(visibleApps(), Clock::shared().now());
}

int UninstallerModel::unopenedCount() const
{
    // An application without a date counts as unopened too. One last used exactly at the limit
    // does not, since only earlier dates pass.
    const QDateTime limit = Clock::shared().now().addSecs(-unopenedSeconds);
    int count = 0;
    for (const AppInfo &app : m_apps) {
        if (!app.lastUsed || *app.lastUsed < limit)
            ++count;
    }
    return count;
}

QList<FileItem> UninstallerModel::selectedItems() const
{
    return UninstallSelection::selected(m_items);
}

qint64 UninstallerModel::totalSize() const
{
    return UninstallSelection::totalSize(m_items);
}

QList<ItemKind> UninstallerModel::itemGroups() const
{
    return UninstallSelection::groups(m_items);
}

QString UninstallerModel::nextQueuedName() const
{
    if (m_queue.isEmpty())
        return QString();
    // A property the done face binds: the listed name, else the bundle's file
    // name (what reading the bundle would give), never a disk read here.
    const QString &url = m_queue.first();
    for (const AppInfo &app : m_apps) {
        if (app.url == url)
            return app.name;
    }
    return QFileInfo(url).completeBaseName();
}

QFuture<QList<AppInfo>> UninstallerModel::fetchApps()
{
    // A listing under way is joined; a finished one is never handed out
    // again. (When the listing ends before its continuation is attached,
    // the continuation runs at once, before the task is stored, and its
    // reset below comes too early to clear it.)
    if (!m_listTask || m_listTask->isFinished()) {
        QPointer<UninstallerModel> self(this);
        m_listTask = QtConcurrent::run(m_scanApps).then(qApp, ifAlive(this, [self](const QList<AppInfo> &list) {
                                                            if (self)
                                                                self->m_listTask.reset();
                                                            return list;
                                                        }));
    }
    return *m_listTask;
}

void UninstallerModel::loadApps(bool force)
{
    // The flag covers the listing only and is cleared before measuring starts. A forced load can
    // therefore begin while the sizes of an earlier one are still being measured.
    if (m_loadingApps)
        return;
    // Unforced, a list that is measured or still being measured is kept.
    if (!force && !m_apps.isEmpty() && (m_sizesMeasured || m_measuringSizes))
        return;
    setLoadingApps(true);
    QPointer<UninstallerModel> self(this);
    fetchApps()
        .then(qApp, ifAlive(this,
                            [self](const QList<AppInfo> &list) {
                                if (!self)
                                    return QFuture<QHash<QString, qint64>>();
                                // The list is stored before loading is switched off, so the page
                                // does not see the loading end while it still holds the old list.
                                self->setApps(list);
                                self->setLoadingApps(false);
                                // This is a counter and not a flag because measurements can
                                // overlap after a forced load. With two under way, the first to
                                // end takes it from 2 to 1, and measuring still counts as going
                                // on.
                                ++self->m_measuringSizes;
                                return InstalledApps::measureApps(list, 6);
                            }))
        .unwrap()
        .then(qApp, ifAlive(this, [self](const QHash<QString, qint64> &sizes) {
                  if (!self)
                      return;
                  // The list may have changed meanwhile: sizes go onto what it is now.
                  QList<AppInfo> apps = self->m_apps;
                  // The loop walks the current list, so an application removed during the
                  // measuring is not brought back by its size. One that has no entry in the result
                  // gets 0.
                  for (AppInfo &app : apps)
                      app.size = sizes.value(app.url, 0);
                  self->setApps(apps);
                  --self->m_measuringSizes;
                  self->m_sizesMeasured = true;
              }));
}

QFuture<QList<AppInfo>> UninstallerModel::loadedApps()
{
    if (!m_apps.isEmpty())
        return QtFuture::makeReadyFuture(m_apps);
    QPointer<UninstallerModel> self(this);
    return fetchApps().then(qApp, ifAlive(this, [self](const QList<AppInfo> &list) {
                                if (!self)
                                    return list;
                                // loadApps may have filled the list while this request waited. The
                                // stored list then wins, and the fetched one is not written over
                                // it.
                                if (self->m_apps.isEmpty())
                                    self->setApps(list);
                                return self->m_apps;
                            }));
}

void UninstallerModel::cancelScan()
{
    if (m_scanTask) {
        // Cancelling does not promise that no result arrives. beginReview and backToList raise the
        // generation before they call this, so scanTarget's continuation drops a late one.
        m_scanTask->cancel();
        m_scanTask.reset();
    }
}

void UninstallerModel::beginReview(const AppInfo &app, bool appMissing, Mode mode)
{
    // A confirmation prepared for the previous application must not outlive the change of target,
    // so it goes first.
    setPendingReview(std::nullopt);
    const int generation = ++m_generation;
    cancelScan();
    m_target = app;
    m_appMissing = appMissing;
    emit targetChanged();
    // The package manager removes what it installed: here such an
    // application can only have its data in the home cleared.
    setModeValue(app.systemManaged ? Mode::reset : mode);
    // With no owner set, prepareReview and execute refuse to act until the search for this
    // application has stored its items.
    m_itemsOwner.reset();
    setItems({});
    setPhase(Phase::scanning);
    scanTarget(app, generation, appMissing);
}

void UninstallerModel::scanTarget(const AppInfo &app, int generation, bool appMissing)
{
    QPointer<UninstallerModel> self(this);
    // The installed identifiers are collected on a worker, then the search is started from the
    // main thread. It returns a future of its own, which unwrap flattens so that m_scanTask stands
    // for the whole chain.
    QFuture<QList<FileItem>> found =
        QtConcurrent::run(m_installedIDs)
            .then(qApp, ifAlive(this, [app](const QSet<QString> &ids) { return LeftoverFinder::find(app, ids); }))
            .unwrap();
    m_scanTask = found;
    found.then(qApp, ifAlive(this, [self, app, generation, appMissing](QList<FileItem> items) {
                   // A result is taken only for the review that asked for it: a search started as
                   // generation 5 is dropped once m_generation is 6. The target's path has to
                   // agree as well.
                   if (!self || generation != self->m_generation || !self->m_target || self->m_target->url != app.url)
                       return;
                   self->m_scanTask.reset();
                   // When the application itself is gone, its bundle entry is taken out, along
                   // with any path at which nothing exists any more. What remains are the
                   // leftovers still on disk.
                   if (appMissing) {
                       items.removeIf(
                           [](const FileItem &item) { return item.kind == ItemKind::app || !existsAt(item.url); });
                   }
                   self->m_itemsOwner = app.url;
                   // The bundle's own entry carries the size found by the search, which replaces
                   // the one the target came with. The first such entry is enough.
                   for (const FileItem &item : std::as_const(items)) {
                       if (item.kind == ItemKind::app) {
                           self->m_target->size = item.size;
                           emit self->targetChanged();
                           break;
                       }
                   }
                   // The items are assigned directly and not through setItems, because the
                   // selections for the mode must be in place before the rows are reset and
                   // itemsChanged is sent. The phase changes last, so whoever reacts to the review
                   // phase finds the items ready.
                   self->m_items = items;
                   self->applyModeDefaults();
                   self->m_itemList->reset(self->m_items);
                   emit self->itemsChanged();
                   self->setPhase(Phase::review);
               }));
}

bool UninstallerModel::lockedInReset(ItemKind kind)
{
    return UninstallSelection::lockedInReset(kind);
}

void UninstallerModel::applyModeDefaults()
{
    UninstallSelection::applyModeDefaults(m_items, m_mode);
}

void UninstallerModel::setMode(bool reset)
{
    // A system-managed application can only be reset, so a switch to uninstall is ignored, just as
    // any switch is during a removal.
    if (m_phase == Phase::removing || (!reset && m_target && m_target->systemManaged))
        return;
    // The pending review was built for the other mode, with other items, and must not be confirmed
    // after the switch.
    setPendingReview(std::nullopt);
    setModeValue(reset ? Mode::reset : Mode::uninstall);
    applyModeDefaults();
    m_itemList->refresh(m_items);
    emit itemsChanged();
}

void UninstallerModel::setItemSelected(int index, bool on)
{
    // An index outside the list and a selection that would not change anything both return without
    // a signal.
    if (index < 0 || index >= m_items.size() || m_items[index].selected == on)
        return;
    m_items[index].selected = on;
    m_itemList->refresh(m_items);
    emit itemsChanged();
}

bool UninstallerModel::groupSelected(ItemKind kind) const
{
    return UninstallSelection::groupSelected(m_items, kind);
}

void UninstallerModel::setGroupSelected(int kind, bool on)
{
    UninstallSelection::setGroupSelected(m_items, kind, on);
    m_itemList->refresh(m_items);
    emit itemsChanged();
}

void UninstallerModel::setAllSelected(bool on)
{
    UninstallSelection::setAllSelected(m_items, m_mode, on);
    m_itemList->refresh(m_items);
    emit itemsChanged();
}

QVariant UninstallerModel::selectAllState() const
{
    return UninstallSelection::selectAllState(m_items, m_mode);
}

int UninstallerModel::selectedCount() const
{
    return UninstallSelection::selectedCount(m_items);
}

qint64 UninstallerModel::selectedSize() const
{
    return UninstallSelection::selectedSize(m_items);
}

QVariantList UninstallerModel::groupsList() const
{
    return UninstallSelection::groupsList(m_items, m_mode);
}

void UninstallerModel::refreshTargetRunning()
{
    // With no target, a missing bundle or no way to ask, the notice is withdrawn. It signals only
    // if it was showing, since the timer calls this again and again.
    if (!m_target || m_appMissing || !m_appControl.isRunning) {
        if (m_targetRunning) {
            m_targetRunning = false;
            emit targetRunningChanged();
        }
        return;
    }
    QPointer<UninstallerModel> self(this);
    const QString url = m_target->url;
    // The number is taken now and compared when the answer arrives, so an answer about the
    // previous application cannot set the notice for the next one.
    const int generation = m_generation;
    // The worker gets its own copies of the function and the path and reads no member of this
    // object.
    auto isRunning = m_appControl.isRunning;
    QtConcurrent::run([isRunning, url] {
        return isRunning(url);
    }).then(qApp, ifAlive(this, [self, generation](bool running) {
                if (!self || generation != self->m_generation || self->m_targetRunning == running)
                    return;
                self->m_targetRunning = running;
                emit self->targetRunningChanged();
            }));
}

QFuture<std::optional<UninstallerModel::Review>> UninstallerModel::prepareReview()
{
    using Result = std::optional<Review>;
    // A review needs a target, the review phase and items that were found for this very target.
    // Otherwise the future is ready at once and holds nothing.
    if (!m_target || m_phase != Phase::review || m_itemsOwner != m_target->url)
        return QtFuture::makeReadyFuture(Result());
    QList<FileItem> chosen;
    for (const FileItem &item : m_items) {
        // In a reset, locked kinds are left out here even if they are marked as selected, so the
        // pending review lists only what may be removed.
        if (!item.selected || (m_mode == Mode::reset && UninstallSelection::lockedInReset(item.kind)))
            continue;
        chosen.append(item);
    }
    if (chosen.isEmpty())
        return QtFuture::makeReadyFuture(Result());

    // Everything the confirmation depends on is copied into the review, so later changes to the
    // selection, the mode or the deletion setting do not alter it.
    Review review;
    review.target = *m_target;
    review.items = chosen;
    review.mode = m_mode;
    review.deleteMode = DeleteMode::current();
    review.generation = m_generation;
    auto isRunning = m_appControl.isRunning;
    QPointer<UninstallerModel> self(this);
    return QtConcurrent::run([review, isRunning]() mutable {
               review.running = isRunning && isRunning(review.target.url);
               review.reviewedAt = Clock::shared().now();
               // The confirmation holds each item to what it is now, but only
               // while it is still the entry the scan found: one replaced since,
               // or reached now through a folder swapped for a link, gets no
               // identity and is refused.
               for (const FileItem &item : std::as_const(review.items)) {
                   const std::optional<FileSnapshot> snapshot =
                       item.snapshot ? Review::current(item.url, *item.snapshot) : std::nullopt;
                   // Only the device, the inode and the directory and link flags have to agree
                   // here. Other values may differ from the scan, and the newly taken snapshot is
                   // the one that is kept.
                   if (snapshot && snapshot->device == item.snapshot->device && snapshot->inode == item.snapshot->inode
                       && snapshot->directory == item.snapshot->directory && snapshot->link == item.snapshot->link)
                       review.snapshots.insert(item.url, *snapshot);
               }
               return review;
           })
        .then(qApp, ifAlive(this, [self](const Review &review) -> Result {
                  // The review moved on while the snapshots were taken.
                  if (!self || review.generation != self->m_generation || self->m_phase != Phase::review
                      || review.mode != self->m_mode)
                      return std::nullopt;
                  // The review is stored before reviewReady is sent, so a listener that opens the
                  // confirmation can read it from pendingReviewMap.
                  self->setPendingReview(review);
                  emit self->reviewReady();
                  return review;
              }));
}

void UninstallerModel::cancelReview()
{
    setPendingReview(std::nullopt);
}

QVariantMap UninstallerModel::pendingReviewMap() const
{
    return m_pendingReview ? m_pendingReview->toVariant() : QVariantMap();
}

void UninstallerModel::confirmReview(bool allowQuit)
{
    if (m_pendingReview)
        execute(*m_pendingReview, allowQuit);
}

// The review is taken by value on purpose: confirmReview passes the content of m_pendingReview,
// which is cleared below while the review is still needed.
QFuture<void> UninstallerModel::execute(Review review, bool allowQuit)
{
    // The review must be the pending one and still match the generation, the target, the owner of
    // the items and the mode. If any of these moved on, nothing happens and the future is ready at
    // once.
    if (!m_pendingReview || m_pendingReview->id != review.id || review.generation != m_generation || !m_target
        || m_target->url != review.target.url || m_phase != Phase::review || m_itemsOwner != review.target.url
        || review.mode != m_mode)
        return QtFuture::makeReadyFuture();
    // Clearing it before the asynchronous part makes a confirmation count once: a second click
    // finds no pending review and starts nothing.
    setPendingReview(std::nullopt);

    const QString url = review.target.url;
    auto isRunning = m_appControl.isRunning;
    QPointer<UninstallerModel> self(this);
    // The application is asked about again because it may have been started or closed since the
    // review was prepared.
    return QtConcurrent::run([isRunning, url] { return isRunning && isRunning(url); })
        .then(qApp,
              ifAlive(this,
                      [self, review, allowQuit](bool running) -> QFuture<void> {
                          if (!self || review.generation != self->m_generation)
                              return QtFuture::makeReadyFuture();
                          // Once the removal goes ahead, a message about an
                          // earlier attempt (the application was running, did
                          // not quit) no longer holds: it would stay on the
                          // page, the list included, after the application is gone.
                          if (!running) {
                              self->setError(std::nullopt);
                              self->setPhase(Phase::removing);
                              return self->runRemoval(review);
                          }
                          // Quitting takes both the user's consent and a review that already
                          // showed the application as running. If review.running is false and the
                          // application was started afterwards, allowQuit does not help: the
                          // message asks for a new review and the phase stays as it is.
                          if (!(review.running && allowQuit)) {
                              self->setError(
                                  Lang::pick(QStringLiteral("应用正在运行，请先保存工作并退出，再重新核对。"),
                                             QStringLiteral("Save your work and quit the app, then review again.")));
                              return QtFuture::makeReadyFuture();
                          }
                          self->setError(std::nullopt);
                          // The phase changes before the quit request, so changing the mode,
                          // opening another application and going back to the list are refused
                          // while the answer is awaited.
                          self->setPhase(Phase::removing);
                          return self->m_appControl.quit(review.target.url)
                              .then(
                                  qApp,
                                  ifAlive(
                                      self.data(),
                                      [self, review](bool quit) -> QFuture<void> {
                                          if (!self)
                                              return QtFuture::makeReadyFuture();
                                          if (!quit) {
                                              self->setError(Lang::pick(
                                                  QStringLiteral(
                                                      "应用没有正常退出，已停止操作，未删除文件。请自行退出后重试。"),
                                                  QStringLiteral("The app did not quit. No files were removed. Quit it "
                                                                 "manually and retry.")));
                                              // Returning to the review phase also restarts the
                                              // running check. The pending review is already gone,
                                              // so another attempt has to go through prepareReview
                                              // again.
                                              self->setPhase(Phase::review);
                                              return QtFuture::makeReadyFuture();
                                          }
                                          return self->runRemoval(review);
                                      }))
                              .unwrap();
                      }))
        .unwrap();
}

QFuture<void> UninstallerModel::runRemoval(const Review &review)
{
    // This call is made for an uninstall only, and before the deletion engine starts.
    if (review.mode == Mode::uninstall && m_suppress)
        m_suppress(review.target.url);
    const QString name = review.target.name;
    const QString title = review.mode == Mode::uninstall
                              ? Lang::pick(QStringLiteral("卸载 %1"), QStringLiteral("Uninstall %1")).arg(name)
                              : Lang::pick(QStringLiteral("重置 %1"), QStringLiteral("Reset %1")).arg(name);
    // The mode is kept apart from the review because lastResultMap needs it for the done face,
    // after the pending review has been cleared.
    m_lastDeleteMode = review.deleteMode;

    DeletionEngine::RunRequest request;
    request.items = review.items;
    // The identities seen when the review listed the items are the ones the
    // removal holds them to, and a folder deleted for good must hold nothing
    // changed since; an item the review could not vouch for (a link not
    // offered as one, something gone) has none and is refused.
    for (FileItem &item : request.items) {
        const auto seen = review.snapshots.constFind(item.url);
        item.snapshot = seen != review.snapshots.constEnd() ? std::optional<FileSnapshot>(*seen) : std::nullopt;
        item.scannedAt = review.reviewedAt;
    }
    request.mode = review.deleteMode;
    request.recordTitle = title;
    request.retryAsAdministrator = true;
    request.returnPermissionFailures = false;
    const UninstallAppControl control = m_appControl;
    // The check holds copies of the review and the control, since the engine may still call it
    // after this method has returned.
    request.check = [review, control](const FileItem &item) { return review.recheck(item, control); };

    QPointer<UninstallerModel> self(this);
    return DeletionEngine::run(request).result().then(
        qApp, ifAlive(this, [self, review](const RemoveResult &result) {
            if (!self)
                return;
            self->m_removals.add(result.recordID);
            self->setLastResult(result);
            // A reset keeps the application listed; an uninstall drops it once
            // its bundle is really gone.
            QList<AppInfo> apps = self->m_apps;
            apps.removeIf([&review](const AppInfo &app) { return app.url == review.target.url && !existsAt(app.url); });
            // The result and the shortened list are both in place before the phase turns to done,
            // so the done face does not read the values of an earlier removal.
            self->setApps(apps);
            self->setPhase(Phase::done);
            // The done face tells the rest: clean-up feedback without a toast.
            emit self->feedback(Feedback::cleanup(result, std::nullopt, false));
        }));
}

void UninstallerModel::startQueue(const QStringList &paths)
{
    if (paths.isEmpty() || m_phase == Phase::removing)
        return;
    setQueue(paths);
    advanceQueue();
}

void UninstallerModel::advanceQueue()
{
    if (m_phase == Phase::removing)
        return;
    // A refused application's message stays on the page above the next review.
    std::optional<QString> refusal;
    // Each turn takes one path off the queue and tries it. With A refused and B accepted, A's turn
    // leaves the phase idle and its message in refusal; opening B clears the error line, so the
    // message is put back before returning. If all are refused, the last message stays on the list
    // page.
    while (!m_queue.isEmpty()) {
        QStringList rest = m_queue;
        const QString next = rest.takeFirst();
        setQueue(rest);
        // This returns the phase to idle, which the test below relies on: a done phase left from
        // the previous application would look as if the next one had been accepted. The queue is
        // kept, since true is passed.
        backToList(true);
        openInUninstaller(next, Mode::uninstall);
        if (m_phase != Phase::idle) {
            if (refusal)
                setError(refusal);
            return;
        }
        refusal = m_error;
    }
}

void UninstallerModel::backToList(bool keepQueue)
{
    if (m_phase == Phase::removing)
        return;
    if (!keepQueue)
        setQueue({});
    setPendingReview(std::nullopt);
    // Raised even though no new review starts, so answers still on their way from the search, the
    // running check or prepareReview find another number and are dropped.
    ++m_generation;
    cancelScan();
    m_itemsOwner.reset();
    // The phase leaves the review before the target and the items are cleared, so the review face
    // is not left showing an empty target.
    setPhase(Phase::idle);
    m_target.reset();
    m_appMissing = false;
    emit targetChanged();
    setItems({});
    // setLastResult signals on every call, so it is called only when there is a result to clear.
    if (m_lastResult)
        setLastResult(std::nullopt);
    setModeValue(Mode::uninstall);
}

void UninstallerModel::openInUninstaller(const QString &path, Mode mode)
{
    if (m_phase == Phase::removing)
        return;
    // advanceQueue reads m_error after a refusal, so a message from an earlier attempt must be
    // gone before this one is judged.
    setError(std::nullopt);

    const std::optional<AppInfo> app = InstalledApps::read(path);
    if (!app) {
        const QString name = QFileInfo(path).fileName();
        // A Linux home's applications are desktop entries.
        setError((DesktopApps::applies()
                      ? Lang::pick(QStringLiteral("无法识别「%1」，请拖入应用的 .desktop 文件。"),
                                   QStringLiteral("Couldn't read “%1”. Please drop an application's .desktop file."))
                      : Lang::pick(QStringLiteral("无法识别「%1」，请拖入 .app 应用程序。"),
                                   QStringLiteral("Couldn't read “%1”. Please drop a .app application.")))
                     .arg(name));
        return;
    }
    if (app->bundleID.startsWith(QLatin1String("com.apple.")) || path.startsWith(QLatin1String("/System/"))) {
        setError(Lang::pick(QStringLiteral("「%1」是 macOS 系统自带应用，受系统保护，无法卸载。"),
                            QStringLiteral("“%1” is a built-in macOS app and is protected."))
                     .arg(app->name));
        return;
    }
    // The own identifier is optional: with no reader set or none returned, the comparison is left
    // out.
    const std::optional<QString> own = m_ownBundleIdentifier ? m_ownBundleIdentifier() : std::nullopt;
    if (own && app->bundleID == *own) {
        setError(Lang::pick(QStringLiteral("不能卸载Pemmo自己哦 🙂"),
                            QStringLiteral("Pemmo can't uninstall itself 🙂")));
        return;
    }
    // Only an accepted application gets this far. The phase turns to scanning, which tells
    // advanceQueue to stop.
    beginReview(*app, false, mode);
}

QVariantMap UninstallerModel::lastResultMap() const
{
    // A reset passes no bundle, so it does not report an unfinished removal of the application.
    // Without a last result the map is built from an empty one.
    const std::optional<QString> bundle =
        m_target && m_mode == Mode::uninstall ? std::optional<QString>(m_target->url) : std::nullopt;
    return UninstallerFaces::result(m_lastResult.value_or(RemoveResult()), m_released, m_lastDeleteMode, bundle);
}

void UninstallerModel::undo()
{
    if (!m_lastResult || !m_lastResult->recordID)
        return;
    // The id is copied because backToList below clears m_lastResult long before the undo has to
    // report its end.
    const QUuid id = *m_lastResult->recordID;
    emit feedback(Feedback::undoStarted(id));
    CleanHistory::undoClean(id).then(qApp, ifAlive(this, [this, id](const Toast &message) {
                                         emit feedback(Feedback::undoEnded(id, message));
                                         // The load is forced, since an unforced one would keep a
                                         // list that is already measured.
                                         loadApps(true); // the applications are back in the list
                                     }));
    // The page returns to the list at once and drops any queue; the outcome of the undo follows
    // later as feedback.
    backToList(false);
}

void UninstallerModel::reclaim()
{
    if (!m_lastResult || !m_lastResult->recordID)
        return;
    const QUuid id = *m_lastResult->recordID;
    CleanHistory::purgeTrashedItems(id).then(qApp, ifAlive(this, [this, id](const Toast &message) {
                                                 emit feedback(Feedback::cleanupMessage(message));
                                                 // Released once nothing of the record is left to restore.
                                                 const std::optional<CleanRecord> record = CleanHistory::find(id);
                                                 // A record that is gone counts as released, and so
                                                 // does one that can no longer be undone. If part of
                                                 // it can still be restored, the value is false and
                                                 // the offers on the done face stay.
                                                 purgeFinished(id, !(record && record->isUndoable()));
                                             }));
}

void UninstallerModel::purgeFinished(const QUuid &recordID, bool released)
{
    // The page may show another result by the time the purge ends. Comparing the record ids keeps
    // the earlier purge from marking that newer result as released.
    if (!m_lastResult || m_lastResult->recordID != recordID || m_released == released)
        return;
    m_released = released;
    emit lastResultChanged();
}

void UninstallerModel::reveal(const QString &path)
{
    platform::revealInFileManager(platform::systemLocation(path));
}

#include "moc_UninstallerModel.cpp"
