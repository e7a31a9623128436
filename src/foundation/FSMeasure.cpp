// Measuring the disk space of files and folder trees.
//
// The walk is the hottest path of the product, so it talks to the kernel
// directly: each directory is opened once and read once, straight into a
// buffer the walker reuses; entries are stat'ed relative to the open
// directory (never by full path); the entry type from the directory listing
// spares the stat of links and folders, and opening a subfolder refuses to
// cross a mount point, which spares its stat too; allocated
// blocks are counted, links are never followed, and the walk stays on the
// device it started on. A file with several hard links counts once per walk,
// as du counts it. A large tree is shared out between several threads (see
// SharedWalk); the totals are the same as one thread's.

#include "foundation/DirectoryIOBudget.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/ScanCoverage.h"
#include "foundation/Task.h"

#include "platform/files/DirectoryAccess.h"
#include "platform/files/DirectoryListing.h"
#include "platform/system/SystemLocations.h"

#include <QCoreApplication>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace FS {

const QSet<QString> &browserStoreNames()
{
    static const QSet<QString> names{QStringLiteral("CacheStorage"), QStringLiteral("blob_storage"),
                                     QStringLiteral("WebStorage")};
    return names;
}

QString readErrorText(int errnum)
{
    return ScanCoverage::readErrorReason(errnum);
}

namespace {

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool isBrowserStoreName(const char *name)
{
    return std::strcmp(name, "CacheStorage") == 0 || std::strcmp(name, "blob_storage") == 0
           || std::strcmp(name, "WebStorage") == 0;
}

struct InodeKey
{
    dev_t dev;
    ino_t ino;
    bool operator==(const InodeKey &o) const { return dev == o.dev && ino == o.ino; }
};
struct InodeKeyHash
{
    size_t operator()(const InodeKey &k) const { return std::hash<ino_t>()(k.ino) * 31 + k.dev; }
};

// Folders at this depth and above keep their descriptor open while their
// subfolders are walked; deeper folders are read, closed, and their
// subfolders opened by a path relative to the last held folder. That bounds
// the descriptors one walk holds, however deep the tree. A deeper folder
// whose path below the last held one has grown to kHeldSpan bytes is held
// too, so the relative paths stay far within what the system opens
// (PATH_MAX), however deep the tree.
constexpr int kHeldDepth = 96;
constexpr size_t kHeldSpan = 2048;
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// One large tree is walked by several threads. The thread that measures
// starts alone; once its walk has met kShareAfter entries (a tree too small
// for that is not worth a second thread), it hands subfolders of the upper
// levels to a shared queue while the queue is short, and starts helpers for
// the free slots of the I/O budget. Every worker takes folders from the
// queue when its own walk ends, and feeds the queue the same way, so idle
// threads always find work (work stealing through one short queue).
constexpr unsigned kShareAfter = 512;
constexpr int kShareDepth = 32;        // folders deeper than this are never handed over
constexpr int kQueueLow = 16;          // hand over while fewer folders wait than this
constexpr unsigned kRetrySpawn = 4096; // entries between two tries for a free slot

// What the workers of one measurement share: the tree's root (open for the
// whole walk; handed-over folders are opened below it, never by a full
// path), the queue of folders waiting, and the totals merged so far.
struct SharedWalk
{
    dev_t device = 0;
    int rootFd = -1;
    std::string rootKey; // the caller's form of the root path, "" for "/"
    Task::Token token;   // the measuring task's: helpers run under a child of it
    int maxHelpers = 0;

    QMutex mutex;
    QWaitCondition wake;
    std::deque<std::string> queue; // relative paths below the root
    std::atomic<int> queued{0};
    std::atomic<bool> cancelled{false};
    int busy = 0;                           // workers walking a folder (the measuring thread from the start)
    int helpers = 0;                        // helpers started
    std::vector<std::thread> helperThreads; // joined by the measuring thread at the end
    bool finished = false;

    // Merged results.
    qint64 bytes = 0;
    ScanCoverage coverage;
    bool containsOfflineData = false;
    std::unordered_set<InodeKey, InodeKeyHash> linked;
};

void runHelper(const std::shared_ptr<SharedWalk> &shared);

// The buffer every folder listing of this thread reads into: a thread walks
// one folder at a time, and a scan measures thousands of small items, each
// of which would otherwise allocate and clear a buffer of its own.
std::vector<char> &listingBuffer()
{
    thread_local std::vector<char> buffer;
    return buffer;
}

class Walker
{
public:
    explicit Walker(std::shared_ptr<SharedWalk> shared)
        : m_shared(std::move(shared))
        , m_device(m_shared->device)
    {
    }

    // Walks the root itself, taking over `fd`.
    void walkRoot(int fd)
    {
        m_path = m_shared->rootKey;
        walk(fd, 0, -1, 0);
    }

    // Walks a folder taken from the queue: `relative` is its path below the root.
    void walkHandedOver(const std::string &relative)
    {
        m_path = m_shared->rootKey;
        m_path += '/';
        m_path += relative;
        const int child = platform::openDirectoryBeneath(m_shared->rootFd, relative.c_str());
        if (child < 0) {
            handleUnopenable(m_shared->rootFd, relative.c_str(), errno);
            return;
        }
        struct stat st;
        if (fstat(child, &st) != 0) {
            record(m_path, errno);
            ::close(child);
        } else if (st.st_dev != m_device) {
            ::close(child);
        } else {
            walk(child, int(std::count(relative.begin(), relative.end(), '/')) + 1, m_shared->rootFd,
                 m_shared->rootKey.size());
        }
    }

    // Adds what this worker counted since the last merge to the shared totals
    // (the caller holds the shared mutex) and starts afresh.
    void mergeLocked()
    {
        SharedWalk &s = *m_shared;
        s.bytes += m_bytes;
        for (const auto &[key, bytes] : m_linked) {
            if (s.linked.insert(key).second)
                s.bytes += bytes;
        }
        for (const QString &path : std::as_const(m_coverage.unchecked)) {
            if (!s.coverage.reasons.contains(path))
                s.coverage.unchecked.append(path);
        }
        for (auto it = m_coverage.reasons.cbegin(); it != m_coverage.reasons.cend(); ++it)
            s.coverage.reasons.insert(it.key(), it.value());
        s.containsOfflineData = s.containsOfflineData || m_offline;
        if (m_cancelled)
            s.cancelled = true;
        m_bytes = 0;
        m_linked.clear();
        m_coverage = ScanCoverage();
    }

private:
    // One folder of the walk whose subfolders are being entered: the walk
    // keeps these on a stack of its own rather than on the thread's, so a
    // tree of any depth is walked to the bottom (a thread's stack holds some
    // ten thousand levels of a recursive walk).
    struct Level
    {
        std::vector<std::string> subfolders;
        size_t next = 0;
        int depth = 0;
        int dfd = -1;      // open while its subfolders are walked (held), else -1
        int anchorFd = -1; // the last held folder above, for a folder not held
        size_t anchorLength = 0;
        size_t pathLength = 0; // m_path's length at this folder
    };

    // Walks the open directory `dfd` (taken over) whose path is m_path.
    void walk(int dfd, int depth, int anchorFd, size_t anchorLength)
    {
        std::vector<Level> levels;
        enter(levels, dfd, depth, anchorFd, anchorLength);
        while (!levels.empty()) {
            Level &level = levels.back();
            if (level.next == level.subfolders.size() || m_cancelled || Task::isCancelled()) {
                if (level.next < level.subfolders.size())
                    m_cancelled = true;
                if (level.dfd >= 0)
                    ::close(level.dfd);
                m_path.resize(level.pathLength);
                levels.pop_back();
                continue;
            }
            const std::string &name = level.subfolders[level.next++];
            m_path.resize(level.pathLength);
            m_path += '/';
            m_path += name;
            if (level.depth < kShareDepth && handOver())
                continue;
            const bool held = level.dfd >= 0;
            // The first folder below the held ones becomes the anchor of the deeper ones.
            const int childAnchor = held ? level.dfd : level.anchorFd;
            const size_t childAnchorLength = held ? level.pathLength : level.anchorLength;
            const int childDepth = level.depth + 1;
            int child = -1;
            bool sameMount = false; // opened without crossing a mount point: on our device
            if (held) {
                child = platform::openSubfolderOnSameMount(level.dfd, name.c_str());
                sameMount = child >= 0;
                if (child < 0 && errno == EXDEV) // something is mounted here: its device decides below
                    child = openat(level.dfd, name.c_str(), kOpenFlags);
            } else {
                child = platform::openDirectoryBeneath(level.anchorFd, m_path.c_str() + level.anchorLength + 1);
            }
            if (child < 0) {
                const int err = errno;
                handleUnopenable(held ? level.dfd : level.anchorFd,
                                 held ? name.c_str() : m_path.c_str() + level.anchorLength + 1, err);
            } else if (sameMount) {
                enter(levels, child, childDepth, childAnchor, childAnchorLength); // `level` is invalid from here
            } else {
                struct stat st;
                if (fstat(child, &st) != 0) {
                    record(m_path, errno);
                    ::close(child);
                } else if (st.st_dev != m_device) {
                    ::close(child); // another volume mounted inside the tree: not ours to count
                } else {
                    enter(levels, child, childDepth, childAnchor, childAnchorLength);
                }
            }
        }
    }

    // Reads the folder open as `dfd` (taken over) whose path is m_path,
    // counting its files, and puts it on `levels` for its subfolders.
    void enter(std::vector<Level> &levels, int dfd, int depth, int anchorFd, size_t anchorLength)
    {
        std::vector<std::string> subfolders;
        {
            // The whole listing is read before any subfolder is entered, so
            // one buffer serves every folder of the walk.
            platform::DirectoryListing listing(dfd, listingBuffer());
            platform::DirectoryListing::Entry entry;
            while (listing.next(entry)) {
                const char *name = entry.name;
                if ((++m_tick & 0xff) == 0
                    && (Task::isCancelled() || m_shared->cancelled.load(std::memory_order_relaxed))) {
                    m_cancelled = true;
                    break;
                }
                if (entry.type == DT_LNK)
                    continue;
                if (entry.type == DT_DIR) {
                    noteFolder(name, subfolders);
                    continue;
                }
                struct stat st;
                if (fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                    if (errno != ENOENT) // removed while we looked: nothing to count
                        record(childPath(name), errno);
                    continue;
                }
                if (S_ISDIR(st.st_mode))
                    noteFolder(name, subfolders);
                else
                    countFile(st);
            }
            if (listing.error() != 0)
                record(m_path, listing.error()); // the listing broke off; what was read still counts
        }

        const bool held = depth < kHeldDepth || m_path.size() - anchorLength >= kHeldSpan;
        if (!held)
            ::close(dfd);
        Level level;
        level.subfolders = std::move(subfolders);
        level.depth = depth;
        level.dfd = held ? dfd : -1;
        level.anchorFd = anchorFd;
        level.anchorLength = anchorLength;
        level.pathLength = m_path.size();
        levels.push_back(std::move(level));
    }

    // Puts the folder at m_path on the shared queue when other workers are
    // (or could be) there to take it and the queue runs short. False: walk
    // it here.
    bool handOver()
    {
        SharedWalk &s = *m_shared;
        if (m_tick < kShareAfter || s.queued.load(std::memory_order_relaxed) >= kQueueLow)
            return false;
        const std::string relative = m_path.substr(s.rootKey.size() + 1);
        QMutexLocker lock(&s.mutex);
        if (s.helpers < s.maxHelpers && m_tick >= m_nextSpawnTry) {
            if (DirectoryIOBudget::shared().tryAcquire()) {
                // A thread of its own (a few per large tree): it holds its
                // slot from here and never waits in a pool's queue.
                ++s.helpers;
                s.helperThreads.emplace_back(Task::inherit(s.token, [shared = m_shared] { runHelper(shared); }));
            } else {
                m_nextSpawnTry = m_tick + kRetrySpawn; // every slot busy: look again later
            }
        }
        if (s.helpers == 0)
            return false;
        s.queue.push_back(relative);
        s.queued.store(int(s.queue.size()), std::memory_order_relaxed);
        s.wake.wakeOne();
        return true;
    }

    void noteFolder(const char *name, std::vector<std::string> &subfolders)
    {
        if (!m_offline && isBrowserStoreName(name))
            m_offline = true;
        subfolders.emplace_back(name);
    }

    void countFile(const struct stat &st)
    {
        if (st.st_dev != m_device)
            return; // a file mounted over another: belongs to another volume
        const qint64 bytes = qint64(st.st_blocks) * 512;
        if (st.st_nlink > 1) {
            // Counted once per walk, whichever worker meets it first: the
            // shared set settles it when the workers' counts are merged.
            m_linked.try_emplace({st.st_dev, st.st_ino}, bytes);
            return;
        }
        m_bytes += bytes;
    }

    // A subfolder that would not open: gone, turned into a link or a file
    // meanwhile, a mount point we may not enter, or really unreadable.
    void handleUnopenable(int dirFd, const char *relative, int err)
    {
        if (err == ENOENT)
            return;
        struct stat st;
        if (fstatat(dirFd, relative, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode) || st.st_dev != m_device)
                return;
            if (!S_ISDIR(st.st_mode)) {
                countFile(st);
                return;
            }
        } else if (errno == ENOENT) {
            return;
        }
        record(m_path, err);
    }

    std::string childPath(const char *name) const
    {
        std::string p = m_path;
        if (p.empty() || p.back() != '/')
            p += '/';
        p += name;
        return p;
    }

    void record(const std::string &path, int err)
    {
        const QString key = path.empty()
                                ? QStringLiteral("/")
                                : QFile::decodeName(QByteArray::fromRawData(path.data(), qsizetype(path.size())));
        if (!m_coverage.reasons.contains(key))
            m_coverage.unchecked.append(key);
        m_coverage.reasons.insert(key, readErrorText(err));
    }

    const std::shared_ptr<SharedWalk> m_shared;
    const dev_t m_device;
    std::string m_path;
    qint64 m_bytes = 0;
    std::unordered_map<InodeKey, qint64, InodeKeyHash> m_linked; // hard-linked files met, with their bytes
    ScanCoverage m_coverage;
    bool m_offline = false;
    unsigned m_tick = 0;
    unsigned m_nextSpawnTry = 0;
    bool m_cancelled = false;
};

// Takes folders from the queue until the queue is empty and no worker is
// walking (then nothing more can come), merging after each folder. The
// caller holds the shared mutex through `lock`.
void takeFromQueue(SharedWalk &s, Walker &walker, QMutexLocker<QMutex> &lock)
{
    for (;;) {
        if (s.cancelled || Task::isCancelled()) {
            s.cancelled = true;
            s.queue.clear();
            s.queued = 0;
        }
        if (!s.queue.empty()) {
            const std::string relative = std::move(s.queue.front());
            s.queue.pop_front();
            s.queued.store(int(s.queue.size()), std::memory_order_relaxed);
            ++s.busy;
            lock.unlock();
            walker.walkHandedOver(relative);
            lock.relock();
            walker.mergeLocked();
            --s.busy;
            continue;
        }
        if (s.busy == 0) {
            s.finished = true;
            s.wake.wakeAll();
            return;
        }
        s.wake.wait(&s.mutex, 50); // a cancellation is seen without a signal
    }
}

void runHelper(const std::shared_ptr<SharedWalk> &shared)
{
    SharedWalk &s = *shared;
    {
        Walker walker(shared);
        QMutexLocker lock(&s.mutex);
        if (!s.finished) // a helper that starts after the end has nothing to do
            takeFromQueue(s, walker, lock);
    }
    // Given back before the measurement returns: the measuring thread joins every helper.
    DirectoryIOBudget::shared().release();
}

// The path as a URL gives it back: without trailing slashes ("/" stays).
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

void markCancelled(Measurement &m)
{
    m.status = Measurement::Status::cancelled;
    m.coverage.cancelled = true;
}

} // namespace

Measurement allocatedSize(const QString &given)
{
    Measurement m;
    const QString path = withoutTrailingSlash(given);

    bool holdsSlot = false;
    if (!onMainThread()) {
        if (!DirectoryIOBudget::shared().acquire()) {
            markCancelled(m);
            return m;
        }
        holdsSlot = true;
    }
    const auto giveBack = qScopeGuard([holdsSlot] {
        if (holdsSlot)
            DirectoryIOBudget::shared().release();
    });

    if (Task::isCancelled()) {
        markCancelled(m);
        return m;
    }
    if (isInContainers(path) && !hasFullDiskAccess()) {
        m.status = Measurement::Status::unreadable;
        m.coverage.markUnreadable(path, ScanCoverage::fullDiskAccessReason());
        return m;
    }

    const QByteArray native = QFile::encodeName(platform::openablePath(path));
    struct stat st;
    if (native.isEmpty() || lstat(native.constData(), &st) != 0) {
        const int err = native.isEmpty() ? ENOENT : errno;
        if (err == ENOENT) {
            m.status = Measurement::Status::missing;
        } else {
            m.status = Measurement::Status::unreadable;
            m.coverage.markUnreadable(path, readErrorText(err));
        }
        return m;
    }
    if (S_ISLNK(st.st_mode))
        return m; // a link is not followed and occupies nothing of its own
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    m.containsOfflineData = browserStoreNames().contains(path.mid(slash + 1));
    if (!S_ISDIR(st.st_mode)) {
        m.bytes = qint64(st.st_blocks) * 512;
        return m;
    }

    const int fd = ::open(native.constData(), kOpenFlags);
    if (fd < 0) {
        m.status = Measurement::Status::unreadable;
        m.coverage.markUnreadable(path, readErrorText(errno));
        return m;
    }
    // Coverage keys are built from the caller's form of the path; the walk
    // itself only ever opens relative to descriptors.
    std::string keyRoot = QFile::encodeName(path).toStdString();
    if (keyRoot == "/")
        keyRoot.clear(); // children become "/name", not "//name"

    const auto shared = std::make_shared<SharedWalk>();
    shared->device = st.st_dev;
    shared->rootFd = fd;
    shared->rootKey = std::move(keyRoot);
    shared->token = Task::current();
    // Helpers need budget slots of their own; a walk on the GUI thread holds none and stays alone.
    shared->maxHelpers = holdsSlot ? DirectoryIOBudget::shared().limit() - 1 : 0;
    shared->busy = 1;
    {
        Walker walker(shared);
        const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0); // the walk closes its copy; the root stays open for helpers
        if (own < 0) {
            ::close(fd);
            m.status = Measurement::Status::unreadable;
            m.coverage.markUnreadable(path, readErrorText(errno));
            return m;
        }
        walker.walkRoot(own);
        QMutexLocker lock(&shared->mutex);
        walker.mergeLocked();
        --shared->busy;
        takeFromQueue(*shared, walker, lock);
        // Finished: no worker walks, so none starts another helper.
        std::vector<std::thread> helpers = std::move(shared->helperThreads);
        lock.unlock();
        for (std::thread &helper : helpers)
            helper.join();
        lock.relock();
        m.bytes = shared->bytes;
        m.coverage = shared->coverage;
        m.containsOfflineData = m.containsOfflineData || shared->containsOfflineData;
        shared->rootFd = -1;
    }
    ::close(fd);
    // Workers meet unreadable places in no fixed order: list them by path.
    std::sort(m.coverage.unchecked.begin(), m.coverage.unchecked.end());
    if (shared->cancelled || Task::isCancelled()) {
        markCancelled(m);
        return m;
    }
    m.status = m.coverage.unchecked.isEmpty() ? Measurement::Status::complete : Measurement::Status::partial;
    return m;
}

namespace {

QThreadPool &measurePool()
{
    // Measurements block their thread for the whole walk (and while waiting
    // for a budget slot), so they get their own pool rather than the global one.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(8, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}

} // namespace

QHash<QString, Measurement> measureAll(const QStringList &paths, int width)
{
    width = std::max(1, width);
    QStringList order;
    {
        QSet<QString> seen;
        for (const QString &p : paths) {
            if (!seen.contains(p)) {
                seen.insert(p);
                order.append(p);
            }
        }
    }

    // Up to `width` workers take the paths in the given order from one shared
    // index and measure them one after another. A scan hands over thousands
    // of small items: one hand-over per worker rather than per path spares a
    // thread switch (and its wake-ups) for every item.
    struct Run
    {
        QStringList order;
        std::vector<std::optional<Measurement>> measured;
        std::atomic<qsizetype> next{0};
        QMutex mutex;
        QWaitCondition finished;
        int running = 0;
    };
    const auto run = std::make_shared<Run>();
    run->order = order;
    run->measured.resize(size_t(order.size()));
    // The workers run under a child of the caller's task: cancelling the
    // caller stops them before their next path.
    const Task::Token group = Task::child();
    const int workers = int(std::min<qsizetype>(width, order.size()));
    run->running = workers;
    for (int w = 0; w < workers; ++w) {
        measurePool().start(Task::inherit(group, [run] {
            for (;;) {
                if (Task::isCancelled())
                    break;
                const qsizetype i = run->next.fetch_add(1);
                if (i >= run->order.size())
                    break;
                run->measured[size_t(i)] = allocatedSize(run->order.at(i));
            }
            QMutexLocker lock(&run->mutex);
            if (--run->running == 0)
                run->finished.wakeAll();
        }));
    }
    {
        QMutexLocker lock(&run->mutex);
        while (run->running > 0)
            run->finished.wait(&run->mutex);
    }

    QHash<QString, Measurement> results;
    results.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (std::optional<Measurement> &m = run->measured[size_t(i)])
            results.insert(order.at(i), std::move(*m));
    }

    for (const QString &p : std::as_const(order)) {
        if (!results.contains(p)) {
            Measurement m;
            markCancelled(m);
            results.insert(p, m);
        }
    }
    return results;
}

} // namespace FS
