/*
 * Combines figures handed in on the GUI thread with slower readings taken on another thread into
 * one PemmoVitals. readMachine() touches no figures, only the two source strings behind the mutex;
 * its result then goes to measure(), which adds the figures and the preview setting. The figures
 * have no lock, so setFigures() and measure() must stay on one thread.
 */
#include "mascot/PemmoMachine.h"

#include "foundation/Defaults.h"
#include "platform/power/PowerProfiles.h"
#include "platform/power/ThermalZones.h"
#include "platform/sensors/MemoryStats.h"
#include "platform/volumes/Volumes.h"

namespace {

const QString kPreviewKey = QStringLiteral("pemmoVitalsPreview");
constexpr qint64 kGigabyte = 1'000'000'000;

} // namespace

PemmoMachine &PemmoMachine::shared()
{
    // Held by pointer and never deleted, so no destructor runs during static teardown at exit.
    static PemmoMachine *machine = new PemmoMachine;
    return *machine;
}

PemmoMachine::PemmoMachine(QObject *parent)
    : QObject(parent)
{
}

void PemmoMachine::setFigures(const Figures &figures)
{
    // The new figures are stored before the signal, so a slot that calls figures() sees them. They
    // are kept even when nothing is announced, as from 12.9 to 12.1 GB.
    const Figures before = std::exchange(m_figures, figures);
    if (before.diskFree / kGigabyte != figures.diskFree / kGigabyte || before.battery != figures.battery
        || before.onAC != figures.onAC)
        emit figuresChanged();
}

PemmoVitals::Readings PemmoMachine::readMachine() const
{
    QString thermalRoot;
    QString powerBus;
    {
        // The strings are copied so that the slow reads below run without holding up setSources().
        QMutexLocker lock(&m_sourcesLock);
        thermalRoot = m_thermalRoot;
        powerBus = m_powerBus;
    }
    PemmoVitals::Readings readings;
    const platform::VolumeCapacity capacity = platform::Volumes::shared().capacity(QStringLiteral("/"));
    readings.diskTotal = capacity.ok ? capacity.total.value_or(0) : 0;
    readings.diskFree = capacity.freeForUse();
    const platform::MemoryStats &memory = platform::MemoryStats::shared();
    readings.memoryTotal = memory.physicalMemory();
    readings.memoryUsed = memory.usedMemory().value_or(0);
    readings.runsHot =
        (thermalRoot.isEmpty() ? platform::ThermalZones() : platform::ThermalZones(thermalRoot)).runsHot();
    readings.lowPower = platform::PowerProfiles(powerBus).powerSaver();
    return readings;
}

PemmoVitals PemmoMachine::measure(PemmoVitals::Readings machine) const
{
    const QVariant preview = Defaults::shared().value(kPreviewKey);
    // A preview stored as any other type is ignored.
    if (preview.typeId() == QMetaType::QString)
        machine.preview = preview.toString();
    machine.monitorFree = m_figures.diskFree;
    machine.battery = m_figures.battery ? std::optional<double>(*m_figures.battery) : std::nullopt;
    machine.onPower = m_figures.onAC;
    return PemmoVitals::measure(machine);
}

void PemmoMachine::setSources(const QString &thermalRoot, const QString &powerBus)
{
    QMutexLocker lock(&m_sourcesLock);
    m_thermalRoot = thermalRoot;
    m_powerBus = powerBus;
}

#include "moc_PemmoMachine.cpp"
