/*
 * Collects a machine's hardware and system facts into one record and turns some of them into
 * display text. gather() fills the record in one pass and takes the changeable part through
 * refreshLive() and apply(), so a first load and a later refresh treat battery, disk and address
 * alike. The other functions are static helpers that keep no state between calls: they word the
 * system version, pick one screen and format uptime, serial and battery verdict.
 */
#include "monitor/MachineInfo.h"

#include "foundation/BatteryVerdict.h"
#include "foundation/Lang.h"
#include "platform/sensors/MemoryStats.h"
#include "platform/volumes/Volumes.h"

#include <QRegularExpression>
#include <algorithm>

MachineInfo MachineInfo::gather(const platform::MachineFacts &facts, const QList<Screen> &screens)
{
    MachineInfo info;
    info.modelID = facts.modelID();
    info.chip = facts.chip();
    const platform::CoreCounts cores = facts.cores();
    info.performanceCores = cores.performance;
    info.efficiencyCores = cores.efficiency;
    info.memory = platform::MemoryStats::shared().physicalMemory();
    const platform::SystemRelease release = facts.systemRelease();
    info.osVersion = osVersionText(release);
    info.osBuild = release.build;
    info.isMacOS = release.isMacOS;
    const QString product = facts.productName();
    info.productName = product.isEmpty() ? info.modelID : product;
    info.serial = facts.serial();
    info.bootTime = facts.bootTime();
    chooseScreen(screens, info.display, info.refreshRate);
    info.apply(refreshLive(facts));
    info.diskModel = facts.diskModel();
    return info;
}

MachineInfo::Live MachineInfo::refreshLive(const platform::MachineFacts &facts)
{
    Live live;
    live.battery = facts.battery();
    // The capacity is asked for "/" whatever root the facts read from. If that fails, the disk
    // fields stay 0 and empty, and apply() writes those over the earlier figures.
    const platform::VolumeCapacity capacity = platform::Volumes::shared().capacity(QStringLiteral("/"));
    if (capacity.ok) {
        live.diskTotal = capacity.total.value_or(0);
        live.diskFree = capacity.freeForUse();
        live.fileSystem = facts.fileSystem();
    }
    live.localIP = facts.localIPv4();
    return live;
}

void MachineInfo::apply(const Live &live)
{
    battery = live.battery;
    diskTotal = live.diskTotal;
    diskFree = live.diskFree;
    fileSystem = live.fileSystem;
    localIP = live.localIP;
}

std::optional<QString> MachineInfo::marketingName(int major, const std::optional<QString> &licenseText)
{
    switch (major) {
    case 26:
        return QStringLiteral("Tahoe");
    case 15:
        return QStringLiteral("Sequoia");
    case 14:
        return QStringLiteral("Sonoma");
    case 13:
        return QStringLiteral("Ventura");
    case 12:
        return QStringLiteral("Monterey");
    default:
        break;
    }
    // No licence text of the Mac's setup assistant exists here.
    const QString text = licenseText.value_or(QString());
    static const QRegularExpression pattern(QStringLiteral("FOR macOS ([A-Z][A-Za-z]{2,19})"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // "FOR macOS " is 10 characters long, so "FOR macOS Sonoma" leaves "Sonoma".
    const QString name = match.captured(0).mid(10);
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

QString MachineInfo::osVersionText(const platform::SystemRelease &release)
{
    if (release.isMacOS) {
        QString text = QStringLiteral("macOS");
        // Only the part before the first dot picks the name: "14.5.0" gives 14, hence Sonoma. A
        // part that is no number converts to 0, matches no name and leaves "macOS" plus the
        // version.
        if (const std::optional<QString> name = marketingName(release.version.section(QLatin1Char('.'), 0, 0).toInt()))
            text += QLatin1Char(' ') + *name;
        return text + QLatin1Char(' ') + release.version;
    }
    return release.name.isEmpty() ? release.version : release.name + QLatin1Char(' ') + release.version;
}

void MachineInfo::chooseScreen(const QList<Screen> &screens, QString &display, int &refreshRate)
{
    display.clear();
    refreshRate = 0;
    if (screens.isEmpty())
        return;
    const Screen *chosen = nullptr;
    for (const Screen &screen : screens) {
        if (screen.name.startsWith(QLatin1String("eDP")) || screen.name.startsWith(QLatin1String("LVDS"))
            || screen.name.startsWith(QLatin1String("DSI"))) {
            chosen = &screen;
            break;
        }
    }
    if (!chosen) {
        // The first screen stands in until a primary one is found, so the pointer is never null
        // below.
        chosen = &screens.first();
        for (const Screen &screen : screens) {
            if (screen.primary) {
                chosen = &screen;
                break;
            }
        }
    }
    // The numbers fill the literal before the name is joined on, so a percent sign in the name is
    // not taken for a placeholder.
    display = chosen->name + QStringLiteral(" · %1 × %2").arg(chosen->width).arg(chosen->height);
    refreshRate = chosen->refreshRate;
}

QString MachineInfo::uptimeText(qint64 seconds)
{
    // A negative input counts as 0. 90,000 s is one day with 3,600 s left, hence "1 d 1 h"; 3,599
    // s is under a day and gives "0 h 59 min".
    const qint64 s = std::max<qint64>(0, seconds);
    const qint64 hours = (s % 86'400) / 3600;
    if (s < 86'400) {
        const qint64 minutes = (s % 3600) / 60;
        return Lang::pick(QStringLiteral("%1 小时 %2 分钟"), QStringLiteral("%1 h %2 min")).arg(hours).arg(minutes);
    }
    return Lang::pick(QStringLiteral("%1 天 %2 小时"), QStringLiteral("%1 d %2 h")).arg(s / 86'400).arg(hours);
}

QString MachineInfo::maskedSerial(const QString &serial)
{
    // An empty serial also yields eight bullets, so a caller that wants to show a missing serial
    // as missing must test for it first.
    return QString(std::max<qsizetype>(8, serial.size()), QChar(0x2022));
}

QString MachineInfo::capacityVerdict(const Battery &battery)
{
    return BatteryVerdict::capacityVerdict(battery);
}
