#pragma once

#include "platform/processes/RunningApplications.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

// One process as /proc shows it at one reading.
struct ProcessRecord
{
    qint64 pid = 0;
    uint uid = 0;           // owner of /proc/<pid> (the effective user)
    QString name;           // the kernel's short name, whatever it holds
    qint64 memory = 0;      // resident bytes
    quint64 cpuTicks = 0;   // user + system time, in clock ticks
    quint64 startTicks = 0; // start after boot, in clock ticks
    qint64 started = 0;     // start in whole seconds since 1970 (boot time + start)
};

// The machine's processes read straight from /proc in one pass: the name, the
// owner, the resident size, the processor time and the start of each. The
// processor share of a process is the growth of its time between two
// readings: the tool's own "pcpu" is an average over the whole life of the
// process, which says nothing about now, and Debian's `ps` has no "-c" flag
// for bare names. A process that ends while it is read is skipped.
class ProcessTable
{
public:
    explicit ProcessTable(QString procRoot = QStringLiteral("/proc"));

    QList<ProcessRecord> read() const;
    // The program file the process runs; empty when gone or not ours to see.
    QString executable(qint64 pid) const;

    // "<pid> (<comm>) <state> …": the name is everything between the first
    // "(" and the last ")", so a name holding ") (" stays whole. None when the
    // line is cut short.
    static std::optional<ProcessRecord> parseStat(const QByteArray &line, qint64 bootTime, long ticksPerSecond,
                                                  long pageSize);
    // Processor share in percent of one core between two readings `seconds`
    // apart, per process present in both with the same start (a number used
    // again by a new process is not compared with the old one).
    static QHash<qint64, double> cpuShares(const QList<ProcessRecord> &before, const QList<ProcessRecord> &after,
                                           double seconds, long ticksPerSecond);
    static long ticksPerSecond();

    // The accumulated graphics time of each process in nanoseconds: the DRM
    // clients its open /dev/dri files hold ("drm-engine-*" of fdinfo), each
    // "drm-client-id" counted once, for the process that shows it first.
    QHash<qint64, quint64> gpuTimes() const;
    // Graphics share in percent between two snapshots `windowNs` apart; a sum
    // that shrank (a client closed) counts as 0, never as a wrap-around.
    static double gpuShare(std::optional<quint64> before, quint64 after, quint64 windowNs);

    // The machine's boot time in seconds since 1970 ("btime" of stat).
    qint64 bootTime() const;

private:
    QString m_procRoot;
};

// Whether `uid` is one of the accounts the system runs its own services
// under rather than a person's: on this host every id below 1000 (Debian's
// first ordinary user).
bool isSystemAccount(uint uid);

// A handle on `pid` only while it is the process that started at `started`
// (seconds since 1970, as ProcessRecord::started); none when that is 0, the
// process is gone or the number now names another process.
std::optional<ProcessHandle> openProcessStartedAt(qint64 pid, qint64 started);

} // namespace platform
