#include "platform/sensors/MachineInfo.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {

std::atomic<const MachineInfo *> installed{nullptr};

QString readLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readLine(64)).trimmed();
}

std::optional<qint64> readNumber(const QString &path)
{
    bool ok = false;
    const qint64 value = readLine(path).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

std::optional<BatteryInfo> MachineInfo::readBatteryAt(const QString &supplies)
{
    const QStringList names = QDir(supplies).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString folder = supplies + QLatin1Char('/') + name + QLatin1Char('/');
        if (readLine(folder + QStringLiteral("type")) != QLatin1String("Battery"))
            continue;
        BatteryInfo info;
        for (const char *kind : {"charge", "energy"}) {
            const QString prefix = folder + QLatin1String(kind);
            const std::optional<qint64> full = readNumber(prefix + QStringLiteral("_full"));
            const std::optional<qint64> design = readNumber(prefix + QStringLiteral("_full_design"));
            if (full && design && *design > 0) {
                info.maxCapacityPercent = int(std::lround(100.0 * double(*full) / double(*design)));
                break;
            }
        }
        info.cycles = int(std::max<qint64>(0, readNumber(folder + QStringLiteral("cycle_count")).value_or(0)));
        return info;
    }
    return std::nullopt;
}

std::optional<BatteryInfo> MachineInfo::readBattery() const
{
    return readBatteryAt(QStringLiteral("/sys/class/power_supply"));
}

const MachineInfo &MachineInfo::shared()
{
    static const MachineInfo host;
    const MachineInfo *override = installed.load();
    return override ? *override : host;
}

void MachineInfo::install(const MachineInfo *info)
{
    installed.store(info);
}

} // namespace platform
