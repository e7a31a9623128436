#pragma once

#include "foundation/AppInfo.h"
#include "foundation/FileItem.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class Notifier;
class QFileSystemWatcher;

// Watches the application folders (a Linux home's desktop-entry folders) for
// applications that disappear outside this program. It remembers the applications it knows, waits for a folder's
// changes to settle (2 s), and reports each bundle that is gone for good: one
// back in place, or moved to another name in a watched folder, is no removal.
// A removal whose leftover search finds more than the bundle itself becomes a
// "LEFTOVER" notice. Main thread; the folders are read on a worker.
class AppWatcher : public QObject
{
    Q_OBJECT
public:
    // What the watcher knew of an application before it disappeared.
    struct Snapshot
    {
        QString bundleID;
        QString name;
        std::optional<QString> executable;
        std::optional<QString> teamID;
    };

    // The paths of applications whose removal this program makes itself: a
    // removal found for one of them is not reported, and the path is
    // forgotten once its removal is seen or after ten minutes.
    class Suppressions
    {
    public:
        void insert(const QString &path);
        // Whether `path` was suppressed and still is at `nowMs` (monotonic);
        // either way it is forgotten.
        bool take(const QString &path, qint64 nowMs);
        bool contains(const QString &path) const { return m_since.contains(path); }
        void clear() { m_since.clear(); }

    private:
        QHash<QString, qint64> m_since;
    };

    // The files an application left behind: the bundle first, then its
    // leftovers. The applications module answers it.
    using LeftoverSearch = std::function<QFuture<QList<FileItem>>(const AppInfo &app)>;

    static AppWatcher &shared();

    void setLeftoverSearch(LeftoverSearch search) { m_search = std::move(search); }
    // The applications of a Linux home, whose applications are desktop
    // entries: the applications module lists them as its uninstaller does, so
    // a removal here names the path that list gives. A Mac-layout home's
    // bundles are read here. Without it a Linux home has none to watch.
    using ApplicationList = std::function<QList<AppInfo>()>;
    void setApplicationList(ApplicationList list) { m_list = std::move(list); }
    // Where the notices go; none: the program's shared notifier.
    void setNotifier(Notifier *notifier) { m_notifier = notifier; }

    // When "watchUninstalls" is on and safe mode is off: loads the known
    // applications and starts watching the application folders. Otherwise,
    // or when it is already on, does nothing.
    void start();
    // Turns it off at once: a new generation (work of the old one that still
    // reports is dropped), no initial or pending pass, no folder watch.
    void stop();
    bool isRunning() const { return m_watch != nullptr; }
    quint64 generation() const { return m_generation; }
    // The known applications have been loaded since the last start.
    bool isReady() const { return m_ready; }

    // Former path of each removed application → what it knew of it.
    QHash<QString, Snapshot> removed;
    Suppressions suppress;

    // Path → snapshot of each application the watcher knows.
    const QHash<QString, Snapshot> &known() const { return m_known; }

    // The application record of a removed application at its former `path`:
    // no version, size 0, never used.
    static AppInfo removedAppInfo(const Snapshot &snapshot, const QString &path);

    // Which of the `before` applications are gone in `after`: neither still
    // at their path nor renamed (the same bundle identifier at a new path).
    static QStringList gone(const QHash<QString, Snapshot> &before, const QHash<QString, Snapshot> &after);

    // A folder changed and its pass waits for the changes to settle.
    bool passPending() const;
    // Tests: runs the pending pass now when its wait is over.
    void checkPending();

signals:
    void readyChanged();
    // An application disappeared outside this program.
    void appRemoved(const QString &path);
    // Its leftovers were found and the notice posted.
    void leftoverNoticePosted(const QString &path);

private:
    AppWatcher() = default;

    static QHash<QString, Snapshot> readFolders(const ApplicationList &list);
    void folderChanged();
    void pass();
    void apply(const QHash<QString, Snapshot> &now);
    void report(const QString &path, const Snapshot &snapshot);
    void watchFolders();

    QHash<QString, Snapshot> m_known;
    LeftoverSearch m_search;
    ApplicationList m_list;
    Notifier *m_notifier = nullptr;
    QFileSystemWatcher *m_watch = nullptr;
    ClockTimer *m_pending = nullptr;
    quint64 m_generation = 0;
    bool m_ready = false;
    bool m_passRunning = false;
    bool m_passAgain = false;
};
