/*
 * Turns the shared monitor's figures into ready-to-show maps, texts and tones. Signals of the
 * monitor are passed on as figuresChanged, and the getters compute their values anew at each call.
 * Machine facts and memory pressure are read on pool threads and come back on the application's
 * thread through applyFacts() and applyPressure(), which store them and emit figuresChanged.
 * setActive(true) starts those reads; after that, each pass of the monitor asks for the pressure
 * again while the page is active. The freed space is handed in through setFreedBytes().
 */
#include "monitor/MacStatus.h"

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/MemoryPressure.h"
#include "monitor/MachineInfo.h"

#include <QCoreApplication>
#include <QMutex>
#include <QtConcurrent>
#include <cmath>

namespace {

// Guards the string behind factsRoot(); hold it for every use of the returned reference.
QMutex rootLock;
QString &factsRoot()
{
    static QString root = QStringLiteral("/");
    return root;
}

QString gigabytes(qint64 bytes)
{
    // Whole units of 2^30 bytes, rounded: 17179869184 gives 16 GB.
    return QStringLiteral("%1 GB").arg(qRound64(double(bytes) / double(1LL << 30)));
}

} // namespace

MacStatus &MacStatus::shared()
{
    static MacStatus *status = new MacStatus(SystemMonitor::shared());
    return *status;
}

MacStatus::MacStatus(SystemMonitor &monitor, QObject *parent)
    : QObject(parent)
    , m_monitor(monitor)
{
    // The braced list deduces one pointer type, so a signal added here must have the same
    // signature as the others.
    for (auto signal : {&SystemMonitor::figuresChanged, &SystemMonitor::memoryChanged, &SystemMonitor::diskFreeChanged,
                        &SystemMonitor::diskUsedChanged, &SystemMonitor::historyChanged})
        connect(&m_monitor, signal, this, &MacStatus::figuresChanged);
    // Pressure costs a worker read, so it is renewed only while the page is active.
    connect(&m_monitor, &SystemMonitor::passApplied, this, [this] {
        if (m_active)
            readPressure();
    });
}

void MacStatus::setFactsRootForTesting(const QString &root)
{
    QMutexLocker lock(&rootLock);
    factsRoot() = root.isEmpty() ? QStringLiteral("/") : root;
}

void MacStatus::setActive(bool active)
{
    // Setting the same state again does nothing, so freedWanted goes out once per activation.
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (!active)
        return;
    if (!m_factsLoaded)
        readFacts();
    readPressure();
    emit freedWanted();
}

void MacStatus::readFacts()
{
    QString root;
    {
        // Copies the root under the lock, so the worker never touches the shared string.
        QMutexLocker lock(&rootLock);
        root = factsRoot();
    }
    QtConcurrent::run([root] {
        const MachineInfo info = MachineInfo::gather(platform::MachineFacts(root), {});
        return Facts{info.modelID, info.osVersion, info.bootTime, info.memory};
    }).then(qApp, ifAlive(this, [this](const Facts &facts) { applyFacts(facts); }));
}

void MacStatus::readPressure()
{
    // One reading at a time: a pass that comes while a worker is still busy is skipped, and the
    // next pass tries again.
    if (m_readingPressure)
        return;
    m_readingPressure = true;
    QtConcurrent::run([] {
        return Pressure{int(MemoryPressure::current()), SystemMonitor::swapUsage().first};
    }).then(qApp, ifAlive(this, [this](const Pressure &pressure) {
                // Cleared before the signal goes out, so a listener that reactivates the page can
                // start a new reading.
                m_readingPressure = false;
                applyPressure(pressure);
            }));
}

void MacStatus::applyFacts(const Facts &facts)
{
    m_facts = facts;
    // Set before the signal, because subtitle() stays empty until then.
    m_factsLoaded = true;
    emit figuresChanged();
}

void MacStatus::applyPressure(const Pressure &pressure)
{
    m_pressure = pressure;
    emit figuresChanged();
}

void MacStatus::setFreedBytes(qint64 bytes)
{
    if (bytes == m_freed)
        return;
    m_freed = bytes;
    emit figuresChanged();
}

QString MacStatus::subtitle() const
{
    if (!m_factsLoaded)
        return {};
    // A fact the machine does not tell is left out, with its separator.
    QStringList parts{m_facts.modelID, m_facts.osVersion};
    // A boot time later than the clock's now would give negative seconds, so the uptime is held at
    // 0.
    if (m_facts.bootTime)
        parts << Lang::pick("已运行", "up") + u' '
                     + MachineInfo::uptimeText(std::max<qint64>(0, m_facts.bootTime->secsTo(Clock::shared().now())));
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

int MacStatus::diskTone(double usedFraction)
{
    // Both limits are exclusive: 0.9 still gives 1, 0.91 gives 2, and 0.8 gives 0.
    return usedFraction > 0.9 ? 2 : usedFraction > 0.8 ? 1 : 0;
}

int MacStatus::batteryTone(int percent, bool charging)
{
    // Low charge wins over charging: 15 % on the charger is still 2, 20 % off it is 0.
    return percent < 20 ? 2 : charging ? 1 : 0;
}

QString MacStatus::percentText(double value)
{
    // The small addend makes up for binary rounding: 0.29 × 100 comes out just under 29 and would
    // drop to 28. 0.999 still gives 99%.
    return QString::number(qint64(std::floor(value * 100.0 + 1e-9))) + u'%';
}

QVariantList MacStatus::chartSeries(const QList<SystemMonitor::Sample> &history, Series which)
{
    QVariantList out;
    // The difference is signed, so a short history clamps to 0: 100 samples start at index 40, 10
    // samples at 0.
    for (qsizetype i = std::max<qsizetype>(0, history.size() - chartPoints); i < history.size(); ++i) {
        const SystemMonitor::Sample &s = history.at(i);
        out << (which == Series::cpu ? s.user + s.system : s.gpu);
    }
    return out;
}

int MacStatus::chartXMax(int count)
{
    // Keeps the axis from having zero width: 0, 1 or 2 points give 1, 60 give 59.
    return count < 3 ? 1 : count - 1;
}

int MacStatus::memoryPercent(qint64 total, qint64 used)
{
    // The guard avoids dividing by zero when no total is known; 8 of 16 gives 50.
    return total < 1 ? 0 : int(std::lround(double(used) / double(total) * 100.0));
}

QString MacStatus::memoryLine(qint64 physical, int percent, qint64 swapUsed)
{
    const QString memory = gigabytes(physical);
    if (Lang::isEnglish()) {
        QString line = QStringLiteral("%1 memory, %2% used").arg(memory).arg(percent);
        // With no swap in use the sentence ends after the percentage.
        if (swapUsed != 0)
            line += QStringLiteral(", %1 swapped to disk").arg(formatBytes(swapUsed));
        return line;
    }
    QString line = QStringLiteral("这台 Mac 内存 %1，已用 %2%").arg(memory).arg(percent);
    if (swapUsed != 0)
        line += QStringLiteral("，临时借用硬盘 %1").arg(formatBytes(swapUsed));
    return line;
}

QVariantMap MacStatus::disk() const
{
    // Clamped first, so that the tone is judged on the same fraction the page receives.
    const double fraction = std::clamp(m_monitor.diskUsed(), 0.0, 1.0);
    const auto [number, unit] = formatBytesParts(m_monitor.diskFree());
    return {{QStringLiteral("fraction"), fraction},
            {QStringLiteral("number"), number},
            {QStringLiteral("unit"), unit},
            {QStringLiteral("tone"), diskTone(fraction)}};
}

QVariantMap MacStatus::battery() const
{
    const std::optional<int> percent = m_monitor.battery();
    // Without a battery reading the map holds known alone, so a reader must test it before the
    // other keys.
    if (!percent)
        return {{QStringLiteral("known"), false}};
    return {{QStringLiteral("known"), true},
            {QStringLiteral("percent"), *percent},
            {QStringLiteral("charging"), m_monitor.charging()},
            {QStringLiteral("tone"), batteryTone(*percent, m_monitor.charging())}};
}

QVariantList MacStatus::rings() const
{
    // Only value is clamped; text is formatted by the caller, so a reading of 1.04 fills the ring
    // and still reads 104%.
    const auto ring = [](const QString &name, double value, const QString &text, const QString &tip) {
        return QVariantMap{{QStringLiteral("name"), name},
                           {QStringLiteral("value"), std::clamp(value, 0.0, 1.0)},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("tip"), tip}};
    };
    // Temperature fills its ring on a scale of 0 to 100 degrees: 65 gives 0.65; an unknown one
    // gives 0 and a dash.
    const std::optional<double> temperature = m_monitor.temperature();
    const bool gpuKnown = m_monitor.gpuAvailable();
    return {
        ring(QStringLiteral("CPU"), m_monitor.cpu(), percentText(m_monitor.cpu()),
             Lang::pick("处理器：偶尔冲高很正常，一直很高才需要看看是哪个程序",
                        "CPU: short spikes are normal; look into it only if it stays high")),
        // A machine that does not report its graphics load shows a dash, not 0 %.
        ring(QStringLiteral("GPU"), gpuKnown ? m_monitor.gpu() : 0.0,
             gpuKnown ? percentText(m_monitor.gpu()) : QStringLiteral("—"),
             Lang::pick("显卡：动画、视频、剪辑时会升高", "Graphics: rises with animation, video and editing")),
        ring(Lang::pick("内存", "Memory"), m_monitor.memory(), percentText(m_monitor.memory()),
             MemoryPressure::advice(MemoryPressure::Value(m_pressure.level))),
        ring(Lang::pick("温度", "Temp"), temperature.value_or(0) / 100.0,
             temperature ? QStringLiteral("%1°").arg(qRound(*temperature)) : QStringLiteral("—"),
             Lang::pick("芯片温度：平时 40~70°；剪辑、游戏时到 90° 以上也正常，Mac 会自己降速保护",
                        "Chip temperature: 40–70° is typical; 90°+ under heavy load is normal — the Mac throttles "
                        "itself")),
    };
}

QVariantMap MacStatus::cpuChart() const
{
    const QVariantList series = chartSeries(m_monitor.history(), Series::cpu);
    // Same rounding as percentText(). User and system are floored separately, so 0.125 and 0.128
    // show as 12 and 12, though their sum floors to 25.
    const auto whole = [](double v) { return qint64(std::floor(v * 100.0 + 1e-9)); };
    const QString detail =
        Lang::isEnglish()
            ? QStringLiteral("Apps %1% · System %2%").arg(whole(m_monitor.cpuUser())).arg(whole(m_monitor.cpuSystem()))
            : QStringLiteral("App %1% · 系统 %2%").arg(whole(m_monitor.cpuUser())).arg(whole(m_monitor.cpuSystem()));
    return {{QStringLiteral("value"), m_monitor.cpu()},
            {QStringLiteral("text"), percentText(m_monitor.cpu())},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("series"), series},
            {QStringLiteral("xMax"), chartXMax(int(series.size()))}};
}

QVariantMap MacStatus::gpuChart() const
{
    // Unread, the samples hold zeros: no line is drawn from them.
    if (!m_monitor.gpuAvailable())
        return {{QStringLiteral("value"), 0.0},
                {QStringLiteral("text"), QStringLiteral("—")},
                {QStringLiteral("detail"), Lang::pick("这台电脑读不到显卡占用", "Not reported by this computer")},
                {QStringLiteral("series"), QVariantList()},
                {QStringLiteral("xMax"), chartXMax(0)}};
    const QVariantList series = chartSeries(m_monitor.history(), Series::gpu);
    return {{QStringLiteral("value"), m_monitor.gpu()},
            {QStringLiteral("text"), percentText(m_monitor.gpu())},
            {QStringLiteral("detail"),
             Lang::pick("显卡：画界面、播视频、剪辑时会升高", "Graphics: rises with animation, video and editing")},
            {QStringLiteral("series"), series},
            {QStringLiteral("xMax"), chartXMax(int(series.size()))}};
}

QVariantMap MacStatus::memoryCard() const
{
    const auto level = MemoryPressure::Value(m_pressure.level);
    // Rounded to nearest, where percentText() drops the fraction: 0.536 gives 54 here.
    const int percent = int(std::lround(std::clamp(m_monitor.memory(), 0.0, 1.0) * 100.0));
    return {{QStringLiteral("level"), m_pressure.level},
            {QStringLiteral("label"), MemoryPressure::label(level)},
            {QStringLiteral("advice"), MemoryPressure::advice(level)},
            {QStringLiteral("line"), memoryLine(m_facts.physicalMemory, percent, m_pressure.swapUsed)},
            {QStringLiteral("freed"), Lang::pick("Pemmo累计帮你腾出 ", "Pemmo has freed ") + formatBytes(m_freed)}};
}

#include "moc_MacStatus.cpp"
