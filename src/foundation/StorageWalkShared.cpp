// The storage walk shared out between several threads.
//
// The thread that asks for the walk starts alone. Once it has met
// kShareAfter entries (a smaller tree is not worth a second thread), it hands
// subfolders of the upper levels to a short shared queue and starts helpers
// for the free slots of the I/O budget (and, on a device that answers fast,
// up to four threads for each slot held); every worker takes folders from the
// queue when its own part ends and feeds it the same way. Each folder is
// opened relative to its parent (a handed-over one below the root, never by
// a full path), read once into a buffer the thread reuses, and each entry
// gets one statx that does not follow links.

#include "foundation/StorageWalk.h"

#include "foundation/Clock.h"
#include "foundation/DirectoryIOBudget.h"
#include "foundation/Task.h"
#include "platform/files/DirectoryAccess.h"
#include "platform/files/DirectoryListing.h"
#include "platform/system/SystemLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
// As in the single walk: folders deeper than kHeldDepth are closed once read
// and their subfolders opened below the last folder kept open, which is kept
// within kHeldSpan bytes of path.
constexpr int kHeldDepth = 96;
constexpr size_t kHeldSpan = 2048;
constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_ATIME | STATX_BTIME;

constexpr unsigned kShareAfter = 512;  // entries met before a tree counts as large
constexpr int kShareDepth = 32;        // folders deeper than this are never handed over
constexpr int kQueueLow = 16;          // hand over while fewer folders wait than this
constexpr unsigned kRetrySpawn = 4096; // entries between two tries for a free slot

// A device that answers fast carries more threads per slot of the budget.
// Whether it does is told by the folders the walk opens: opening a folder and
// reading its first entries either comes from the cache (microseconds), or
// waits on the device: a few hundred microseconds on a solid-state drive,
// milliseconds wherever a disk has to seek. Only a walk whose folders keep
// waiting (a cold one) and whose waits are almost never that long widens;
// a warm walk, a rotating disk, a machine saving power or running hot, and
// a device slowed down by other work keep one thread per slot.
constexpr qint64 kWaitedNs = 20'000;  // a folder this slow to open waited on the device
constexpr qint64 kSeekNs = 2'000'000; // one this slow waited on a seek (or a busy device)
constexpr int kFoldersToJudge = 64;   // folders met before the device is judged
constexpr int kThreadsPerSlot = 4;    // threads one slot carries on a fast device
constexpr unsigned kJudgeAgain = 128; // entries between two looks while the device is not judged

qint64 nowNs()
{
    return Clock::shared().monotonicNs();
}

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

std::vector<char> &listingBuffer()
{
    thread_local std::vector<char> buffer;
    return buffer;
}

QString decode(const std::string &path)
{
    return path.empty() ? QStringLiteral("/") : QFile::decodeName(QByteArray::fromStdString(path));
}

struct Queued
{
    std::string relative; // below the root
    dev_t device;         // the folder's own device
    int depth;            // depth of its entries
};

// What the workers of one walk share.
struct Shared
{
    const StorageWalk::Visitor *visit = nullptr;
    int rootFd = -1;
    std::string rootKey; // the caller's form of the root, "" for "/"
    Task::Token token;
    int maxHelpers = 0; // helpers that take a slot of the budget
    int maxThreads = 1; // all workers, on a device that answers fast

    QMutex mutex;
    QWaitCondition wake;
    std::deque<Queued> queue;
    std::atomic<int> queued{0};
    std::atomic<bool> stopped{false}; // the visitor or a cancellation ended the walk
    int busy = 0;
    int helpers = 0; // started, with a slot each
    int wide = 0;    // started without a slot, carried by the slots held
    // The folders opened so far, those that waited on the device, and those
    // among them that waited as long as a seek.
    std::atomic<int> folders{0};
    std::atomic<int> waited{0};
    std::atomic<int> seeks{0};
    std::vector<std::thread> helperThreads;
    bool finished = false;
    ScanCoverage coverage; // merged unreadable folders
};

void runHelper(const std::shared_ptr<Shared> &shared, int worker, bool holdsSlot);

// True when the walk keeps waiting on its device and the device answers
// fast: more threads then shorten the walk without a queue of seeks.
bool answersFast(const Shared &s)
{
    const int folders = s.folders.load(std::memory_order_relaxed);
    const int waited = s.waited.load(std::memory_order_relaxed);
    const int seeks = s.seeks.load(std::memory_order_relaxed);
    return folders >= kFoldersToJudge && waited * 4 >= folders && seeks * 16 < waited;
}

class Worker
{
public:
    Worker(std::shared_ptr<Shared> shared, int index)
        : m_shared(std::move(shared))
        , m_index(index)
    {
    }

    void walkRoot(int fd, dev_t device)
    {
        m_path = m_shared->rootKey;
        walk(fd, device, 1, nowNs(), -1, 0);
    }

    void walkHandedOver(const Queued &folder)
    {
        m_path = m_shared->rootKey;
        m_path += '/';
        m_path += folder.relative;
        const qint64 opening = nowNs();
        const int fd = platform::openDirectoryBeneath(m_shared->rootFd, folder.relative.c_str());
        if (fd < 0) {
            if (errno != ENOENT)
                record(m_path);
            return;
        }
        walk(fd, folder.device, folder.depth, opening, m_shared->rootFd, m_shared->rootKey.size());
    }

    // Adds this worker's unreadable folders to the shared list (the caller
    // holds the shared mutex).
    void mergeLocked()
    {
        if (!m_coverage.unchecked.isEmpty())
            m_shared->coverage.markUnreadable(m_coverage.unchecked, m_coverage.reasons);
        m_coverage = ScanCoverage();
    }

private:
    // A folder whose subfolders are being walked.
    struct Level
    {
        std::vector<std::pair<std::string, dev_t>> subfolders;
        size_t next = 0;
        int depth = 0;     // depth of its entries
        int fd = -1;       // open while its subfolders are walked (held), else -1
        int anchorFd = -1; // the last held folder above, for a folder not held
        size_t anchorLength = 0;
        size_t pathLength = 0; // m_path's length at this folder
    };

    // Walks the open folder `fd` (taken over) whose path is m_path; its
    // entries are at `depth`. `opening`: when its opening began. `anchorFd`
    // is the last folder above kept open, whose path is the first
    // `anchorLength` bytes of m_path. The folders being walked are kept on a
    // stack of the walk's own rather than on the thread's, so a tree of any
    // depth is walked without overflowing it (a thread's stack holds some
    // ten thousand levels of a recursive walk).
    void walk(int fd, dev_t device, int depth, qint64 opening, int anchorFd, size_t anchorLength)
    {
        Shared &s = *m_shared;
        std::vector<Level> levels;
        enter(levels, fd, device, depth, opening, anchorFd, anchorLength);
        while (!levels.empty()) {
            Level &level = levels.back();
            if (level.next == level.subfolders.size() || s.stopped.load(std::memory_order_relaxed)) {
                if (level.fd >= 0)
                    ::close(level.fd);
                m_path.resize(level.pathLength);
                levels.pop_back();
                continue;
            }
            const auto &[name, childDevice] = level.subfolders[level.next++];
            m_path.resize(level.pathLength);
            m_path += '/';
            m_path += name;
            if (level.depth < kShareDepth && handOver(childDevice, level.depth + 1))
                continue;
            const bool held = level.fd >= 0;
            const qint64 childOpening = nowNs();
            const int child =
                held ? openat(level.fd, name.c_str(), kOpenFlags)
                     : platform::openDirectoryBeneath(level.anchorFd, m_path.c_str() + level.anchorLength + 1);
            if (child < 0) {
                if (errno != ENOENT)
                    record(m_path);
                continue;
            }
            const int childAnchor = held ? level.fd : level.anchorFd;
            const size_t childAnchorLength = held ? level.pathLength : level.anchorLength;
            enter(levels, child, childDevice, level.depth + 1, childOpening, childAnchor, childAnchorLength);
        }
    }

    // Visits the entries of the open folder `fd` (taken over) whose path is
    // m_path and puts it on `levels` for the subfolders to descend into.
    void enter(std::vector<Level> &levels, int fd, dev_t device, int depth, qint64 opening, int anchorFd,
               size_t anchorLength)
    {
        Shared &s = *m_shared;
        Level level;
        {
            platform::DirectoryListing listing(fd, listingBuffer());
            platform::DirectoryListing::Entry listed;
            WalkEntry entry;
            entry.folder = &m_path;
            entry.depth = depth;
            entry.worker = m_index;
            entry.folderDevice = device;
            bool first = true;
            while (listing.next(listed)) {
                if (first) {
                    first = false;
                    noteOpening(nowNs() - opening);
                }
                if (listed.name[0] == '.')
                    continue; // hidden
                if ((m_tick++ & 0xff) == 0 && (Task::isCancelled() || s.stopped.load(std::memory_order_relaxed))) {
                    s.stopped = true;
                    break;
                }
                entry.name = listed.name;
                entry.error = 0;
                if (statx(fd, listed.name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &entry.st) != 0)
                    entry.error = errno;
                const StorageWalk::Step step = (*s.visit)(entry);
                if (step == StorageWalk::Step::stop) {
                    s.stopped = true;
                    break;
                }
                if (step == StorageWalk::Step::descend && entry.isDirectory() && !entry.isVolume())
                    level.subfolders.emplace_back(listed.name, makedev(entry.st.stx_dev_major, entry.st.stx_dev_minor));
            }
            if (first)
                noteOpening(nowNs() - opening); // an empty folder
            if (listing.error() != 0)
                record(m_path); // the listing broke off; what was read stands
        }
        const bool held = depth < kHeldDepth || m_path.size() - anchorLength >= kHeldSpan;
        if (!held) {
            ::close(fd);
            fd = -1;
        }
        level.depth = depth;
        level.fd = fd;
        level.anchorFd = anchorFd;
        level.anchorLength = anchorLength;
        level.pathLength = m_path.size();
        levels.push_back(std::move(level));
    }

    // Counts a folder's opening (up to its first entry) for the judgement of
    // the device.
    void noteOpening(qint64 ns)
    {
        Shared &s = *m_shared;
        if (s.folders.load(std::memory_order_relaxed) >= (1 << 24))
            return; // judged long ago; the counts stay far from overflowing
        s.folders.fetch_add(1, std::memory_order_relaxed);
        if (ns >= kWaitedNs) {
            s.waited.fetch_add(1, std::memory_order_relaxed);
            if (ns >= kSeekNs)
                s.seeks.fetch_add(1, std::memory_order_relaxed);
        }
    }

    // Puts the folder at m_path on the shared queue when other workers are
    // (or could be) there to take it and the queue runs short. False: walk
    // it here.
    bool handOver(dev_t device, int depth)
    {
        Shared &s = *m_shared;
        if (m_tick < kShareAfter || s.maxHelpers == 0 || s.queued.load(std::memory_order_relaxed) >= kQueueLow)
            return false;
        QMutexLocker lock(&s.mutex);
        const int workers = 1 + s.helpers + s.wide;
        if (m_tick >= m_nextSpawnTry && workers < std::max(s.maxHelpers + 1, s.maxThreads)) {
            bool slot = false;
            bool start = false;
            if (s.helpers < s.maxHelpers)
                start = slot = DirectoryIOBudget::shared().tryAcquire();
            // Beyond the slots, only as many threads as the slots held carry.
            if (!start && workers < std::min(s.maxThreads, (1 + s.helpers) * kThreadsPerSlot))
                start = answersFast(s) && DirectoryIOBudget::shared().allowsWideWalks();
            if (start) {
                const int index = workers;
                ++(slot ? s.helpers : s.wide);
                s.helperThreads.emplace_back(
                    Task::inherit(s.token, [shared = m_shared, index, slot] { runHelper(shared, index, slot); }));
            } else if (s.folders.load(std::memory_order_relaxed) < kFoldersToJudge) {
                m_nextSpawnTry = m_tick + kJudgeAgain; // the device is not judged yet
            } else {
                m_nextSpawnTry = m_tick + kRetrySpawn; // no slot, or not now: look again later
            }
        }
        if (s.helpers + s.wide == 0)
            return false;
        s.queue.push_back(Queued{m_path.substr(s.rootKey.size() + 1), device, depth});
        s.queued.store(int(s.queue.size()), std::memory_order_relaxed);
        s.wake.wakeOne();
        return true;
    }

    void record(const std::string &path) { m_coverage.markUnreadable(decode(path)); }

    const std::shared_ptr<Shared> m_shared;
    const int m_index;
    std::string m_path;
    ScanCoverage m_coverage;
    unsigned m_tick = 0;
    unsigned m_nextSpawnTry = 0;
};

// Takes folders from the queue until it is empty and no worker is walking
// (then nothing more can come). The caller holds the shared mutex.
void takeFromQueue(Shared &s, Worker &worker, QMutexLocker<QMutex> &lock)
{
    for (;;) {
        if (s.stopped || Task::isCancelled()) {
            s.stopped = true;
            s.queue.clear();
            s.queued = 0;
        }
        if (!s.queue.empty()) {
            const Queued folder = std::move(s.queue.front());
            s.queue.pop_front();
            s.queued.store(int(s.queue.size()), std::memory_order_relaxed);
            ++s.busy;
            lock.unlock();
            worker.walkHandedOver(folder);
            lock.relock();
            worker.mergeLocked();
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

void runHelper(const std::shared_ptr<Shared> &shared, int index, bool holdsSlot)
{
    {
        Worker worker(shared, index);
        QMutexLocker lock(&shared->mutex);
        if (!shared->finished) // a helper that starts after the end has nothing to do
            takeFromQueue(*shared, worker, lock);
    }
    if (holdsSlot)
        DirectoryIOBudget::shared().release();
}

} // namespace

bool StorageWalk::runShared(const QString &root, ScanCoverage &coverage, const Visitor &visit)
{
    if (Task::isCancelled()) {
        coverage.cancelled = true;
        return false;
    }
    const bool holdsSlot = !onMainThread();
    if (holdsSlot && !DirectoryIOBudget::shared().acquire()) {
        coverage.cancelled = true;
        return false;
    }
    struct GiveBack
    {
        bool held;
        ~GiveBack()
        {
            if (held)
                DirectoryIOBudget::shared().release();
        }
    } giveBack{holdsSlot};

    const QString given = QDir::cleanPath(root);
    const int fd = openRoot(given, coverage);
    if (fd < 0)
        return false;
    struct stat st;
    const int own = fstat(fd, &st) == 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (own < 0) {
        coverage.markUnreadable(given);
        ::close(fd);
        return false;
    }

    const auto shared = std::make_shared<Shared>();
    shared->visit = &visit;
    shared->rootFd = fd; // stays open for the helpers; the walk closes its own copy
    // Entries below "/" are "/name", not "//name".
    shared->rootKey = given == QLatin1String("/") ? std::string() : QFile::encodeName(given).toStdString();
    shared->token = Task::current();
    shared->maxHelpers =
        holdsSlot ? std::clamp(DirectoryIOBudget::shared().limit() - 1, 0, StorageWalk::kMaxWorkers - 1) : 0;
    // Waiting on a device takes no processor: the widest walk is not bound
    // to their number.
    shared->maxThreads = StorageWalk::kMaxWorkers;
    shared->busy = 1;
    {
        Worker worker(shared, 0);
        worker.walkRoot(own, st.st_dev);
        QMutexLocker lock(&shared->mutex);
        worker.mergeLocked();
        --shared->busy;
        takeFromQueue(*shared, worker, lock);
        std::vector<std::thread> helpers = std::move(shared->helperThreads);
        lock.unlock();
        for (std::thread &helper : helpers)
            helper.join();
    }
    ::close(fd);
    // Workers meet unreadable folders in no fixed order: list them by path.
    ScanCoverage found = std::move(shared->coverage);
    std::sort(found.unchecked.begin(), found.unchecked.end());
    coverage.markUnreadable(found.unchecked, found.reasons);
    if (Task::isCancelled())
        coverage.cancelled = true;
    return true;
}
