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
        std::optional<qint64> lowest;
        const QStringList trips = QDir(base).entryList({QStringLiteral("trip_point_*_type")}, QDir::Files);
        for (const QString &trip : trips) {
            const QString type = readLine(base + trip);
            if (type != QLatin1String("passive") && type != QLatin1String("hot") && type != QLatin1String("critical"))
                continue;
            QString tempName = trip;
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

} // namespace platform
