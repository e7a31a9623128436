/*
 * Compares the temperature of each kernel thermal zone with the zone's own trip points. runsHot
 * answers yes or no and stops at the first hot zone, while thermal grades the zones and returns
 * the worst grade. Both read the files afresh on each call and keep no state between calls.
 */
#include "platform/power/ThermalZones.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace platform {

namespace {

QString readLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine(64)).trimmed();
}

// Keeps a missing or unreadable number apart from a real 0, so callers can skip the entry.
std::optional<qint64> readNumber(const QString &path)
{
    bool ok = false;
    const qint64 value = readLine(path).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

ThermalZones::ThermalZones(QString root)
    : m_root(std::move(root))
{
}

bool ThermalZones::runsHot() const
{
    const QDir dir(m_root);
    const QStringList zones =
        dir.entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &zone : zones) {
        const QString base = dir.filePath(zone) + QLatin1Char('/');
        const std::optional<qint64> temperature = readNumber(base + QStringLiteral("temp"));
        if (!temperature)
            continue;
        // Passive, hot and critical trips compete for one threshold here: with 75000 and 100000
        // the zone is hot from 75000 on.
        std::optional<qint64> lowest;
        const QStringList trips = QDir(base).entryList({QStringLiteral("trip_point_*_type")}, QDir::Files);
        for (const QString &trip : trips) {
            const QString type = readLine(base + trip);
            if (type != QLatin1String("passive") && type != QLatin1String("hot") && type != QLatin1String("critical"))
                continue;
            QString tempName = trip;
            // The type and temperature of a trip share its number: trip_point_0_type pairs with
            // trip_point_0_temp.
            tempName.replace(QLatin1String("_type"), QLatin1String("_temp"));
            const std::optional<qint64> at = readNumber(base + tempName);
            // A trip at 0 or below is a disabled one.
            if (at && *at > 0 && (!lowest || *at < *lowest))
                lowest = at;
        }
        if (lowest && *temperature >= *lowest)
            return true;
    }
    return false;
}

// Unlike runsHot it has to visit the zones to the end, as a later one may be worse. The result
// stays empty until a zone has both a temperature and a usable trip.
std::optional<PowerState::Thermal> ThermalZones::thermal() const
{
    using Thermal = PowerState::Thermal;
    const QDir dir(m_root);
    const QStringList zones =
        dir.entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    std::optional<Thermal> result;
    for (const QString &zone : zones) {
        const QString base = dir.filePath(zone) + QLatin1Char('/');
        const std::optional<qint64> temperature = readNumber(base + QStringLiteral("temp"));
        if (!temperature)
            continue;
        std::optional<qint64> throttle;
        std::optional<qint64> critical;
        const QStringList trips = QDir(base).entryList({QStringLiteral("trip_point_*_type")}, QDir::Files);
        for (const QString &trip : trips) {
            const QString type = readLine(base + trip);
            const bool isCritical = type == QLatin1String("critical");
            if (!isCritical && type != QLatin1String("passive") && type != QLatin1String("hot"))
                continue;
            QString tempName = trip;
            tempName.replace(QLatin1String("_type"), QLatin1String("_temp"));
            const std::optional<qint64> at = readNumber(base + tempName);
            if (!at || *at <= 0) // a trip at 0 or below is a disabled one
                continue;
            // Passive and hot trips share the throttle slot, and each slot keeps its lowest value.
            std::optional<qint64> &slot = isCritical ? critical : throttle;
            if (!slot || *at < *slot)
                slot = at;
        }
        if (!throttle && !critical)
            continue;
        Thermal zoneState = Thermal::nominal;
        // Critical is tested first because such a zone usually passes its throttle trip as well.
        // With trips at 75000 and 100000, 80000 is serious and 100000 critical.
        if (critical && *temperature >= *critical)
            zoneState = Thermal::critical;
        else if (throttle && *temperature >= *throttle)
            zoneState = Thermal::serious;
        // Relies on the enumerators being declared from mildest to worst; reordering them would
        // break the comparison.
        if (!result || int(zoneState) > int(*result))
            result = zoneState;
    }
    return result;
}

} // namespace platform
