/*
 * Turns raw machine readings into a small condition value and puts that condition into words.
 * measure() sets the disk level and three flags; kinds() and conditionLines() then read only those
 * fields, so they agree on what is wrong. kinds() leaves out a roomy disk, while conditionLines()
 * has a line for it. The texts are picked by language at the moment of the call.
 */
#include "mascot/PemmoVitals.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"

QList<PemmoVitals::Kind> PemmoVitals::kinds() const
{
    QList<Kind> list;
    // The disk adds at most one kind, since tight and crowded are values of the same field.
    if (disk == Disk::tight)
        list << Kind::tight;
    else if (disk == Disk::crowded)
        list << Kind::crowded;
    if (hot)
        list << Kind::hot;
    if (memoryFull)
        list << Kind::memory;
    if (tired)
        list << Kind::tired;
    return list;
}

QString PemmoVitals::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::tight:
        return QStringLiteral("tight");
    case Kind::crowded:
        return QStringLiteral("crowded");
    case Kind::hot:
        return QStringLiteral("hot");
    case Kind::memory:
        return QStringLiteral("memory");
    case Kind::tired:
        return QStringLiteral("tired");
    }
    return {};
}

QString PemmoVitals::line(Kind kind, qint64 freeBytes)
{
    // Free space below zero is shown as zero bytes, here and in conditionLines().
    const QString size = formatBytes(std::max<qint64>(freeBytes, 0));
    switch (kind) {
    case Kind::tight:
        return Lang::pick(QStringLiteral("有点挤…只剩 ") + size + QStringLiteral(" 了"),
                          QStringLiteral("A bit cramped… only ") + size + QStringLiteral(" left"));
    case Kind::crowded:
        return Lang::pick(QStringLiteral("好挤！只剩 ") + size + QStringLiteral("，喂我点垃圾吧"),
                          QStringLiteral("So squished! Only ") + size + QStringLiteral(" left. Feed me some junk?"));
    case Kind::hot:
        return Lang::pick("好热…Mac 在出汗，我也是", "So hot… the Mac is sweating, me too");
    case Kind::memory:
        return Lang::pick("脑子有点满，开着的东西有点多", "My head's full — lots of things open");
    case Kind::tired:
        return Lang::pick("电不多了，我省着点力气", "Battery's low, saving my energy");
    }
    return {};
}

PemmoVitals::Disk PemmoVitals::diskFor(qint64 free)
{
    // Both limits are exclusive: 4,999,999,999 bytes is crowded, 5,000,000,000 is tight and
    // 15,000,000,000 is already roomy. The crowded test must come first, because such a figure is
    // below both limits.
    return free < crowdedBelow ? Disk::crowded : free < tightBelow ? Disk::tight : Disk::roomy;
}

PemmoVitals PemmoVitals::measure(const Readings &readings)
{
    PemmoVitals vitals;
    if (readings.preview) {
        const QString &preview = *readings.preview;
        // The made-up sizes go through diskFor() like real ones: 3 GB comes out crowded, 10 GB
        // tight, and any other preview, "hot" and "tired" included, gets 200 GB and is roomy.
        // "crowded" also turns on the heat, and no preview sets memoryFull.
        vitals.free = preview == QLatin1String("crowded") ? 3'000'000'000
                      : preview == QLatin1String("tight") ? 10'000'000'000
                                                          : 200'000'000'000;
        vitals.disk = diskFor(vitals.free);
        vitals.hot = preview == QLatin1String("crowded") || preview == QLatin1String("hot");
        vitals.tired = preview == QLatin1String("tired");
        return vitals;
    }
    if (readings.diskTotal > 0) {
        vitals.free = readings.diskFree;
        vitals.disk = diskFor(vitals.free);
    } else {
        // Without the volume's figures the monitor's free space is shown,
        // and the mascot does not claim to be squeezed.
        vitals.free = readings.monitorFree;
        vitals.disk = Disk::roomy;
    }
    vitals.hot = readings.runsHot;
    // The total is checked first so that an unknown one (0) is never divided by. With 16 GB, 15
    // used gives 0.9375 and counts as full; 14 used gives 0.875 and does not.
    vitals.memoryFull = readings.memoryTotal >= 1 && double(readings.memoryUsed) / double(readings.memoryTotal) >= 0.92;
    // Low power mode is enough by itself, even when plugged in. Otherwise a battery must be
    // present, below 16 percent and off power: 15.9 counts, 16 does not.
    vitals.tired = readings.lowPower || (readings.battery && *readings.battery < 16 && !readings.onPower);
    return vitals;
}

QStringList PemmoVitals::conditionLines() const
{
    const QString size = formatBytes(std::max<qint64>(free, 0));
    QStringList lines;
    switch (disk) {
    case Disk::roomy:
        lines << Lang::pick(QStringLiteral("空间宽敞（剩 %1）"), QStringLiteral("Plenty of room (%1 free)")).arg(size);
        break;
    case Disk::tight:
        lines << Lang::pick(QStringLiteral("有点挤（剩 %1）"), QStringLiteral("A bit cramped (%1 free)")).arg(size);
        break;
    case Disk::crowded:
        lines << Lang::pick(QStringLiteral("被挤扁了（只剩 %1）"), QStringLiteral("Squished (only %1 free)")).arg(size);
        break;
    }
    if (hot)
        lines << Lang::pick("Mac 发热，在冒汗", "The Mac is hot");
    if (memoryFull)
        lines << Lang::pick("内存快满了", "Memory is nearly full");
    if (tired)
        lines << Lang::pick("电量低，没什么精神", "Low battery, low energy");
    return lines;
}
