/*
 * Works out the machine's power state. HostPowerSource combines three readers: UPower for the
 * battery with the kernel's supply folders as fallback, PowerProfiles for the low-power mode and
 * ThermalZones for heat. PowerSource::system hands out one shared host unless a test source is
 * set.
 */
#include "platform/power/PowerSource.h"

#include "platform/power/PowerProfiles.h"
#include "platform/power/ThermalZones.h"
#include "platform/power/UPowerBattery.h"

#include <QDir>
#include <QFile>
#include <atomic>

namespace platform {

namespace {

QString readLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine(64)).trimmed();
}

// Atomic because read blocks and is meant for other threads than the one that sets the source. The
// pointer is not owned.
std::atomic<const PowerSource *> g_testSource{nullptr};

} // namespace

const PowerSource &PowerSource::system()
{
    if (const PowerSource *fake = g_testSource.load())
        return *fake;
    static const HostPowerSource host;
    return host;
}

void PowerSource::setForTesting(const PowerSource *source)
{
    g_testSource.store(source);
}

SysfsPowerSource::SysfsPowerSource(QString root)
    : m_root(std::move(root))
{
}

PowerState SysfsPowerSource::read() const
{
    PowerState state;
    const QDir dir(m_root);
    if (!dir.exists())
        return state;
    bool battery = false;
    bool external = false;
    const QStringList supplies = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : supplies) {
        const QString base = dir.filePath(name) + QLatin1Char('/');
        const QString type = readLine(base + QStringLiteral("type"));
        if (type == QLatin1String("Battery")) {
            // A missing "present" file reads as empty text, which differs from "0", so that
            // battery counts as present.
            if (readLine(base + QStringLiteral("present")) != QLatin1String("0"))
                battery = true;
        } else if (type == QLatin1String("Mains") || type.startsWith(QLatin1String("USB"))) {
            if (readLine(base + QStringLiteral("online")) == QLatin1String("1"))
                external = true;
        }
    }
    if (supplies.isEmpty())
        return state; // nothing listed: the host cannot tell
    // A battery with a charger online gives false, and so does a machine that lists supplies but
    // no battery.
    state.onBattery = battery && !external;
    return state;
}

HostPowerSource::HostPowerSource()
    : HostPowerSource(Places{})
{
}

HostPowerSource::HostPowerSource(Places places)
    : m_places(std::move(places))
{
}

PowerState HostPowerSource::read() const
{
    PowerState state;
    // UPower's own OnBattery wins; without it the battery's onAC is negated. The kernel's supplies
    // are read only when UPower gives no reading at all.
    if (const std::optional<UPowerBattery::Reading> reading = UPowerBattery(m_places.busAddress).read())
        state.onBattery = reading->onBattery.value_or(!reading->battery.onAC);
    else
        state.onBattery = SysfsPowerSource(m_places.supplies).read().onBattery;
    state.lowPowerMode = PowerProfiles(m_places.busAddress).powerSaver();
    state.thermal = ThermalZones(m_places.thermal).thermal();
    return state;
}

} // namespace platform
