#include "platform/processes/ChildProcess.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often the runner looks whether the child has ended while it waits on
// its pipes; the child's end itself gives no event to poll on.
constexpr std::chrono::milliseconds kSlice{20};
// After the child ended, data still in flight is awaited this long at most.
constexpr std::chrono::milliseconds kQuiet{50};

class Pipe
{
public:
    Pipe() { m_ok = ::pipe2(m_fds, O_CLOEXEC) == 0; }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    bool ok() const { return m_ok; }
    int readEnd() const { return m_fds[0]; }
    int writeEnd() const { return m_fds[1]; }
    void closeRead() { closeFd(m_fds[0]); }
    void closeWrite() { closeFd(m_fds[1]); }

private:
    static void closeFd(int &fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    int m_fds[2] = {-1, -1};
    bool m_ok = false;
};

// One output pipe being drained into a bounded buffer.
struct Stream
{
    int fd;
    QByteArray *buffer;
    qint64 limit;
    // Instead of the buffer, when set; `taken` counts what it was given.
    const std::function<void(const char *, qint64)> *sink = nullptr;
    qint64 taken = 0;
    bool open = true;

    // Reads what is there now. Returns false when nothing could be read.
    bool readAvailable()
    {
        char chunk[65536];
        bool any = false;
        while (open) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                any = true;
                const qint64 room = limit - (sink ? taken : buffer->size());
                if (room > 0 && sink) {
                    (*sink)(chunk, std::min<qint64>(room, n));
                    taken += std::min<qint64>(room, n);
                } else if (room > 0) {
                    buffer->append(chunk, std::min<qint64>(room, n));
                }
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            open = false; // end of data, or an error: either way nothing more comes
        }
        return any;
    }
};

// Waits on the open streams until `until`, reading what arrives. Returns early
// when the child ended (its status is stored) or, when `quietStop` is set, as
// soon as the streams stay silent for one poll.
bool pump(std::vector<Stream> &streams, pid_t pid, int *status, bool *ended, SteadyClock::time_point until,
          std::chrono::milliseconds slice, bool quietStop)
{
    std::chrono::milliseconds step{1};
    for (;;) {
        if (!*ended) {
            int raw = 0;
            const pid_t r = ::waitpid(pid, &raw, WNOHANG);
            if (r == pid) {
                *ended = true;
                *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? WTERMSIG(raw) : -1;
                if (!quietStop)
                    return true;
            }
        }
        const auto now = SteadyClock::now();
        if (now >= until)
            return *ended;
        // Short tools end within a few milliseconds: look often at first.
        const auto wait =
            std::min({std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + std::chrono::milliseconds(1),
                      step, slice});
        step = std::min(step * 2, slice);

        std::vector<pollfd> fds;
        for (const Stream &s : streams) {
            if (s.open)
                fds.push_back({s.fd, POLLIN, 0});
        }
        if (fds.empty()) {
            if (quietStop)
                return *ended;
            // Both pipes closed but the child lives on: just wait for it.
            std::this_thread::sleep_for(wait);
            continue;
        }
        const int ready = ::poll(fds.data(), fds.size(), int(wait.count()));
        if (ready < 0 && errno != EINTR)
            return *ended;
        if (ready == 0 && quietStop)
            return *ended;
        for (Stream &s : streams)
            s.readAvailable();
    }
}

SteadyClock::time_point after(SteadyClock::time_point from, double seconds)
{
    if (!(seconds > 0))
        return from;
    // Caps absurd limits at a day, which keeps the arithmetic in range.
    const double capped = std::min(seconds, 86400.0);
    return from + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(capped));
}

} // namespace

bool isExecutableFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode) && ::access(native.constData(), X_OK) == 0;
}

ChildResult runChild(const ChildRequest &request)
{
    ChildResult result;
    if (!isExecutableFile(request.path))
        return result;

    Pipe outPipe;
    Pipe errPipe;
    if (!outPipe.ok() || !errPipe.ok())
        return result;

    const QByteArray program = QFile::encodeName(request.path);
    std::vector<QByteArray> argBytes;
    argBytes.push_back(program);
    for (const QString &a : request.arguments)
        argBytes.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe.writeEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe.writeEnd(), STDERR_FILENO);
    // Everything else of ours is close-on-exec; the pipe ends above are
    // duplicated onto 1 and 2, which clears the flag on the copies only.

    pid_t pid = -1;
    const int spawnError = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        return result;
    result.launched = true;

    outPipe.closeWrite();
    errPipe.closeWrite();
    ::fcntl(outPipe.readEnd(), F_SETFL, ::fcntl(outPipe.readEnd(), F_GETFL) | O_NONBLOCK);
    ::fcntl(errPipe.readEnd(), F_SETFL, ::fcntl(errPipe.readEnd(), F_GETFL) | O_NONBLOCK);

    std::vector<Stream> streams = {
        {outPipe.readEnd(), &result.out, std::max<qint64>(0, request.outputLimit),
         request.outputSink ? &request.outputSink : nullptr},
        {errPipe.readEnd(), &result.err, std::max<qint64>(0, request.errorLimit)},
    };

    const auto start = SteadyClock::now();
    int status = -1;
    bool ended = false;

    if (!pump(streams, pid, &status, &ended, after(start, request.timeout), kSlice, false)) {
        result.timedOut = true;
        ::kill(pid, SIGTERM);
        if (!pump(streams, pid, &status, &ended, after(SteadyClock::now(), request.termGrace), kSlice, false)) {
            ::kill(pid, SIGKILL);
            pump(streams, pid, &status, &ended, after(SteadyClock::now(), request.termGrace), kSlice, false);
        }
    }

    // Take what is left in the pipes without waiting for their end: a
    // grandchild may hold them open for ever. What the child wrote before it
    // ended is already there; data still arriving is taken while it keeps
    // coming, up to the overall bound.
    const auto bound = after(after(start, request.timeout), 2 * request.termGrace);
    for (Stream &s : streams)
        s.readAvailable();
    pump(streams, pid, &status, &ended, std::max(bound, SteadyClock::now()), kQuiet, true);

    result.finished = ended;
    result.status = ended ? status : -1;
    if (!ended) {
        // Reap it whenever it does go, so it never lingers as a zombie.
        std::thread([pid] {
            int raw = 0;
            while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {}
        }).detach();
    }
    return result;
}

} // namespace platform
