#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace platform {

// One running application: a process whose program lies inside an .app bundle
// or, on a Linux home, a program one of the desktop's application entries
// starts (its identifier is then the entry's id, its bundle path the entry).
struct RunningApplication
{
    qint64 pid = 0;
    QString bundleIdentifier; // CFBundleIdentifier of the bundle's Info.plist
    QString localizedName;    // display name, bundle name, or the bundle's file name
    QString bundlePath;       // the .app folder
};

// The applications running now. The product asks `shared()`; tests install a
// fake that they fill.
class RunningApplications
{
public:
    virtual ~RunningApplications() = default;

    // Running applications that have a bundle identifier, in process order.
    virtual QList<RunningApplication> list() const = 0;

    // A polite request to quit (SIGTERM), never a forced one; the application
    // may refuse it. False when the request could not be sent (the copy has
    // already ended, or its process number now names another program).
    virtual bool terminate(const RunningApplication &app) = 0;
    // True once the copy has ended: its process is gone, is a zombie, or its
    // number now names another program. Answers at once, never waits.
    virtual bool hasTerminated(const RunningApplication &app) const = 0;

    static RunningApplications &shared();
    // Takes no ownership; nullptr returns to the system's list.
    static void install(RunningApplications *applications);
};

// One running process held by a process file descriptor, so that a process
// number used again by another process is never signalled or mistaken for it.
class ProcessHandle
{
public:
    // None when the process has already ended or cannot be opened.
    static std::optional<ProcessHandle> open(qint64 pid);
    ProcessHandle(ProcessHandle &&other) noexcept;
    ProcessHandle &operator=(ProcessHandle &&other) noexcept;
    ProcessHandle(const ProcessHandle &) = delete;
    ProcessHandle &operator=(const ProcessHandle &) = delete;
    ~ProcessHandle();

    // A polite request to end (SIGTERM); the process may refuse it. It is
    // never killed by force. False when the request could not be sent.
    bool terminate() const;
    // Whether the process still runs; answers at once, never waits.
    bool alive() const;

private:
    explicit ProcessHandle(int fd)
        : m_fd(fd)
    {
    }
    int m_fd = -1;
};

// Reads the running processes from /proc: a process is an application when its
// executable lies in "<name>.app/Contents/MacOS/" and the bundle's
// Contents/Info.plist names a bundle identifier.
class ProcRunningApplications : public RunningApplications
{
public:
    explicit ProcRunningApplications(QString procRoot = QStringLiteral("/proc"));
    QList<RunningApplication> list() const override;
    bool terminate(const RunningApplication &app) override;
    bool hasTerminated(const RunningApplication &app) const override;

    // The bundle around an executable path, or empty when it lies in none.
    static QString bundleOfExecutable(const QString &executable);
    // Identifier and name read from a bundle's Info.plist; false when the
    // bundle has no identifier.
    static bool readBundle(const QString &bundlePath, RunningApplication &app);

private:
    // The bundle of the program the process runs now; empty when it is gone.
    QString bundleOfProcess(qint64 pid) const;
    // The application of a program outside any bundle, from the desktop's
    // entries on a Linux home; false elsewhere.
    bool desktopApplication(const QString &executable, RunningApplication &app) const;

    QString m_procRoot;
};

} // namespace platform
