/*
 * Drives an about page: worker threads read the machine's facts, and the page object stores them
 * and builds the texts the view shows. setActive(true) starts gather(); its result reaches
 * applyGathered(), which starts the timer; a timeout runs refresh(), whose result reaches
 * applyLive() and starts the timer again. Both apply functions note the clock and the uptime
 * together, which rows() needs to carry the uptime forward. The getters build their texts anew
 * when read, so a change of data, language or serial display only has to emit contentChanged().
 */
#include "monitor/MachineInfoPage.h"

#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "monitor/SystemMonitor.h"

#include <QGuiApplication>
#include <QLocale>
#include <QMutex>
#include <QScreen>
#include <QStringList>
#include <QtConcurrent>
#include <cmath>

namespace {

// refreshNote() spells out the 15 seconds in both languages, so its text must change along with
// this value.
constexpr int liveRefreshMs = 15'000;

// Guards factsRoot, which all pages share; currentRoot() hands out a copy taken under the lock.
QMutex rootLock;
QString factsRoot = QStringLiteral("/");

QString currentRoot()
{
    QMutexLocker lock(&rootLock);
    return factsRoot;
}

QList<MachineInfo::Screen> listScreens()
{
    QList<MachineInfo::Screen> screens;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens()) {
        // size() is in device-independent pixels; multiplied by the ratio it gives real ones, so
        // 1440 × 900 at 2.0 is listed as 2880 × 1800. The rate is rounded, so 59.94 Hz becomes 60.
        const QSize pixels = screen->size() * screen->devicePixelRatio();
        screens.append({screen->name(), pixels.width(), pixels.height(), int(std::lround(screen->refreshRate())),
                        screen == primary});
    }
    return screens;
}

// With no decimals the figure is rounded to a whole unit: 17,179,869,184 bytes is 16 × 1024³ and
// reads as 16 GB.
QString memoryText(qint64 bytes)
{
    // Memory sizes read in binary units, as the system shows them.
    return QLocale::system().formattedDataSize(bytes, 0, QLocale::DataSizeTraditionalFormat);
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

} // namespace

MachineInfoPage::MachineInfoPage(QObject *parent)
    : QObject(parent)
    , m_timer(new ClockTimer(ClockTimer::Basis::boot, this))
{
    connect(m_timer, &ClockTimer::timeout, this, &MachineInfoPage::refresh);
    // Connected before any future is set, so no finish is missed. A result that comes while the
    // page is inactive is ignored, and the count is checked because a future can finish without a
    // result, after a cancel or an exception.
    connect(&m_gathering, &QFutureWatcher<MachineInfo>::finished, this, [this] {
        if (m_active && m_gathering.future().resultCount() > 0)
            applyGathered(m_gathering.result());
    });
    connect(&m_refreshing, &QFutureWatcher<MachineInfo::Live>::finished, this, [this] {
        if (m_active && m_refreshing.future().resultCount() > 0)
            applyLive(m_refreshing.result());
    });
    // Texts are picked by language when they are read, so a language change needs no new facts,
    // only a fresh read by the view.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (CoreSettings::language.is(key))
            emit contentChanged();
    });
}

// The worker lambdas hold copies of the root and the screens and no pointer to the page, which is
// what lets them outlive it.
MachineInfoPage::~MachineInfoPage()
{
    // The watchers go with the page; a worker still reading finishes alone.
    m_gathering.disconnect(this);
    m_refreshing.disconnect(this);
}

// An empty root means "/". Nothing is read again here: an open page meets the new root at its next
// read.
void MachineInfoPage::setFactsRootForTesting(const QString &root)
{
    QMutexLocker lock(&rootLock);
    factsRoot = root.isEmpty() ? QStringLiteral("/") : root;
}

void MachineInfoPage::setActive(bool active)
{
    if (m_active == active)
        return;
    // Set before gather(), because the finished handlers drop results while the flag is false.
    // Facts from an earlier visit stay in m_info until the new ones replace them.
    m_active = active;
    emit activeChanged();
    if (active)
        gather();
    else
        m_timer->stop();
}

void MachineInfoPage::setShowSerial(bool show)
{
    if (m_showSerial == show)
        return;
    m_showSerial = show;
    emit contentChanged();
}

void MachineInfoPage::gather()
{
    // Screens have to be read on the GUI thread, so they are listed here and passed to the worker
    // by value. The root is copied too, which keeps one run on one root even if it changes
    // meanwhile.
    const QList<MachineInfo::Screen> screens = listScreens();
    const QString root = currentRoot();
    // After a quick leave and return the watcher lets go of the earlier run, so only the newest
    // gather is applied.
    m_gathering.setFuture(
        QtConcurrent::run([root, screens] { return MachineInfo::gather(platform::MachineFacts(root), screens); }));
}

void MachineInfoPage::refresh()
{
    const QString root = currentRoot();
    m_refreshing.setFuture(
        QtConcurrent::run([root] { return MachineInfo::refreshLive(platform::MachineFacts(root)); }));
}

void MachineInfoPage::applyGathered(const MachineInfo &info)
{
    // Cycles are recorded only here, when a battery was found; applyLive() does not record them.
    if (info.battery)
        SystemMonitor::recordCycles(info.battery->cycles);
    m_info = info;
    m_loaded = true;
    // The two readings form a pair: rows() adds the time passed since m_sampledAt to
    // m_uptimeAtSample, so they must be renewed together.
    m_sampledAt = Clock::shared().now();
    m_uptimeAtSample = platform::MachineFacts(currentRoot()).uptimeSeconds();
    emit contentChanged();
    // Tested after the signal, since a listener may have made the page inactive and the timer must
    // then stay stopped.
    if (m_active)
        m_timer->start(liveRefreshMs);
}

void MachineInfoPage::applyLive(const MachineInfo::Live &live)
{
    // Replaces just the live fields; chip, memory, serial and the other fixed facts stay as
    // gathered.
    m_info.apply(live);
    m_sampledAt = Clock::shared().now();
    m_uptimeAtSample = platform::MachineFacts(currentRoot()).uptimeSeconds();
    emit contentChanged();
    if (m_active)
        m_timer->start(liveRefreshMs);
}

QString MachineInfoPage::refreshNote() const
{
    if (!m_sampledAt)
        return QString();
    // The time in the page's language, not in the system's locale.
    const QLocale locale = Lang::isEnglish() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                             : QLocale(QLocale::Chinese, QLocale::China);
    return Lang::pick("电池、磁盘、IP 每 15 秒刷新 · 更新于 ", "Battery, disk & IP refresh every 15s · Updated ")
           + locale.toString(m_sampledAt->toLocalTime().time(), QLocale::ShortFormat);
}

QVariantMap MachineInfoPage::hero() const
{
    const QString title = m_info.productName.isEmpty() ? QStringLiteral("Mac") : m_info.productName;
    // Facts the machine does not tell are left out rather than shown empty.
    QStringList parts{m_info.chip, m_info.memory > 0 ? memoryText(m_info.memory) : QString(), m_info.osVersion};
    // A null QString equals an empty one, so this drops every blank part; without a chip the line
    // reads like "16 GB · macOS Sonoma 14.5.0".
    parts.removeAll(QString());
    const QString detail = parts.join(QStringLiteral(" · "));
    return {{QStringLiteral("laptop"), m_info.battery.has_value()},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail}};
}

QVariantList MachineInfoPage::rows() const
{
    const MachineInfo &i = m_info;
    QVariantList rows;
    const auto add = [&rows](const QString &label, const QString &value, bool serial = false, bool hidden = false) {
        rows.append(QVariantMap{{QStringLiteral("label"), label},
                                {QStringLiteral("value"), value},
                                {QStringLiteral("serial"), serial},
                                {QStringLiteral("hidden"), hidden}});
    };
    // The first row names the system; here it is not macOS.
    add(i.isMacOS ? QStringLiteral("macOS") : Lang::pick("系统版本", "System"),
        i.osVersion + QStringLiteral(" (") + i.osBuild + QStringLiteral(")"));
    // With neither name known the value is empty rather than a lone separator.
    add(Lang::pick("型号", "Model"),
        i.productName.isEmpty() && i.modelID.isEmpty() ? QString() : i.productName + QStringLiteral(" · ") + i.modelID);
    // An empty serial bypasses the mask, which would otherwise draw eight bullets for a serial
    // that is not there.
    add(Lang::pick("序列号", "Serial Number"),
        m_showSerial || i.serial.isEmpty() ? i.serial : MachineInfo::maskedSerial(i.serial), true, !m_showSerial);
    // 8 performance and 4 efficiency cores read "12-core (8P + 4E)"; 16 and 0 read "16-core".
    const int total = i.performanceCores + i.efficiencyCores;
    // The split into performance and efficiency cores is told only for a
    // processor that has both kinds.
    add(QStringLiteral("CPU"),
        i.efficiencyCores > 0
            ? Lang::pick(QStringLiteral("%1 %2 核（%3 性能 + %4 能效）"), QStringLiteral("%1 %2-core (%3P + %4E)"))
                  .arg(i.chip)
                  .arg(total)
                  .arg(i.performanceCores)
                  .arg(i.efficiencyCores)
            : Lang::pick(QStringLiteral("%1 %2 核"), QStringLiteral("%1 %2-core")).arg(i.chip).arg(total));
    // The graphics are the chip's own only where the chip counts its
    // graphics cores; elsewhere the processor's name is not the GPU's.
    add(QStringLiteral("GPU"),
        i.gpuCores
            ? Lang::pick(QStringLiteral("%1（%2 核心）"), QStringLiteral("%1 (%2-core)")).arg(i.chip).arg(*i.gpuCores)
            : QString());
    add(Lang::pick("内存", "Memory"), memoryText(i.memory));
    add(Lang::pick("磁盘型号", "Disk Model"), i.diskModel);
    const QString unknown = Lang::pick("未知", "Unknown");
    // A failed volume read leaves both figures 0. Testing the total for both texts keeps the free
    // space from reading as that of a full disk.
    const QString totalText = i.diskTotal < 1 ? unknown : formatBytes(i.diskTotal);
    const QString freeText = i.diskTotal < 1 ? unknown : formatBytes(i.diskFree);
    add(Lang::pick("磁盘", "Disk"), Lang::pick(QStringLiteral("%1，可用 %2（%3）"), QStringLiteral("%1, %2 free (%3)"))
                                        .arg(totalText, freeText, i.fileSystem));
    add(Lang::pick("显示器", "Display"),
        i.display + (i.refreshRate >= 1 ? QStringLiteral(" · %1 Hz").arg(i.refreshRate) : QString()));
    const QString boot = i.bootTime ? formatDayAndTime(*i.bootTime) : QStringLiteral("—");
    // The uptime moves on from the last reading by the shared clock.
    const qint64 sinceSample = m_sampledAt ? m_sampledAt->secsTo(Clock::shared().now()) : 0;
    // A clock set back would give a negative gap, which counts as 0. With 3,590 s at the sample
    // and 12 s since, 3,602 s reads "1 h 0 min".
    const QString uptime = MachineInfo::uptimeText(m_uptimeAtSample + std::max<qint64>(0, sinceSample));
    add(Lang::pick("开机时间", "Booted"),
        boot + Lang::pick(QStringLiteral("（已运行 %1）"), QStringLiteral(" (up %1)")).arg(uptime));
    add(Lang::pick("系统完整性保护", "System Integrity Protection"), !i.sipEnabled ? QStringLiteral("—")
                                                                     : *i.sipEnabled
                                                                         ? Lang::pick("已启用", "Enabled")
                                                                         : Lang::pick("已停用", "Disabled"));
    add(Lang::pick("局域网 IP", "Local IP"),
        i.localIP.value_or(Lang::pick("未连接或暂不可用", "Offline or unavailable")));
    return rows;
}

QVariantMap MachineInfoPage::battery() const
{
    if (!m_info.battery)
        return {};
    const MachineInfo::Battery &b = *m_info.battery;
    // 80 itself is still green. An unknown capacity turns orange here, but its verdict uses
    // "secondary" instead.
    const QString tone =
        !b.maxCapacityPercent || *b.maxCapacityPercent < 80 ? QStringLiteral("orange") : QStringLiteral("green");
    // The order decides when flags overlap: full on external power wins over charging, while a
    // full battery that is neither powered nor charging falls through to the last branch.
    QString state;
    if (b.fullyCharged && b.externalConnected)
        state = Lang::pick("已充满", "Fully Charged");
    else if (b.charging)
        state = Lang::pick("正在充电", "Charging");
    else if (b.externalConnected)
        state = Lang::pick("已接电源（未充电）", "On Power (Not Charging)");
    else
        state = Lang::pick("正在使用电池", "On Battery");
    const QString unknown = Lang::pick("未知", "Unknown");
    // Where a charge or temperature is missing, its unit is blanked along with it, so no "%" or
    // "°C" follows the dash. A capacity of 87 gives 0.87 as the number and "87%" as the text; the
    // power text carries its sign, as in "+12.3 W".
    return {
        {QStringLiteral("capacity"), b.maxCapacityPercent ? *b.maxCapacityPercent / 100.0 : 0.0},
        {QStringLiteral("capacityText"),
         b.maxCapacityPercent ? QString::number(*b.maxCapacityPercent) + QLatin1Char('%') : QStringLiteral("—")},
        {QStringLiteral("tone"), tone},
        {QStringLiteral("verdict"), MachineInfo::capacityVerdict(b)},
        {QStringLiteral("verdictTone"), b.maxCapacityPercent ? tone : QStringLiteral("secondary")},
        {QStringLiteral("charging"), b.charging},
        {QStringLiteral("state"), orDash(state)},
        {QStringLiteral("cycles"), QString::number(b.cycles)},
        {QStringLiteral("cyclesUnit"), Lang::pick("次", "")},
        {QStringLiteral("charge"), b.currentChargeKnown ? QString::number(b.currentCharge) : QStringLiteral("—")},
        {QStringLiteral("chargeUnit"), b.currentChargeKnown ? QStringLiteral("%") : QString()},
        {QStringLiteral("temperature"),
         b.temperature ? QString::asprintf("%.1f", *b.temperature) : QStringLiteral("—")},
        {QStringLiteral("temperatureUnit"), b.temperature ? QStringLiteral("°C") : QString()},
        {QStringLiteral("design"), b.designCapacity < 1 ? unknown : QStringLiteral("%1 mAh").arg(b.designCapacity)},
        {QStringLiteral("full"), b.fullCapacity < 1 ? unknown : QStringLiteral("%1 mAh").arg(b.fullCapacity)},
        {QStringLiteral("voltage"), b.voltage ? QString::asprintf("%.2f V", *b.voltage) : QStringLiteral("—")},
        {QStringLiteral("power"), b.watts ? QString::asprintf("%+.1f W", *b.watts) : QStringLiteral("—")},
        {QStringLiteral("adapter"), b.adapterWatts        ? QStringLiteral("%1W").arg(*b.adapterWatts)
                                    : b.externalConnected ? Lang::pick("已连接", "Connected")
                                                          : Lang::pick("未连接", "None")},
        {QStringLiteral("firstUse"), b.firstUse ? formatDay(*b.firstUse) : QStringLiteral("—")},
    };
}

#include "moc_MachineInfoPage.cpp"
