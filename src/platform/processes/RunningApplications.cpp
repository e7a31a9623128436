/*
 * Matches the program link of running processes against .app bundles first and desktop entries
 * second, and sends quit requests through process descriptors. list() records a bundle path for
 * the applications it finds; terminate() and hasTerminated() later work the path out again for the
 * same process number and compare, so both sides must derive it the same way. shared() hands out
 * the installed object or a built-in one reading /proc, with a mutex guarding the pointer.
 * ProcessHandle owns one descriptor and closes it when it goes.
 */
#include "platform/processes/RunningApplications.h"

#include "platform/apps/DesktopEntries.h"
#include "platform/processes/ProcessInfo.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <utility>

#include <plist/plist.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

QMutex &installMutex()
{
    static QMutex mutex;
    return mutex;
}

// Returns a reference to the pointer so that it can be both read and replaced; callers hold
// installMutex() while they touch it.
RunningApplications *&installed()
{
    static RunningApplications *applications = nullptr;
    return applications;
}

// Gives an empty string when the key is missing or its value is not a string. The text libplist
// allocates is copied into a QString and then freed here.
QString stringValue(plist_t dict, const char *key)
{
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return QString();
    char *value = nullptr;
    plist_get_string_val(node, &value);
    const QString text = QString::fromUtf8(value);
    free(value);
    return text;
}

} // namespace

RunningApplications &RunningApplications::shared()
{
    static ProcRunningApplications system;
    // The lock covers only the choice of object. The reference is used after it is released, so an
    // installed object must stay alive as long as callers may still use it.
    QMutexLocker lock(&installMutex());
    return installed() ? *installed() : system;
}

void RunningApplications::install(RunningApplications *applications)
{
    QMutexLocker lock(&installMutex());
    installed() = applications;
}

ProcRunningApplications::ProcRunningApplications(QString procRoot)
    : m_procRoot(std::move(procRoot))
{
}

QString ProcRunningApplications::bundleOfExecutable(const QString &executable)
{
    // The innermost bundle: a helper application inside another is itself.
    static const QString marker = QStringLiteral(".app/Contents/MacOS/");
    const qsizetype at = executable.lastIndexOf(marker);
    if (at <= 0)
        return QString();
    // Keeps the four characters of ".app": for "/A/X.app/Contents/MacOS/x" the marker is at 4 and
    // the result is "/A/X.app".
    return executable.left(at + 4);
}

bool ProcRunningApplications::readBundle(const QString &bundlePath, RunningApplication &app)
{
    QFile file(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most 4 MiB are read, which bounds the memory spent on an oversized file.
    const QByteArray data = file.read(4 << 20);
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    if (!root)
        return false;
    if (plist_get_node_type(root) == PLIST_DICT) {
        app.bundleIdentifier = stringValue(root, "CFBundleIdentifier");
        app.localizedName = stringValue(root, "CFBundleDisplayName");
        if (app.localizedName.isEmpty())
            app.localizedName = stringValue(root, "CFBundleName");
    }
    plist_free(root);
    // The last resort is the folder name without its final suffix, so "My.Tool.app" becomes
    // "My.Tool".
    if (app.localizedName.isEmpty())
        app.localizedName = QFileInfo(bundlePath).completeBaseName();
    app.bundlePath = bundlePath;
    // `app` is already filled in at this point, even when the result is false, so callers must go
    // by the return value.
    return !app.bundleIdentifier.isEmpty();
}

QList<RunningApplication> ProcRunningApplications::list() const
{
    QList<RunningApplication> apps;
    const QDir proc(m_procRoot);
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        // Kernel threads and other users' processes have no readable link.
        const QString executable = QFile::symLinkTarget(proc.filePath(entry) + QStringLiteral("/exe"));
        const QString bundle = bundleOfExecutable(executable);
        RunningApplication app;
        app.pid = pid;
        // An unreadable link arrives here as an empty path, gives no bundle, and is then turned
        // down by desktopApplication().
        if (bundle.isEmpty()) {
            if (desktopApplication(executable, app))
                apps.append(app);
            continue;
        }
        if (readBundle(bundle, app))
            apps.append(app);
    }
    return apps;
}

// Follows the same order as list(), bundle first and desktop entry second, so that its result can
// be compared with a recorded bundlePath.
QString ProcRunningApplications::bundleOfProcess(qint64 pid) const
{
    const QString executable = QFile::symLinkTarget(QStringLiteral("%1/%2/exe").arg(m_procRoot).arg(pid));
    const QString bundle = bundleOfExecutable(executable);
    if (!bundle.isEmpty())
        return bundle;
    RunningApplication app;
    return desktopApplication(executable, app) ? app.bundlePath : QString();
}

bool ProcRunningApplications::desktopApplication(const QString &executable, RunningApplication &app) const
{
    if (executable.isEmpty())
        return false;
    // The test program's home when it has one, so a test never reads the
    // real home's entries.
    const QString testHome = testFolderOverride("VESK_TEST_HOME");
    const HostPlaces places = HostPlaces::forHome(testHome.isEmpty() ? systemHome() : testHome);
    if (!places.isXdg())
        return false;
    // The entries are read again only when one of their folders changed.
    static QMutex lock;
    // The cache is shared by all instances. The key joins each folder with its modification time,
    // so a change in the folder list also causes a reload.
    static QString key;
    static DesktopEntries entries;
    const QStringList folders = places.applicationFolders();
    QString now;
    for (const QString &folder : folders)
        now += folder + QLatin1Char(':')
               + QString::number(QFileInfo(systemLocation(folder)).lastModified().toMSecsSinceEpoch())
               + QLatin1Char(';');
    // Held until the function returns, because `entry` points into the shared entries and another
    // thread could replace them while the fields are copied.
    QMutexLocker locker(&lock);
    if (now != key) {
        entries = DesktopEntries(folders);
        key = now;
    }
    const DesktopEntry *entry = entries.entryOfProgram(executable);
    if (!entry)
        return false;
    app.bundleIdentifier = entry->id;
    app.localizedName = entry->name;
    app.bundlePath = entry->file;
    return true;
}

bool ProcRunningApplications::terminate(const RunningApplication &app)
{
    // The handle pins the process: once open, checking its program and
    // signalling it cannot reach a newer process that took the number.
    const std::optional<ProcessHandle> handle = ProcessHandle::open(app.pid);
    if (!handle || bundleOfProcess(app.pid) != app.bundlePath)
        return false;
    return handle->terminate();
}

bool ProcRunningApplications::hasTerminated(const RunningApplication &app) const
{
    QFile stat(QStringLiteral("%1/%2/stat").arg(m_procRoot).arg(app.pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "<pid> (<comm>) <state> ...": the name may hold spaces and parentheses.
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    // The state letter is two places after the last ")": one for the parenthesis, one for the
    // space. A line too short to hold it counts as ended.
    if (close < 0 || close + 2 >= line.size())
        return true;
    const char state = line.at(close + 2);
    // A zombie keeps its /proc folder until its parent collects it, so the presence of the stat
    // file alone does not show that the process still runs.
    if (state == 'Z' || state == 'X' || state == 'x')
        return true;
    // A reused process number runs another program.
    return bundleOfProcess(app.pid) != app.bundlePath;
}

std::optional<ProcessHandle> ProcessHandle::open(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    // Called through syscall(): the C library header lacks C linkage here.
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0)
        return std::nullopt;
    return ProcessHandle(fd);
}

// The source is left with -1, so exactly one of the two objects closes the descriptor.
ProcessHandle::ProcessHandle(ProcessHandle &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

ProcessHandle &ProcessHandle::operator=(ProcessHandle &&other) noexcept
{
    // Without this check, assigning a handle to itself would close its descriptor and then keep
    // the closed number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

ProcessHandle::~ProcessHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProcessHandle::terminate() const
{
    // A null signal info makes the kernel fill in the usual sender details, as kill() does. A
    // moved-from handle holds -1 and gives false.
    return m_fd >= 0 && ::syscall(SYS_pidfd_send_signal, m_fd, SIGTERM, nullptr, 0) == 0;
}

bool ProcessHandle::alive() const
{
    if (m_fd < 0)
        return false;
    // The descriptor becomes readable once the process has ended.
    pollfd entry{m_fd, POLLIN, 0};
    // The zero timeout makes this a plain check: 0 means nothing to read, so the process still
    // runs. A poll error (-1) is reported as not alive.
    const int ready = ::poll(&entry, 1, 0);
    return ready == 0;
}

} // namespace platform
