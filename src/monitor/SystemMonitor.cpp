/*
 * Samples the machine's figures in numbered passes and publishes them through signals. A firing of
 * the timer calls tick, which settles the period, packs what is to be read into a job and queues
 * it; read runs on the worker and touches none of the monitor's members, and apply stores the
 * results back on the GUI thread. One pass at a time also carries the slower readings, guarded by
 * m_busy from tick until applyBackground. noteStorage is a second way in for disk and memory
 * figures, and m_storageRevision settles which disk figures are newer.
 */
#include "monitor/SystemMonitor.h"

#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/CoreSettings.h"
#include "foundation/PowerPolicy.h"
#include "monitor/MenuBarSettings.h"
#include "monitor/Metric.h"
#include "platform/sensors/MemoryStats.h"
#include "platform/volumes/Volumes.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace {

constexpr SystemMonitor::Metrics bit(Metric::Id id)
{
    return SystemMonitor::Metrics(1u << id);
}

constexpr bool has(SystemMonitor::Metrics set, Metric::Id id)
{
    return (set & bit(id)) != 0;
}

// The menu bar's metrics, read by the one list rule the item draws with.
SystemMonitor::Metrics menuBarMetrics()
{
    if (!MenuBarSettings::menuBarEnabled.get())
        return 0;
    SystemMonitor::Metrics set = 0;
    for (const Metric metric : Metric::parseList(MenuBarSettings::menuBarMetrics.get()))
        set |= bit(metric.value());
    return set;
}

// Rounds to the nearest 1/steps: 0.768 with 100 steps gives 0.77, and 47.3 with 2 steps gives
// 47.5.
double roundTo(double value, double steps)
{
    return std::round(value * steps) / steps;
}

// The sample dates: invalid means the distant past, always due.
bool dueAfter(const QDateTime &last, const QDateTime &now, qint64 seconds)
{
    return !last.isValid() || last.secsTo(now) >= seconds;
}

} // namespace

// What one pass asks the worker to read.
struct SystemMonitor::PassJob
{
    int pass = 0;
    Metrics needed = 0;
    bool watching = false;
    bool gpu = false;
    bool temperature = false;
    // The readings that wait for no pass in flight: graphics, temperature,
    // disk, battery and the cycle log. False while a pass's are still out.
    bool background = false;
    bool diskDue = false;
    bool batteryDue = false;
    bool cycleDue = false;
    // The value of m_storageRevision when the job was made; applyBackground compares it to spot a
    // push made in the meantime.
    int revision = 0;
};

// What the worker read for one pass; absent is unread.
struct SystemMonitor::PassResult
{
    PassJob job;
    std::optional<platform::CpuTicks> ticks;
    std::optional<platform::NetworkTotals> net;
    QDateTime netTime;
    std::optional<double> memory;
    std::optional<platform::GpuStats> gpu;
    std::optional<double> temperature;
    std::optional<std::pair<qint64, qint64>> disk; // total, free
    std::optional<platform::BatteryReading> battery;
};

SystemMonitor::SystemMonitor(QObject *parent)
    : QObject(parent)
    , m_timer(new ClockTimer(this))
{
    m_worker.setMaxThreadCount(1);
    // The sampling timer repeats: each firing arms the next period first.
    connect(m_timer, &ClockTimer::timeout, this, [this] {
        // tick leaves the timer alone when the period has not changed, so the next firing must be
        // armed here; if tick picks another period, that one replaces this.
        m_timer->start(int(m_interval * 1000));
        tick();
    });
    connect(this, &SystemMonitor::figuresChanged, this, &SystemMonitor::metersChanged);
    connect(this, &SystemMonitor::memoryChanged, this, &SystemMonitor::metersChanged);
}

SystemMonitor::~SystemMonitor()
{
    // A pass still being read hands its results to this object.
    m_worker.waitForDone();
}

SystemMonitor &SystemMonitor::shared()
{
    static SystemMonitor *instance = new SystemMonitor;
    return *instance;
}

// This and the next three setters only store the state, and the next pass picks it up. A change of
// power level, in contrast, goes through retune.
void SystemMonitor::setNotchExpanded(bool expanded)
{
    m_notchExpanded = expanded;
}

void SystemMonitor::setStatusPanelVisible(bool visible)
{
    m_statusPanelVisible = visible;
}

void SystemMonitor::setMainWindowShowsMonitor(bool shows)
{
    m_mainWindowShowsMonitor = shows;
}

void SystemMonitor::setWidgets(bool onScreen, const QList<WidgetSize> &sizes)
{
    m_widgetsOnScreen = onScreen;
    m_widgetSizes = sizes;
}

void SystemMonitor::setPowerLevel(PowerLevel level)
{
    if (m_level == level)
        return;
    m_level = level;
    retune();
}

bool SystemMonitor::isUserWatching() const
{
    return m_notchExpanded || m_statusPanelVisible || m_mainWindowShowsMonitor;
}

SystemMonitor::Metrics SystemMonitor::neededMetrics(bool watching) const
{
    // Widgets add to the base set: a medium one brings disk, processor, graphics, memory and
    // temperature, a large one the battery as well. On screen with no sizes, nothing is added.
    Metrics needed = watching ? allMetrics : menuBarMetrics();
    if (m_widgetsOnScreen) {
        for (const WidgetSize size : m_widgetSizes) {
            needed |= bit(Metric::disk);
            if (size != WidgetSize::small)
                needed |= bit(Metric::cpu) | bit(Metric::gpu) | bit(Metric::memory) | bit(Metric::temperature);
            if (size == WidgetSize::large)
                needed |= bit(Metric::battery);
        }
    }
    return needed;
}

bool SystemMonitor::figuresNeeded() const
{
    return menuBarMetrics() != 0 || m_widgetsOnScreen;
}

double SystemMonitor::desiredInterval(PowerLevel level, bool watching, bool figuresNeeded)
{
    return PowerPolicy::monitorInterval(level, watching, figuresNeeded);
}

double SystemMonitor::desiredInterval(bool watching) const
{
    return desiredInterval(m_level, watching, figuresNeeded());
}

int SystemMonitor::reliefThreshold(PowerLevel level)
{
    // Indexed by the level's number, so the entries must stay in the order of PowerLevel and cover
    // each of its values.
    return std::array{120, 300, 600}[int(level)];
}

void SystemMonitor::start()
{
    if (m_started)
        return;
    m_started = true;
    tick();
    // Comes after tick, which has just set the policy's period, and overrides it. Load and network
    // rates are differences between two readings, so the first pass alone cannot give them.
    updateInterval(2);
}

void SystemMonitor::updateInterval(double seconds)
{
    // Setting the same period again would restart the wait and push the next pass back. A caller
    // that wants a pass at once sets 0 first, so tick's period then differs and arms a full wait.
    if (seconds == m_interval)
        return;
    m_interval = seconds;
    emit intervalChanged();
    if (seconds > 0)
        m_timer->start(int(seconds * 1000));
    else
        m_timer->stop();
}

void SystemMonitor::retune()
{
    // A stopped timer stays stopped, so a change of level before start does not begin the
    // sampling.
    if (m_timer->isActive())
        updateInterval(desiredInterval(isUserWatching()));
}

void SystemMonitor::tick()
{
    ++m_tick;
    const bool watching = isUserWatching();
    updateInterval(desiredInterval(watching));
    if (!watching)
        emit memoryReliefDue(reliefThreshold(m_level));

    PassJob job;
    job.pass = m_tick;
    job.watching = watching;
    job.needed = neededMetrics(watching);
    // Every pass tells the power manager what the figures say, although the
    // battery itself is read at most every 30 s.
    emit onBatteryHint(m_battery.has_value() && !m_onAC);
    job.gpu = has(job.needed, Metric::gpu);
    // Unwatched, the temperature is asked for only on odd passes (1, 3, 5); in safe mode it is not
    // asked for at all.
    job.temperature =
        has(job.needed, Metric::temperature) && !CoreSettings::safeMode.get() && (watching || m_tick % 2 == 1);

    // While an earlier pass's slower readings are still out, this one reads only processor,
    // network and memory. m_busy is set and cleared on the GUI thread alone, so it needs no lock.
    if (!m_busy) {
        m_busy = true;
        job.background = true;
        job.revision = m_storageRevision;
        const QDateTime now = Clock::shared().now();
        job.diskDue = dueAfter(m_lastDiskSample, now, 30);
        job.batteryDue = dueAfter(m_lastBatterySample, now, 30);
        job.cycleDue = dueAfter(m_lastCycleSample, now, 3600);
        // Stamped when the job is handed out, not when its answer arrives: a reading that fails
        // waits its full period before it is tried again.
        if (job.diskDue)
            m_lastDiskSample = now;
        if (job.batteryDue)
            m_lastBatterySample = now;
        if (job.cycleDue)
            m_lastCycleSample = now;
    }

    // The results come back as a queued call, dropped if the monitor is gone.
    m_worker.start([this, job] {
        const PassResult result = read(job);
        QMetaObject::invokeMethod(
            this, [this, result] { apply(result); }, Qt::QueuedConnection);
    });
}

SystemMonitor::PassResult SystemMonitor::read(const PassJob &job)
{
    const platform::MachineSensors &sensors = platform::MachineSensors::shared();
    PassResult result;
    result.job = job;
    if (has(job.needed, Metric::cpu))
        result.ticks = sensors.cpuTicks();
    if (has(job.needed, Metric::network)) {
        result.net = sensors.networkTotals();
        // Taken next to the totals on the worker, so time spent waiting in either queue does not
        // distort the rate.
        result.netTime = Clock::shared().now();
    }
    if (has(job.needed, Metric::memory)) {
        const platform::MemoryStats &stats = platform::MemoryStats::shared();
        const qint64 total = stats.physicalMemory();
        // A total below 1 gives 0 instead of a division by zero; a failed reading leaves the
        // result absent, and the last figure stays in place.
        if (const std::optional<qint64> used = stats.usedMemory())
            result.memory = total < 1 ? 0.0 : roundTo(double(*used) / double(total), 100);
    }
    if (!job.background)
        return result;
    if (job.gpu)
        result.gpu = sensors.gpuStats();
    if (job.temperature)
        result.temperature = sensors.temperature();
    if (job.diskDue) {
        // The start-up volume, counted as the window's status reading counts it.
        const platform::VolumeCapacity capacity = platform::Volumes::shared().capacity(QStringLiteral("/"));
        if (capacity.ok) {
            const qint64 total = capacity.total.value_or(0);
            const qint64 free = capacity.freeForUse();
            result.disk = std::make_pair(total, free);
        }
    }
    if (job.batteryDue)
        result.battery = sensors.battery();
    if (job.cycleDue)
        sampleCycles();
    return result;
}

void SystemMonitor::apply(const PassResult &result)
{
    // Passes are read one at a time and come back in order; anything older
    // than what was applied is stale.
    if (result.job.pass <= m_appliedPass)
        return;
    m_appliedPass = result.job.pass;

    // Processor and memory go first, because the history point in applyBackground copies them.
    applyCpu(result);
    applyNetwork(result);
    if (result.memory)
        setMemory(*result.memory);
    if (result.job.background)
        applyBackground(result);
    emit figuresChanged();
}

void SystemMonitor::applyCpu(const PassResult &result)
{
    if (!has(result.job.needed, Metric::cpu)) {
        // Forgetting the old counters makes the next wanted pass a new baseline; otherwise its
        // load would be averaged over the whole time nobody asked.
        m_lastTicks.reset();
        return;
    }
    if (!result.ticks)
        return;
    const platform::CpuTicks &now = *result.ticks;
    if (m_lastTicks) {
        const platform::CpuTicks &last = *m_lastTicks;
        const quint64 user = (now.user - last.user) + (now.nice - last.nice);
        const quint64 system = now.system - last.system;
        const quint64 idle = now.idle - last.idle;
        // Shares of the ticks since the last reading: with 20 user, 10 nice, 20 system and 150
        // idle the total is 200, which gives 0.15 user, 0.1 system and 0.25 altogether.
        const double total = double(user) + double(system) + double(idle);
        if (total > 0) {
            m_cpuUser = roundTo(double(user) / total, 100);
            m_cpuSystem = roundTo(double(system) / total, 100);
            m_cpu = m_cpuUser + m_cpuSystem;
        }
    }
    m_lastTicks = now;
}

void SystemMonitor::applyNetwork(const PassResult &result)
{
    if (!has(result.job.needed, Metric::network)) {
        m_lastNet.reset();
        return;
    }
    // An interface listing that failed says nothing: storing zero totals
    // would make the next reading count all traffic since boot as one rate.
    if (!result.net)
        return;
    const platform::NetworkTotals &now = *result.net;
    if (m_lastNet) {
        // At least half a second: 100 KB between two passes 0.1 s apart counts as 200 KB/s instead
        // of 1,000. It also keeps a clock that was set back from giving a zero or negative time.
        const double elapsed = std::max(0.5, double(m_lastNet->time.msecsTo(result.netTime)) / 1000.0);
        const auto rate = [elapsed](quint64 total, quint64 previous) -> qint64 {
            // A total that shrank has no meaningful difference, and the unsigned subtraction would
            // wrap to a huge number.
            if (total < previous)
                return 0;
            const qint64 perSecond = qint64(double(total - previous) / elapsed);
            // Cut down to whole units of 1,024 bytes: 2,500 becomes 2,048, and anything under
            // 1,024 becomes 0.
            return perSecond / 1024 * 1024;
        };
        m_down = rate(now.rx, m_lastNet->rx);
        m_up = rate(now.tx, m_lastNet->tx);
    }
    m_lastNet = NetReading{now.rx, now.tx, result.netTime};
}

void SystemMonitor::applyBackground(const PassResult &result)
{
    const PassJob &job = result.job;
    if (job.gpu) {
        m_gpuAvailable = result.gpu.has_value();
        if (result.gpu) {
            m_gpu = result.gpu->device;
            m_gpuRenderer = result.gpu->renderer;
            m_gpuTiler = result.gpu->tiler;
        }
    }
    if (has(job.needed, Metric::cpu)) {
        // Added after the graphics figures are stored, so the point holds this pass's own values.
        // Passes without the background part add no point, so ids can skip numbers.
        m_history.append(Sample{job.pass, Clock::shared().now(), m_cpuUser, m_cpuSystem, m_gpu, m_gpuRenderer,
                                m_gpuTiler, m_memory});
        if (m_history.size() > historyLimit)
            m_history.remove(0, m_history.size() - historyLimit);
        emit historyChanged();
    }
    if (result.temperature)
        m_temperature = roundTo(*result.temperature, 2);
    if (result.disk) {
        // A push of the window's status reading while this pass was out is
        // newer: this pass's disk figures and alert check go.
        if (job.revision == m_storageRevision)
            applyDisk(result.disk->first, result.disk->second);
    }
    if (result.battery) {
        appendLog(result.battery->level, result.battery->onAC);
        m_battery = result.battery->level;
        m_charging = result.battery->charging;
        m_onAC = result.battery->onAC;
    }
    // Released only once the slow readings are stored, so the next tick may ask for them again.
    // passApplied goes out before apply's figuresChanged.
    m_busy = false;
    emit passApplied();
}

void SystemMonitor::applyDisk(qint64 total, qint64 free)
{
    // Changes within the same million bytes are not shown.
    if (free / 1'000'000 != m_diskFree / 1'000'000)
        setDiskFree(free);
    // Kept to a tenth of a percent: with 377.7 GB of 1,000 free the share is 0.622.
    setDiskUsed(total < 1 ? 0.0 : roundTo(double(total - free) / double(total), 1000));
    emit storageSampled(free, total);
}

void SystemMonitor::noteStorage(qint64 diskTotal, qint64 diskFree, qint64 memoryTotal, qint64 memoryUsed)
{
    // Raised before anything else, so a pass still out finds its revision outdated and drops its
    // disk figures.
    ++m_storageRevision;
    emit storageRevisionChanged();
    // Counts as a disk reading, so the monitor's own waits another 30 s.
    m_lastDiskSample = Clock::shared().now();
    setDiskFree(diskFree);
    setDiskUsed(diskTotal < 1 ? 0.0 : double(diskTotal - diskFree) / double(diskTotal));
    // In whole percents as a pass reads it: a share between two would read
    // one figure in the ring and another in the memory line.
    setMemory(memoryTotal < 1 ? 0.0 : roundTo(double(memoryUsed) / double(memoryTotal), 100));
    emit storageSampled(diskFree, diskTotal);
    emit passApplied();
}

void SystemMonitor::setMemory(double value)
{
    // Exact comparison works because both callers round to whole percents first.
    if (m_memory == value)
        return;
    m_memory = value;
    emit memoryChanged();
}

void SystemMonitor::setDiskFree(qint64 value)
{
    if (m_diskFree == value)
        return;
    m_diskFree = value;
    emit diskFreeChanged();
}

void SystemMonitor::setDiskUsed(double value)
{
    if (m_diskUsed == value)
        return;
    m_diskUsed = value;
    emit diskUsedChanged();
}

QVariant SystemMonitor::temperatureValue() const
{
    // An empty QVariant reaches QML as undefined, which keeps a missing reading apart from 0.
    return m_temperature ? QVariant(*m_temperature) : QVariant();
}

QVariant SystemMonitor::batteryValue() const
{
    return m_battery ? QVariant(*m_battery) : QVariant();
}

QVariantList SystemMonitor::historyList() const
{
    QVariantList list;
    list.reserve(m_history.size());
    for (const Sample &sample : m_history) {
        list.append(QVariantMap{{QStringLiteral("id"), sample.id},
                                {QStringLiteral("user"), sample.user},
                                {QStringLiteral("system"), sample.system},
                                {QStringLiteral("gpu"), sample.gpu},
                                {QStringLiteral("memory"), sample.memory}});
    }
    return list;
}

QVariantList SystemMonitor::meters() const
{
    // One snapshot serves all four, so each text and its fraction come from the same figures.
    const MetricFigures figures = MetricFigures::of(*this);
    QVariantList list;
    for (Metric metric : {Metric::cpu, Metric::gpu, Metric::memory, Metric::temperature}) {
        list.append(QVariantMap{{QStringLiteral("key"), metric.rawValue()},
                                {QStringLiteral("value"), metric.valueText(figures)},
                                {QStringLiteral("fraction"), metric.fraction(figures)}});
    }
    return list;
}

#include "moc_SystemMonitor.cpp"
