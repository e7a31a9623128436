#include "platform/processes/ProcessSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <typeinfo>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSlots = 32;
constexpr size_t kPathMax = 4096;
constexpr size_t kMessageMax = 128;

// Prepared before any handler is installed; read only in signal context.
char g_logPath[kPathMax];
char g_messages[kSlots][kMessageMax];
volatile sig_atomic_t g_ready = 0;

int g_termPipe[2] = {-1, -1};
// Interrupts (Ctrl+C) received so far: the first asks for the normal quit, a
// second one while that quit is still running ends the process at once.
volatile sig_atomic_t g_interrupts = 0;

void handleFatalSignal(int signo)
{
    if (g_ready && signo >= 0 && signo < kSlots && g_messages[signo][0] != '\0') {
        // Never through a link, never into anything but a plain file.
        const int fd = ::open(g_logPath, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
        } else if (fd >= 0) {
            const char *message = g_messages[signo];
            ssize_t ignored = ::write(fd, message, strlen(message));
            (void)ignored;
            ::close(fd);
        }
    }
    ::signal(signo, SIG_DFL);
    ::raise(signo);
}

void handleTermination(int signo)
{
    if (signo == SIGINT) {
        const sig_atomic_t before = g_interrupts;
        g_interrupts = before + 1;
        if (before > 0) {
            ::signal(SIGINT, SIG_DFL);
            ::raise(SIGINT);
            return;
        }
    }
    const int saved = errno;
    const char byte = char(signo);
    ssize_t ignored = ::write(g_termPipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

} // namespace

QList<int> fatalSignalNumbers()
{
    return {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
}

void installFatalSignalHandlers(const QByteArray &logPath, const QList<QPair<int, QByteArray>> &messages)
{
    g_ready = 0;
    const size_t pathLength = std::min<size_t>(size_t(logPath.size()), kPathMax - 1);
    memcpy(g_logPath, logPath.constData(), pathLength);
    g_logPath[pathLength] = '\0';
    for (const auto &[signo, message] : messages) {
        if (signo < 0 || signo >= kSlots)
            continue;
        const size_t length = std::min<size_t>(size_t(message.size()), kMessageMax - 1);
        memcpy(g_messages[signo], message.constData(), length);
        g_messages[signo][length] = '\0';
    }
    g_ready = 1;
    for (const auto &entry : messages)
        ::signal(entry.first, handleFatalSignal);
}

QList<int> terminationSignalNumbers()
{
    return {SIGTERM, SIGINT, SIGHUP};
}

TerminationRequests::TerminationRequests()
{
    if (::pipe2(g_termPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[64];
        while (::read(g_termPipe[0], buffer, sizeof buffer) > 0) {}
        emit requested();
    });
    struct sigaction action = {};
    action.sa_handler = handleTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : terminationSignalNumbers()) {
        // An interrupt or hang-up the starter chose to ignore stays ignored:
        // a copy started with nohup outlives its terminal, and one started in
        // the background of a script is not ended by Ctrl+C meant for the
        // script's foreground.
        struct sigaction inherited = {};
        if (signo != SIGTERM && ::sigaction(signo, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signo, &action, nullptr);
    }
}

TerminationRequests &TerminationRequests::install()
{
    static auto *instance = new TerminationRequests;
    return *instance;
}

QStringList callStackSymbols(int skip, int max)
{
    void *frames[128];
    const int count = ::backtrace(frames, 128);
    QStringList lines;
    char **symbols = ::backtrace_symbols(frames, count);
    if (!symbols)
        return lines;
    for (int i = skip; i < count && lines.size() < max; ++i)
        lines << QString::fromLocal8Bit(symbols[i]);
    free(symbols);
    return lines;
}

QString currentExceptionTypeName()
{
    const std::type_info *type = abi::__cxa_current_exception_type();
    if (!type)
        return {};
    int status = 0;
    char *readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && readable ? readable : type->name());
    free(readable);
    return name;
}

} // namespace platform

#include "moc_ProcessSignals.cpp"
