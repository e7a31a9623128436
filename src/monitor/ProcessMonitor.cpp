/*
 * Measures processes in repeated passes and keeps short ranked lists for the rows QML shows.
 * setActive() starts the loop: pass() reads on a worker thread, the result is applied on the
 * application's thread, and schedule() then arms the timer for the next pass. The mode picks the
 * reading: 3 is network traffic, 2 reads nothing, and other values read the process table. Shares
 * and rates are differences, so m_previous and m_lastNet carry one reading over to the next. The
 * workers get copies and leave the members alone.
 */
#include "monitor/ProcessMonitor.h"

#include "foundation/AppQuit.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "monitor/HeavyProcess.h"
#include "monitor/ProcessQuit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>

namespace {

constexpr int listLength = 5;
// A table reading older than this (the card was hidden, or showed energy or
// network for a while) is not compared with: the shares would be averages
// over all that time, and a process started since would be missing.
constexpr qint64 comparableMs = 15'000;

// What the worker hands back in one piece, so that the members change only on the application's
// thread. Both hashes are keyed by pid.
struct TableReading
{
    QList<platform::ProcessRecord> records;
    QHash<qint64, double> shares;
    QHash<qint64, QString> apps;
};

} // namespace

// Made on first use and never deleted, so no destructor runs at exit after the application object
// is gone.
ProcessMonitor &ProcessMonitor::shared()
{
    static ProcessMonitor *monitor = new ProcessMonitor;
    return *monitor;
}

ProcessMonitor::ProcessMonitor(QObject *parent)
    : QObject(parent)
    , m_timer(new ClockTimer(this))
{
    connect(m_timer, &ClockTimer::timeout, this, &ProcessMonitor::pass);
}

// Starts no pass of its own: rows() switches at once to the list last kept for the new mode. A
// pass already running finishes with the mode it began with, since pass() reads m_mode at its
// start.
void ProcessMonitor::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
    emit listsChanged();
}

// When a pass is still running on activation, no second one is started: the running pass ends in
// schedule(), which finds m_active set and arms the timer. After deactivation a running pass still
// applies its result, but schedule() then stops the loop.
void ProcessMonitor::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (active && !m_collecting)
        pass();
    else if (!active)
        m_timer->stop();
}

void ProcessMonitor::schedule()
{
    if (!m_active)
        return;
    // Slower while the program is in the background.
    const bool front = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                       && QGuiApplication::applicationState() == Qt::ApplicationActive;
    // Under a plain QCoreApplication the cast gives null, so the slower interval is used.
    m_timer->start(front ? 4000 : 10000);
}

// One pass runs at a time. Each branch has to clear m_collecting before it ends, or every later
// call would return here.
void ProcessMonitor::pass()
{
    if (m_collecting)
        return;
    m_collecting = true;
    if (m_mode == 3) {
        const qint64 now = Clock::shared().monotonicMs();
        QtConcurrent::run([] {
            return platform::tcpTrafficByProcess();
        }).then(qApp, ifAlive(this, [this, now](const QHash<qint64, platform::ProcessTraffic> &reading) {
                    m_collecting = false;
                    applyNet(reading, now);
                    emit passApplied();
                    schedule();
                }));
        return;
    }
    if (m_mode == 2) {
        // Nothing to read: no process energy figure exists here.
        m_collecting = false;
        // This branch finishes inside the call, so passApplied arrives before pass() returns,
        // unlike in the other modes.
        emit passApplied();
        schedule();
        return;
    }
    const QList<platform::ProcessRecord> previous = m_previous;
    const qint64 previousMs = m_previousMs;
    const qint64 now = Clock::shared().monotonicMs();
    QtConcurrent::run([previous, previousMs, now] {
        const platform::ProcessTable table;
        TableReading reading;
        QList<platform::ProcessRecord> before = previous;
        double seconds = double(now - previousMs) / 1000.0;
        // With the last table at 10'000 ms and now at 14'000, the gap of 4 s is used as it is; at
        // 30'000 the gap of 20 s is over the limit and a fresh window is measured. Both timer
        // intervals, 4 s and 10 s, lie under the limit, so a steady loop compares neighbouring
        // passes and skips the extra second.
        if (before.isEmpty() || seconds <= 0 || now - previousMs > comparableMs) {
            // A first pass, or one after a long pause, measures over one
            // second of its own.
            QElapsedTimer window;
            before = table.read();
            window.start();
            QThread::msleep(1000);
            reading.records = table.read();
            // The real time is taken because the sleep can overrun and the second read adds to it:
            // 1040 ms counts as 1.04 s.
            seconds = double(window.elapsed()) / 1000.0;
        } else {
            reading.records = table.read();
        }
        reading.shares = platform::ProcessTable::cpuShares(before, reading.records, seconds,
                                                           platform::ProcessTable::ticksPerSecond());
        for (const HeavyProcess::App &app : HeavyProcess::runningApps(table))
            reading.apps.insert(app.pid, app.name);
        return reading;
    }).then(qApp, ifAlive(this, [this](const TableReading &reading) {
                m_collecting = false;
                m_previous = reading.records;
                m_previousMs = Clock::shared().monotonicMs();
                m_apps = reading.apps;
                m_lastShares = reading.shares;
                QList<Proc> processes;
                processes.reserve(reading.records.size());
                // A process without a measured share gets 0 from value(); it can still rank among
                // the largest in memory.
                for (const platform::ProcessRecord &record : reading.records)
                    processes.append(
                        {record.pid, record.name, reading.shares.value(record.pid), record.memory, record.started});
                applyTable(processes);
                emit passApplied();
                schedule();
            }));
}

// Sorting is stable, so equal processes keep the table's order and do not swap places at random.
void ProcessMonitor::applyTable(const QList<Proc> &processes)
{
    QList<Proc> byCPU = processes;
    std::stable_sort(byCPU.begin(), byCPU.end(), [](const Proc &a, const Proc &b) { return a.cpu > b.cpu; });
    byCPU = byCPU.mid(0, listLength);
    QList<Proc> byMemory = processes;
    std::stable_sort(byMemory.begin(), byMemory.end(),
                     [](const Proc &a, const Proc &b) { return a.memory > b.memory; });
    byMemory = byMemory.mid(0, listLength);
    // Proc is compared field by field, so a change in a listed share counts even if its printed
    // text stays the same.
    if (byCPU == m_byCPU && byMemory == m_byMemory)
        return;
    m_byCPU = byCPU;
    m_byMemory = byMemory;
    emit listsChanged();
}

// Turns running totals into rates: 1,000,000 bytes growing to 1,400,000 over 4 s gives 100,000 a
// second. A process seen for the first time is only stored, as there is nothing to compare it
// with. A total that shrank gives no rate in this pass, but becomes the base for the next.
void ProcessMonitor::applyNet(const QHash<qint64, platform::ProcessTraffic> &reading, qint64 nowMs)
{
    QList<Rank> ranks;
    QHash<qint64, NetReading> next;
    for (auto it = reading.begin(); it != reading.end(); ++it) {
        next.insert(it.key(), {it.value().bytes, nowMs});
        const auto last = m_lastNet.constFind(it.key());
        if (last == m_lastNet.constEnd())
            continue;
        const qint64 grown = it.value().bytes - last->bytes;
        if (grown < 0)
            continue;
        const double seconds = double(nowMs - last->atMs) / 1000.0;
        // Up to half a second the growth is treated as half a second's worth, which avoids
        // dividing by zero or inflating a short gap: 300 bytes in 0.1 s read as 600 a second, not
        // 3000.
        const double rate = seconds > 0.5 ? double(grown) / seconds : double(grown) * 2;
        if (rate > 0)
            ranks.append({it.key(), it.value().name, rate});
    }
    // Replaced as a whole, so processes missing from this reading are forgotten.
    m_lastNet = next;
    // The hash gives no fixed order, so ties are settled by pid; otherwise equal rates could
    // reorder the list and look like a change.
    std::sort(ranks.begin(), ranks.end(),
              [](const Rank &a, const Rank &b) { return a.value != b.value ? a.value > b.value : a.pid < b.pid; });
    ranks = ranks.mid(0, listLength);
    if (ranks == m_byNet)
        return;
    m_byNet = ranks;
    emit listsChanged();
}

QString ProcessMonitor::rateText(double bytesPerSecond)
{
    return (bytesPerSecond < 1 ? QStringLiteral("0 KB") : formatBytes(qint64(bytesPerSecond))) + QStringLiteral("/s");
}

// An application shows its name from m_apps, or the process name if that is empty. m_apps is
// filled by table passes, so network rows rely on an earlier one to be recognised as applications.
// Modes other than 1, 2 and 3 show the processor list.
QVariantList ProcessMonitor::rows() const
{
    QVariantList rows;
    const qint64 own = QCoreApplication::applicationPid();
    const auto row = [&](qint64 pid, const QString &name, const QString &value) {
        const bool app = m_apps.contains(pid);
        const QString shown = app && !m_apps.value(pid).isEmpty() ? m_apps.value(pid) : name;
        rows.append(QVariantMap{{QStringLiteral("pid"), pid},
                                {QStringLiteral("name"), shown},
                                {QStringLiteral("value"), value},
                                {QStringLiteral("app"), app},
                                {QStringLiteral("canQuit"), app && pid != own}});
    };
    switch (m_mode) {
    case 3:
        for (const Rank &rank : m_byNet)
            row(rank.pid, rank.name, rateText(rank.value));
        break;
    case 2:
        break;
    case 1:
        for (const Proc &proc : m_byMemory)
            row(proc.pid, proc.name, proc.memory == 0 ? QStringLiteral("0 KB") : formatBytes(proc.memory));
        break;
    default:
        for (const Proc &proc : m_byCPU)
            row(proc.pid, proc.name, QString::asprintf("%.1f%%", proc.cpu));
        break;
    }
    return rows;
}

// Accepts only pids known as applications, and never our own. The start time found here goes to
// the opener, which uses it to tell the listed process from a later one with the same number; if
// it stays 0, nothing is sent.
void ProcessMonitor::quit(qint64 pid)
{
    if (pid == QCoreApplication::applicationPid() || !m_apps.contains(pid))
        return;
    qint64 started = 0;
    QString name;
    for (const QList<Proc> *list : {&m_byCPU, &m_byMemory})
        for (const Proc &proc : *list)
            if (proc.pid == pid) {
                started = proc.started;
                name = proc.name;
            }
    // Network rows carry no start: the one the table saw last is used.
    if (started == 0)
        for (const platform::ProcessRecord &record : m_previous)
            if (record.pid == pid)
                started = record.started;
    platform::RunningApplication app;
    app.pid = pid;
    app.localizedName = name;
    auto signalled = std::make_shared<std::atomic<bool>>(false);
    AppQuit::quit([app] { return QList<platform::RunningApplication>{app}; }, ProcessQuit::pace, this,
                  ProcessQuit::opener(started, true, signalled))
        .then(qApp, ifAlive(this, [this, pid, signalled](bool ended) {
                  // Both are needed for a yes: the wait reported an end, and a request was really
                  // sent.
                  emit quitAnswered(pid, ended && signalled->load());
              }));
}

#include "moc_ProcessMonitor.cpp"
