/*
 * Maps a symptom and one set of readings to a list of findings. Each helper tests its own causes
 * against the header's thresholds and gives an empty result when they don't apply; findings()
 * picks the helpers that belong to the symptom, and its call order is the order of the list. A
 * missing capacity or login count yields nothing, whereas a missing battery or space record is a
 * finding of its own. The readings are only read, and the one thing kept between calls is the
 * constant symptom list.
 */
#include "care/Troubleshooter.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"

namespace Troubleshooter {

namespace {

using HelperFinding::Action;

// Looks at the first process alone, which is enough because the list comes busiest first. A share
// of 30 counts and 29.9 does not. The figure shown is cut, not rounded, so 47.8 reads as 47%.
std::optional<Finding> busyFinding(const Readings &r)
{
    if (r.busy.isEmpty() || r.busy.first().cpu < busyCpu)
        return std::nullopt;
    const DiagnosisSources::BusyProcess &top = r.busy.first();
    const int cpu = int(top.cpu);
    return Finding{
        QStringLiteral("busy"),
        QStringLiteral("gauge.with.dots.needle.67percent"),
        Lang::pick(QStringLiteral("%1 正在大量占用 CPU"), QStringLiteral("%1 is using a lot of CPU")).arg(top.name),
        Lang::pick(QStringLiteral("约 %1%，不用的话可以退出"),
                   QStringLiteral("About %1% — quit it if you don't need it"))
            .arg(cpu),
        true,
        Action{Action::Kind::release, {}},
        Lang::pick("看看谁在忙", "See What's Busy")};
}

std::optional<Finding> hotFinding(const Readings &r)
{
    if (!r.hot)
        return std::nullopt;
    return Finding{QStringLiteral("hot"),
                   QStringLiteral("thermometer.medium"),
                   Lang::pick("系统报告过热", "The Mac is running hot"),
                   Lang::pick("系统已经报告过热，会主动降速，这时候卡是正常保护。",
                              "macOS reports it's running hot and is throttling to protect itself."),
                   true,
                   Action::page(QStringLiteral("monitor")),
                   Lang::pick("去看看", "Review")};
}

// Both signs are needed: a share above 0.85 and swap of at least heavySwap. A share of 0.9 with
// exactly 2 GiB swapped (2147483648 bytes) gives nothing; one byte more does, since the limit is
// 2147483649.
std::optional<Finding> memoryFinding(const Readings &r)
{
    if (r.memoryUsed <= tightMemory || r.swapUsed < heavySwap)
        return std::nullopt;
    return Finding{QStringLiteral("memory"),
                   QStringLiteral("memorychip"),
                   Lang::pick("内存比较紧张", "Memory is tight"),
                   Lang::pick(QStringLiteral("已经在用硬盘顶替内存（%1），关掉一些不用的网页和 App 会顺很多。"),
                              QStringLiteral("%1 of disk is in use as memory. Closing some tabs and apps will help."))
                       .arg(formatBytes(r.swapUsed)),
                   true,
                   Action{Action::Kind::release, {}},
                   Lang::pick("看看谁在忙", "See What's Busy")};
}

// The order of the tests matters: the battery, then its capacity, must be present before the value
// is read. 79 gives a finding, 80 does not.
std::optional<Finding> capacityFinding(const Readings &r)
{
    if (!r.battery || !r.battery->maxCapacityPercent || *r.battery->maxCapacityPercent >= lowCapacity)
        return std::nullopt;
    return Finding{QStringLiteral("capacity"),
                   QStringLiteral("battery.25percent"),
                   Lang::pick(QStringLiteral("电池容量只剩 %1%"), QStringLiteral("Battery capacity is down to %1%"))
                       .arg(*r.battery->maxCapacityPercent),
                   Lang::pick("容量已经偏低，掉电快是正常的，可以考虑去检测。",
                              "Capacity is getting low, so faster drain is expected — consider a checkup."),
                   true,
                   Action::page(QStringLiteral("batteryCare")),
                   Lang::pick("去看看", "Review")};
}

// Without a battery "everything looks normal" would answer a question the
// machine cannot have: it says so instead.
std::optional<Finding> noBatteryFinding(const Readings &r)
{
    if (r.battery)
        return std::nullopt;
    return Finding{QStringLiteral("noBattery"),
                   QStringLiteral("battery.0percent"),
                   Lang::pick("这台 Mac 没有电池", "This Mac has no battery"),
                   Lang::pick("它一直接着电源，没有电量会掉", "It runs on mains power, so there is no charge to drain"),
                   false,
                   std::nullopt,
                   QString()};
}

// An empty optional means there is no count to judge, which differs from a count of 0, though
// neither gives a finding. 16 items do, 15 don't.
std::optional<Finding> loginFinding(const Readings &r)
{
    if (!r.loginItems || *r.loginItems < manyLoginItems)
        return std::nullopt;
    return Finding{QStringLiteral("login"),
                   QStringLiteral("power"),
                   Lang::pick(QStringLiteral("开机自动运行的有 %1 个"), QStringLiteral("%1 items start at login"))
                       .arg(*r.loginItems),
                   Lang::pick("用不上的关掉，开机更快", "Turn off unused ones for faster startup"),
                   false,
                   Action::page(QStringLiteral("loginItems")),
                   Lang::pick("去看看", "Review")};
}

// Gives one hint when there is no record, otherwise none, one or both of two findings that are
// tested separately. With 3 GiB less free space, a folder grown by 1 GiB and 2 GiB unexplained,
// both appear, the folder first. A drop of exactly 512 MiB gives an empty list.
QList<Finding> spaceFindings(const Readings &r)
{
    if (!r.space) {
        return {Finding{
            QStringLiteral("ledger"), QStringLiteral("clock"),
            Lang::pick("还没有空间记录可以对比", "No space records to compare yet"),
            Lang::pick("打开「空间增长」，每天记一笔，下次就知道空间去哪了",
                       "Open Space Growth; it notes your space daily, so next time it can tell where space went"),
            false, Action::page(QStringLiteral("spaceGrowth")), Lang::pick("去看看", "Review")}};
    }
    QList<Finding> list;
    const DiagnosisSources::SpaceGrowth &space = *r.space;
    if (space.freeDrop > droppedFree && space.topGrowth >= grewFolder && !space.topFolder.isEmpty()) {
        // The title passes both values in one arg() call, so a folder name that contains "%2" is
        // not filled in again. The detail chains its calls: each one fills the lowest marker left,
        // so the days go to %1 and the size to %2, although the English text has %2 first.
        list.append({QStringLiteral("grew"), QStringLiteral("chart.pie.fill"),
                     Lang::pick(QStringLiteral("%1 变大了 %2"), QStringLiteral("%1 grew by %2"))
                         .arg(space.topFolder, formatBytes(space.topGrowth)),
                     Lang::pick(QStringLiteral("最近 %1 天可用空间少了 %2"),
                                space.days == 1 ? QStringLiteral("Free space dropped by %2 over %1 day")
                                                : QStringLiteral("Free space dropped by %2 over %1 days"))
                         .arg(space.days)
                         .arg(formatBytes(space.freeDrop)),
                     true, Action::page(QStringLiteral("spaceGrowth")), Lang::pick("去看看", "Review")});
    }
    // Needs the same drop in free space as the finding above but not that finding itself, so it
    // can stand alone when no folder grew enough. It does not set the warning flag.
    if (space.freeDrop > droppedFree && space.unexplained >= unexplainedShown) {
        list.append({QStringLiteral("unexplained"), QStringLiteral("internaldrive"),
                     Lang::pick(QStringLiteral("%1 不在常见文件夹里"), QStringLiteral("%1 isn't in the usual folders"))
                         .arg(formatBytes(space.unexplained)),
                     Lang::pick("多半是系统数据、快照或缓存", "Likely system data, snapshots or caches"), false,
                     Action::page(QStringLiteral("systemData")), Lang::pick("去看看", "Review")});
    }
    return list;
}

void add(QList<Finding> &list, const std::optional<Finding> &finding)
{
    if (finding)
        list.append(*finding);
}

} // namespace

const QList<Symptom> &symptoms()
{
    static const QList<Symptom> all{Symptom::slow, Symptom::hot, Symptom::battery, Symptom::startup, Symptom::space};
    return all;
}

// The enum value is the index, so the names must stay in the order of Symptom, and a new symptom
// needs an entry here and in symbol(); otherwise the read runs past the array.
QString rawValue(Symptom symptom)
{
    static const char *const names[] = {"slow", "hot", "battery", "startup", "space"};
    return QString::fromLatin1(names[int(symptom)]);
}

// Searches through rawValue() instead of keeping a second table, so the two directions can't drift
// apart. The match is exact and case-sensitive; an unknown name gives an empty optional.
std::optional<Symptom> fromRawValue(const QString &raw)
{
    for (const Symptom symptom : symptoms()) {
        if (rawValue(symptom) == raw)
            return symptom;
    }
    return std::nullopt;
}

QString title(Symptom symptom)
{
    switch (symptom) {
    case Symptom::slow:
        return Lang::pick("电脑变卡", "Running slow");
    case Symptom::hot:
        return Lang::pick("发烫、风扇响", "Hot or loud fan");
    case Symptom::battery:
        return Lang::pick("掉电快", "Battery drains fast");
    case Symptom::startup:
        return Lang::pick("开机慢", "Slow startup");
    case Symptom::space:
        return Lang::pick("空间少了", "Space vanishing");
    }
    // Reached only by a value outside the enum, as each symptom returns from the switch.
    return {};
}

QString symbol(Symptom symptom)
{
    static const char *const symbols[] = {"speedometer", "flame", "battery.25percent", "power", "internaldrive"};
    return QString::fromLatin1(symbols[int(symptom)]);
}

QList<Finding> findings(Symptom symptom, const Readings &readings)
{
    QList<Finding> list;
    switch (symptom) {
    case Symptom::slow:
        add(list, busyFinding(readings));
        add(list, memoryFinding(readings));
        add(list, hotFinding(readings));
        break;
    case Symptom::hot:
        add(list, hotFinding(readings));
        add(list, busyFinding(readings));
        break;
    case Symptom::battery:
        // At most one of the first two is added: the first needs the battery to be absent, the
        // second needs it present. A busy process is still reported on a machine without a
        // battery.
        add(list, noBatteryFinding(readings));
        add(list, capacityFinding(readings));
        add(list, busyFinding(readings));
        break;
    case Symptom::startup:
        add(list, loginFinding(readings));
        break;
    case Symptom::space:
        list = spaceFindings(readings);
        break;
    }
    return list;
}

} // namespace Troubleshooter
