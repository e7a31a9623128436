/*
 * Finds applications that vanished by comparing two readings of the application folders. A folder
 * change starts the settling timer, whose timeout runs pass(); a worker reads the folders, and
 * apply() compares the result with m_known and hands each missing path that is not suppressed to
 * report(). Members are changed on the object's own thread, in continuations. Each continuation
 * carries the generation it began with, and stop() raises that number, so answers from before a
 * stop are dropped.
 */
#include "security/AppWatcher.h"

#include "foundation/AppBundle.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/CoreSettings.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/Notifier.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"
#include "security/SecuritySettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QSet>
#include <QtConcurrent>

namespace {

// A folder's changes settle for this long before the folder is read again.
constexpr int kSettleMs = 2000;
// How long a removal this program makes itself stays suppressed.
constexpr qint64 kSuppressMs = 10 * 60 * 1000;

} // namespace

// Inserting a path again restarts its ten minutes.
void AppWatcher::Suppressions::insert(const QString &path)
{
    m_since.insert(path, Clock::shared().monotonicMs());
}

bool AppWatcher::Suppressions::take(const QString &path, qint64 nowMs)
{
    const auto found = m_since.constFind(path);
    if (found == m_since.constEnd())
        return false;
    // The limit itself still counts: inserted at 1000, a path is current at 601000 and expired at
    // 601001. Worked out before the erase, which invalidates the iterator.
    const bool current = nowMs - *found <= kSuppressMs;
    m_since.erase(found);
    return current;
}

AppWatcher &AppWatcher::shared()
{
    // Never deleted, so no destructor runs for it at program exit.
    static AppWatcher *watcher = new AppWatcher;
    return *watcher;
}

AppInfo AppWatcher::removedAppInfo(const Snapshot &snapshot, const QString &path)
{
    AppInfo app;
    app.url = path;
    app.name = snapshot.name;
    app.bundleID = snapshot.bundleID;
    app.executableName = snapshot.executable;
    app.teamID = snapshot.teamID;
    return app;
}

// If /A/x.app with identifier com.x is missing but /A/y.app has com.x, nothing is gone. The same
// holds when one of two copies is deleted. An application without an identifier is judged by its
// path alone.
QStringList AppWatcher::gone(const QHash<QString, Snapshot> &before, const QHash<QString, Snapshot> &after)
{
    QSet<QString> ids;
    for (const Snapshot &s : after) {
        if (!s.bundleID.isEmpty())
            ids.insert(s.bundleID);
    }
    QStringList result;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (after.contains(it.key()))
            continue;
        if (!it->bundleID.isEmpty() && ids.contains(it->bundleID))
            continue;
        result.append(it.key());
    }
    // Hash order is arbitrary; sorting gives the reports a stable order.
    result.sort();
    return result;
}

// Static and handed the list as an argument, so the worker touches no member.
QHash<QString, AppWatcher::Snapshot> AppWatcher::readFolders(const ApplicationList &list)
{
    QHash<QString, Snapshot> result;
    if (platform::HostPlaces::forHome(FS::home()).isXdg()) {
        if (list) {
            for (const AppInfo &app : list())
                result.insert(app.url, {app.bundleID, app.name, app.executableName, app.teamID});
        }
        return result;
    }
    for (const QString &bundle : AppBundle::bundles()) {
        const std::optional<AppInfo> app = AppBundle::read(bundle);
        if (!app)
            continue;
        result.insert(bundle, {app->bundleID, app->name, app->executableName, app->teamID});
    }
    return result;
}

void AppWatcher::start()
{
    if (isRunning() || !SecuritySettings::watchUninstalls.get() || CoreSettings::safeMode.get())
        return;
    m_ready = false;
    m_watch = new QFileSystemWatcher(this);
    connect(m_watch, &QFileSystemWatcher::directoryChanged, this, &AppWatcher::folderChanged);
    m_pending = new ClockTimer(this);
    connect(m_pending, &ClockTimer::timeout, this, &AppWatcher::pass);
    // Watching begins before the first reading, so a change made during that reading still asks
    // for a pass.
    watchFolders();
    // The initial pass: what is installed now is what the watcher knows.
    const quint64 generation = m_generation;
    QPointer<AppWatcher> self(this);
    QtConcurrent::run(&AppWatcher::readFolders, m_list)
        .then(this, [this, self, generation](const QHash<QString, Snapshot> &now) {
            // Even after a stop and a new start, the old reading must not become m_known.
            if (!self || generation != m_generation)
                return;
            m_known = now;
            m_ready = true;
            emit readyChanged();
        });
}

void AppWatcher::stop()
{
    // Makes the continuations still under way drop their answers.
    ++m_generation;
    delete m_pending;
    m_pending = nullptr;
    delete m_watch;
    m_watch = nullptr;
    // A dropped pass never clears its own flag. Left set, it would make every pass after a restart
    // wait for an answer that never comes.
    m_passRunning = false;
    m_passAgain = false;
    if (m_ready) {
        m_ready = false;
        emit readyChanged();
    }
}

void AppWatcher::watchFolders()
{
    // A folder that appears later (Utilities, the home's Applications) is
    // added by the next pass.
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    for (const QString &folder : places.isXdg() ? places.applicationFolders() : AppBundle::appFolders()) {
        const QString real = platform::systemLocation(folder);
        // A folder that does not exist cannot be watched, and one already watched is not added
        // twice, since this runs again after each pass.
        if (QFileInfo(real).isDir() && !m_watch->directories().contains(real))
            m_watch->addPath(real);
    }
}

void AppWatcher::folderChanged()
{
    // The timer is null while the watcher is stopped.
    if (m_pending)
        m_pending->start(kSettleMs);
}

bool AppWatcher::passPending() const
{
    return m_pending && m_pending->isActive();
}

void AppWatcher::checkPending()
{
    if (m_pending)
        m_pending->check();
}

// One reading runs at a time; requests made meanwhile collapse into one follow-up.
void AppWatcher::pass()
{
    if (!isRunning())
        return;
    if (m_passRunning) {
        m_passAgain = true;
        return;
    }
    m_passRunning = true;
    const quint64 generation = m_generation;
    QPointer<AppWatcher> self(this);
    QtConcurrent::run(&AppWatcher::readFolders, m_list)
        .then(this, [this, self, generation](const QHash<QString, Snapshot> &now) {
            if (!self || generation != m_generation)
                return;
            m_passRunning = false;
            apply(now);
            watchFolders();
            // A change during the reading may be absent from its result, so the folders are read
            // once more; three such requests still give one extra pass.
            if (m_passAgain) {
                m_passAgain = false;
                pass();
            }
        });
}

void AppWatcher::apply(const QHash<QString, Snapshot> &now)
{
    const QHash<QString, Snapshot> before = m_known;
    // Replaced before the reports, so a slot on appRemoved sees the new state in known().
    m_known = now;
    // Before the initial pass has loaded them, nothing is known to be gone.
    if (!m_ready) {
        m_ready = true;
        emit readyChanged();
        return;
    }
    const qint64 nowMs = Clock::shared().monotonicMs();
    for (const QString &path : gone(before, now)) {
        if (suppress.take(path, nowMs))
            continue;
        report(path, before.value(path));
    }
}

void AppWatcher::report(const QString &path, const Snapshot &snapshot)
{
    // Stored before the signal, so a slot can look the path up. A second removal at the same path
    // replaces the earlier snapshot.
    removed.insert(path, snapshot);
    emit appRemoved(path);
    // Without a search the removal is still recorded and signalled, but no notice follows.
    if (!m_search)
        return;
    const quint64 generation = m_generation;
    QPointer<AppWatcher> self(this);
    m_search(removedAppInfo(snapshot, path))
        .then(this, [this, self, generation, path, name = snapshot.name](const QList<FileItem> &items) {
            if (!self || generation != m_generation)
                return;
            // The first item is the bundle itself, already gone.
            if (items.size() <= 1)
                return;
            qint64 bytes = 0;
            // Counts from 1 to leave out the bundle: sizes 50, 10 and 5 give 15.
            for (qsizetype i = 1; i < items.size(); ++i)
                bytes += items.at(i).size;
            const QString size = formatBytes(bytes);
            Notifier &notifier = m_notifier ? *m_notifier : Notifier::shared();
            // The path sent along is the key under which `removed` holds the snapshot.
            notifier.post(
                Lang::pick(QStringLiteral("「%1」已被删除").arg(name), QStringLiteral("%1 was deleted").arg(name)),
                Lang::pick(QStringLiteral("它留下了 %1 的残留文件，要看看并清理吗？").arg(size),
                           QStringLiteral("It left %1 of files behind. Review and clean them?").arg(size)),
                QStringLiteral("LEFTOVER"), {{QStringLiteral("removedApp"), path}});
            emit leftoverNoticePosted(path);
        });
}

#include "moc_AppWatcher.cpp"
