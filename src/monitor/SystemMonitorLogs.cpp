// The battery histories, the battery statistics, the diagnosis snapshot and
// the small figures other parts ask of the monitor.
#include "monitor/SystemMonitor.h"

#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "platform/power/PowerSource.h"
#include "platform/sensors/MemoryStats.h"

#include <QMutex>
#include <QThread>
#include <QtConcurrent>
#include <cmath>

namespace {

// All four are seconds: battery levels at least 5 minutes apart, kept 7 days; cycle counts at
// least a day apart, kept 365 days. levelInterval has to stay within the 15-minute gap that
// batteryStats accepts, or no pair of levels would count.
constexpr double levelInterval = 300;
constexpr double levelKept = 604'800;
constexpr double cycleInterval = 86'400;
constexpr double cycleKept = 31'536'000;

// The cycle log has two writers (the monitor's worker and the About page):
// each load, append and save holds this lock, so neither loses the other's
// point.
QMutex cycleLogLock;

double secondsNow()
{
    return double(Clock::shared().now().toMSecsSinceEpoch()) / 1000.0;
}

// Replaces the whole stored list with [time, value] pairs, the shape readLog takes back.
void saveLog(const QString &key, const QList<SystemMonitor::LogPoint> &log)
{
    QVariantList list;
    list.reserve(log.size());
    for (const SystemMonitor::LogPoint &point : log)
        list.append(QVariant(QVariantList{point.first, point.second}));
    Defaults::shared().setValue(key, list);
}

void prune(QList<SystemMonitor::LogPoint> &log, double now, double kept)
{
    // A point exactly `kept` seconds old stays, and so does one dated after `now`, whose age is
    // negative.
    log.removeIf([now, kept](const SystemMonitor::LogPoint &point) { return now - point.first > kept; });
}

} // namespace

// A missing key gives an empty log, and a malformed element is skipped alone, so one bad entry
// does not cost the rest of the history.
QList<SystemMonitor::LogPoint> SystemMonitor::readLog(const QString &key)
{
    QList<LogPoint> log;
    const std::optional<QVariantList> stored = Defaults::shared().arrayValue(key);
    if (!stored)
        return log;
    for (const QVariant &element : *stored) {
        if (element.typeId() != QMetaType::QVariantList)
            continue;
        const QVariantList pair = element.toList();
        if (pair.size() != 2)
            continue;
        const auto number = [](const QVariant &value) -> std::optional<double> {
            const int type = value.typeId();
            if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int
                && type != QMetaType::Float && type != QMetaType::ULongLong && type != QMetaType::UInt)
                return std::nullopt;
            const double number = value.toDouble();
            return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
        };
        const std::optional<double> time = number(pair[0]);
        const std::optional<double> value = number(pair[1]);
        if (time && value)
            log.append({*time, *value});
    }
    return log;
}

void SystemMonitor::appendLog(std::optional<int> level, bool onAC)
{
    if (!level)
        return;
    const double now = secondsNow();
    QList<LogPoint> log = readLog(levelLogKey);
    // A negative value is the marker, told apart from a level by its sign. An empty log gets none,
    // and further calls on external power add no second one.
    if (onAC) {
        // One marker when the machine goes on external power.
        if (!log.isEmpty() && log.last().second >= 0)
            log.append({now, -1});
    } else {
        // The last point may be the marker, so the first level after unplugging also waits out the
        // interval.
        if (!log.isEmpty() && now - log.last().first < levelInterval)
            return;
        log.append({now, double(*level)});
    }
    // Reached on external power even when no marker was added, so old levels still expire while
    // plugged in.
    prune(log, now, levelKept);
    saveLog(levelLogKey, log);
}

void SystemMonitor::sampleCycles()
{
    {
        // An early look without the lock, which spares the sensor read when a point is recent.
        // recordCycles repeats the test under the lock, and that one decides.
        const QList<LogPoint> log = readLog(cycleLogKey);
        if (!log.isEmpty() && secondsNow() - log.last().first < cycleInterval)
            return;
    }
    if (const std::optional<int> cycles = platform::MachineSensors::shared().batteryCycleCount())
        recordCycles(*cycles);
}

void SystemMonitor::recordCycles(int cycles)
{
    // Taken before the log is read: of two callers that both found a point due, the second then
    // sees the first one's point and returns.
    QMutexLocker lock(&cycleLogLock);
    const double now = secondsNow();
    QList<LogPoint> log = readLog(cycleLogKey);
    if (!log.isEmpty() && now - log.last().first < cycleInterval)
        return;
    log.append({now, double(cycles)});
    prune(log, now, cycleKept);
    saveLog(cycleLogKey, log);
}

SystemMonitor::BatteryStats SystemMonitor::batteryStats()
{
    BatteryStats stats;
    const QList<LogPoint> levels = readLog(levelLogKey);
    double drop = 0;
    // Starts at the second point, so an empty log or a single point leaves the statistics at their
    // defaults.
    for (qsizetype i = 1; i < levels.size(); ++i) {
        const LogPoint &a = levels[i - 1];
        const LogPoint &b = levels[i];
        const double gap = (b.first - a.first) / 3600.0;
        // Pairs across a marker, a charge or a gap over 15 minutes say nothing.
        if (a.second < 0 || b.second < 0 || b.second > a.second || gap <= 0 || gap > 0.25)
            continue;
        // A fall from 80 to 79 over 6 minutes adds 1 to the drop and 0.1 to the hours. An
        // unchanged level adds its time only, which lowers the rate.
        drop += a.second - b.second;
        stats.observedHours += gap;
    }
    // A rate needs an hour of usable pairs and a drop of 3: 6 points over 1.5 hours give 4 per
    // hour.
    if (stats.observedHours >= 1 && drop >= 3)
        stats.drainPerHour = drop / stats.observedHours;

    const QList<LogPoint> cycles = readLog(cycleLogKey);
    if (!cycles.isEmpty()) {
        stats.cycleDays = (cycles.last().first - cycles.first().first) / 86'400.0;
        // A single point spans 0 days, so this test also prevents a division by zero. From 100 to
        // 107 cycles in 14 days is 0.5 per day.
        if (stats.cycleDays >= 7)
            stats.cyclesPerDay = (cycles.last().second - cycles.first().second) / stats.cycleDays;
    }
    if (const std::optional<qint64> seconds = platform::MachineSensors::shared().batterySecondsLeft();
        seconds && *seconds > 0)
        stats.minutesLeft = int(*seconds / 60);
    return stats;
}

QFuture<SystemMonitor::DiagnosisSnapshot> SystemMonitor::diagnosisSnapshot(bool includeTemperature)
{
    // The flag is captured by value because the worker can run after this call has returned. The
    // pause below blocks that worker, so waiting on the future would hold its caller at least half
    // a second.
    return QtConcurrent::run([includeTemperature] {
        const platform::MachineSensors &sensors = platform::MachineSensors::shared();
        // Busy and total ticks, half a second apart.
        const auto busySample = [&sensors]() -> std::optional<std::pair<quint64, quint64>> {
            const std::optional<platform::CpuTicks> ticks = sensors.cpuTicks();
            if (!ticks)
                return std::nullopt;
            const quint64 busy = ticks->user + ticks->system + ticks->nice;
            return std::make_pair(busy, busy + ticks->idle);
        };
        const auto first = busySample();
        QThread::usleep(500'000);
        const auto second = busySample();

        DiagnosisSnapshot snapshot;
        snapshot.date = Clock::shared().now();
        const platform::MemoryStats &memory = platform::MemoryStats::shared();
        const qint64 total = memory.physicalMemory();
        // An unknown used figure counts as 0, and a total below 1 skips the division.
        snapshot.memory = total < 1 ? 0.0 : double(memory.usedMemory().value_or(0)) / double(total);
        snapshot.swapUsed = swapUsage().first;
        // The total must have grown, or the division would be by zero or the unsigned difference
        // would wrap. Busy 100 to 150 with total 400 to 600 gives 0.25.
        if (first && second && second->second > first->second)
            snapshot.cpu = double(second->first - first->first) / double(second->second - first->second);
        if (includeTemperature)
            snapshot.temperature = sensors.temperature();
        const std::optional<platform::PowerState::Thermal> thermal = platform::PowerSource::system().read().thermal;
        // Converted by number, so both enums must keep matching values; no reading counts as
        // nominal.
        snapshot.thermal = Thermal(int(thermal.value_or(platform::PowerState::Thermal::nominal)));
        return snapshot;
    });
}

QString SystemMonitor::compactRate(qint64 bytesPerSecond)
{
    // 512,000 gives "500K" and 1,572,864 gives "1.5M". Just below the limit, 1,048,575 rounds to
    // "1024K".
    if (bytesPerSecond < 1'048'576)
        return QString::asprintf("%.0fK", double(bytesPerSecond) / 1024.0);
    return QString::asprintf("%.1fM", double(bytesPerSecond) / 1'048'576.0);
}

std::pair<qint64, qint64> SystemMonitor::swapUsage()
{
    const platform::MemoryStats::Swap swap = platform::MemoryStats::shared().swapUsage();
    return {swap.used, swap.total};
}
