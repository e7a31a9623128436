/*
 * Measures which processes are busy and sorts them into applications, background programs and
 * system programs. sample() takes two readings of the process table and GPU times around a sleep,
 * turns the differences into shares, and packs them with the known applications into a Reading.
 * judge() works on that Reading alone: it drops idle processes, adds helpers to the application
 * whose folder holds them, then sorts and pre-selects. sample() must look up executables with the
 * same thresholds judge() uses, or a busy process could arrive without a path and count as system.
 * scan() runs sample() on the thread pool.
 */
#include "monitor/HeavyProcess.h"

#include "platform/processes/RunningApplications.h"
#include "platform/windows/WindowedPrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>
#include <unistd.h>

namespace {

constexpr double cpuThreshold = 5;
constexpr double gpuThreshold = 3;
constexpr int windowMs = 1500;

struct Folded
{
    double cpu = 0;
    double gpu = 0;
    qint64 memory = 0;
};

// Linear search for the first entry with this pid. The result points into apps, so it is valid
// only while that list lives unmodified.
const HeavyProcess::App *appOf(const QList<HeavyProcess::App> &apps, qint64 pid)
{
    for (const HeavyProcess::App &app : apps)
        if (app.pid == pid)
            return &app;
    return nullptr;
}

} // namespace

const QSet<QString> &HeavyProcess::excludedNames()
{
    // The system's own programs, and the desktop's here: the display server,
    // the shells and window managers, the sound server. Programs live under
    // /usr on this system, so the path rule alone would not keep them out.
    static const QSet<QString> names = {
        QStringLiteral("WindowServer"),
        QStringLiteral("loginwindow"),
        QStringLiteral("Finder"),
        QStringLiteral("Dock"),
        QStringLiteral("SystemUIServer"),
        QStringLiteral("ControlCenter"),
        QStringLiteral("NotificationCenter"),
        QStringLiteral("kernel_task"),
        QStringLiteral("launchd"),
        QStringLiteral("Vantrel"),
        QStringLiteral("BRONTAVE"),
        QStringLiteral("Quillor"),
        QStringLiteral("coreaudiod"),
        QStringLiteral("Spotlight"),
        QStringLiteral("Xorg"),
        QStringLiteral("Xwayland"),
        QStringLiteral("gnome-shell"),
        QStringLiteral("kwin"),
        QStringLiteral("kwin_x11"),
        QStringLiteral("kwin_wayland"),
        QStringLiteral("plasmashell"),
        QStringLiteral("pipewire"),
    };
    return names;
}

// Each prefix ends in a slash, so /usr/local/bin/x matches through /usr/ while /usrdata/x does
// not.
bool HeavyProcess::isSystemPath(const QString &path)
{
    for (const char *prefix : {"/System/", "/usr/", "/sbin/", "/bin/", "/Library/Apple/"})
        if (path.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

QString HeavyProcess::folderOfExecutable(const QString &executable)
{
    if (executable.isEmpty())
        return {};
    QString folder = QFileInfo(executable).path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Programs in these folders are unrelated neighbours, and claiming such a folder would fold
    // them into one application: /usr/bin/foo gives an empty string, /usr/lib/foo/foo gives
    // /usr/lib/foo/.
    static const QStringList shared = {
        QStringLiteral("/"),
        QStringLiteral("/bin/"),
        QStringLiteral("/sbin/"),
        QStringLiteral("/usr/bin/"),
        QStringLiteral("/usr/sbin/"),
        QStringLiteral("/usr/local/bin/"),
        QStringLiteral("/usr/local/sbin/"),
        QStringLiteral("/usr/games/"),
        QStringLiteral("/usr/lib/"),
        QStringLiteral("/usr/libexec/"),
    };
    if (shared.contains(folder) || folder.endsWith(QLatin1String("/.local/bin/")))
        return {};
    return folder;
}

QList<HeavyProcess::App> HeavyProcess::runningApps(const platform::ProcessTable &table)
{
    const QList<qint64> windowed = platform::WindowedPrograms::shared().pids();
    QList<App> apps;
    for (const platform::RunningApplication &running : platform::RunningApplications::shared().list()) {
        App app;
        app.pid = running.pid;
        app.name = running.localizedName;
        const bool bundle = running.bundlePath.endsWith(QLatin1String(".app"));
        app.folder = bundle ? running.bundlePath + QLatin1Char('/') : folderOfExecutable(table.executable(running.pid));
        app.regular = bundle || windowed.contains(running.pid);
        apps.append(app);
    }
    // Adds windowed programs the application list did not mention. Their name stays empty, so
    // judge() falls back to the process name, and regular keeps its default of true.
    for (qint64 pid : windowed) {
        if (appOf(apps, pid))
            continue;
        App app;
        app.pid = pid;
        app.folder = folderOfExecutable(table.executable(pid));
        apps.append(app);
    }
    return apps;
}

QList<HeavyProcess> HeavyProcess::judge(const Reading &reading)
{
    QList<HeavyProcess> list;
    QHash<qint64, Folded> folded;
    QList<qint64> foldedOrder;
    for (const platform::ProcessRecord &process : reading.processes) {
        if (process.pid == reading.ownPid)
            continue;
        const double cpu = reading.cpu.value(process.pid);
        const double gpu = reading.gpu.value(process.pid);
        if (cpu < cpuThreshold && gpu < gpuThreshold)
            continue;
        const QString path = reading.executables.value(process.pid);
        const App *running = appOf(reading.apps, process.pid);
        // Regular applications keep an entry of their own; anything else may be folded into the
        // first regular application whose folder contains its program.
        if (!running || !running->regular) {
            const App *holder = nullptr;
            for (const App &app : reading.apps) {
                // The empty check matters because startsWith() is true for an empty string, which
                // would let an application without a folder hold every process. The closing slash
                // in folder keeps /opt/foo/ from matching /opt/foobar/x.
                if (app.regular && !app.folder.isEmpty() && path.startsWith(app.folder)) {
                    holder = &app;
                    break;
                }
            }
            if (holder && holder->pid != process.pid) {
                // A QHash has no stable order, so first sightings are kept in a list to make the
                // result repeatable.
                if (!folded.contains(holder->pid))
                    foldedOrder.append(holder->pid);
                Folded &sum = folded[holder->pid];
                sum.cpu += cpu;
                sum.gpu += gpu;
                sum.memory += process.memory;
                continue;
            }
        }
        // A windowed program lives under /usr here too: the path rule is for
        // the rest. A process without a program file is a kernel thread.
        const bool regularApp = running && running->regular;
        const bool system = process.uid != reading.ownUid || excludedNames().contains(process.name)
                            || (!regularApp && (path.isEmpty() || isSystemPath(path)));
        HeavyProcess entry;
        entry.pid = process.pid;
        entry.name = running && !running->name.isEmpty() ? running->name : process.name;
        entry.cpu = cpu;
        entry.gpu = qMin(gpu, 100.0);
        entry.memory = process.memory;
        entry.kind = system ? Kind::system : regularApp ? Kind::app : Kind::background;
        list.append(entry);
    }
    // Only helpers that passed a threshold themselves were summed: an application at 10 % CPU with
    // helpers at 6 % and 3 %, all without GPU load, ends at 16 %.
    for (qint64 pid : foldedOrder) {
        const Folded &sum = folded[pid];
        auto existing = std::find_if(list.begin(), list.end(), [pid](const HeavyProcess &p) { return p.pid == pid; });
        if (existing != list.end()) {
            existing->cpu += sum.cpu;
            existing->memory += sum.memory;
            existing->gpu = qMin(existing->gpu + sum.gpu, 100.0);
            continue;
        }
        // The holder has no entry of its own here, so the new one shows its helpers' load alone.
        // Load folded into this program's own process is dropped.
        const App *app = appOf(reading.apps, pid);
        if (!app || pid == reading.ownPid)
            continue;
        HeavyProcess entry;
        entry.pid = pid;
        entry.name = app->name.isEmpty() ? QStringLiteral("?") : app->name;
        entry.cpu = sum.cpu;
        entry.gpu = qMin(sum.gpu, 100.0);
        entry.memory = sum.memory;
        entry.kind = excludedNames().contains(entry.name) ? Kind::system : Kind::app;
        list.append(entry);
    }
    // GPU load weighs double: 10 % CPU with 20 % GPU scores 50 and comes before 45 % CPU alone.
    // Equal scores keep their order of insertion.
    std::stable_sort(list.begin(), list.end(), [](const HeavyProcess &a, const HeavyProcess &b) {
        return a.cpu + 2 * a.gpu > b.cpu + 2 * b.gpu;
    });
    QHash<qint64, qint64> starts;
    for (const platform::ProcessRecord &process : reading.processes)
        starts.insert(process.pid, process.started);
    for (HeavyProcess &entry : list) {
        // Clamped before the cast, since a negative start would wrap to a huge unsigned number; an
        // unknown pid gives 0.
        entry.started = quint64(qMax<qint64>(0, starts.value(entry.pid)));
        // Only applications are pre-selected, and not the active one; a frontmost of 0 rules
        // nothing out. 25 % CPU or 15 % GPU is enough by itself.
        entry.selected = entry.kind == Kind::app && (reading.frontmost == 0 || entry.pid != reading.frontmost)
                         && (entry.cpu >= 25 || entry.gpu >= 15);
    }
    return list;
}

QList<HeavyProcess> HeavyProcess::sample()
{
    const platform::ProcessTable table;
    QElapsedTimer window;
    const QHash<qint64, quint64> gpuBefore = table.gpuTimes();
    const QList<platform::ProcessRecord> before = table.read();
    window.start();
    QThread::msleep(windowMs);
    const QHash<qint64, quint64> gpuAfter = table.gpuTimes();
    Reading reading;
    reading.processes = table.read();
    // Taken after the second readings, so a sleep that overruns or a slow read lengthens the
    // divisor too instead of inflating the shares.
    const qint64 elapsedNs = window.nsecsElapsed();
    reading.cpu = platform::ProcessTable::cpuShares(before, reading.processes, double(elapsedNs) / 1e9,
                                                    platform::ProcessTable::ticksPerSecond());
    for (auto it = gpuAfter.begin(); it != gpuAfter.end(); ++it) {
        // An absent earlier count is passed as nullopt, keeping a process first seen in the second
        // reading apart from one whose count was 0.
        const std::optional<quint64> start =
            gpuBefore.contains(it.key()) ? std::optional<quint64>(gpuBefore.value(it.key())) : std::nullopt;
        reading.gpu.insert(it.key(), platform::ProcessTable::gpuShare(start, it.value(), quint64(elapsedNs)));
    }
    // Only busy processes have their program looked up.
    for (const platform::ProcessRecord &process : reading.processes)
        if (reading.cpu.value(process.pid) >= cpuThreshold || reading.gpu.value(process.pid) >= gpuThreshold)
            reading.executables.insert(process.pid, table.executable(process.pid));
    reading.apps = runningApps(table);
    reading.ownPid = QCoreApplication::applicationPid();
    reading.ownUid = ::geteuid();
    reading.frontmost = platform::WindowedPrograms::shared().activePid();
    return judge(reading);
}

QFuture<QList<HeavyProcess>> HeavyProcess::scan()
{
    return QtConcurrent::run([] { return sample(); });
}
