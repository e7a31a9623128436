#pragma once

#include "mascot/PemmoVitals.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <optional>

// What the big mascot reads of the machine: the free space, battery and
// external power that the system monitor last sampled (the application hands
// them in, so the mascot needs no monitor of its own), and, off the GUI
// thread, the start-up volume, the memory in use, the heat of the thermal
// zones and the low-power mode. One shared instance on the GUI thread.
class PemmoMachine : public QObject
{
    Q_OBJECT
public:
    struct Figures
    {
        qint64 diskFree = 0;
        std::optional<int> battery; // percent, when there is a battery
        bool onAC = true;
        bool operator==(const Figures &) const = default;
    };

    static PemmoMachine &shared();
    explicit PemmoMachine(QObject *parent = nullptr);

    const Figures &figures() const { return m_figures; }
    // Keeps the figures; announces figuresChanged when the free space in
    // whole gigabytes (bytes / 10^9), the battery percentage or the power
    // changed, not for moves within one gigabyte.
    void setFigures(const Figures &figures);

    // The slow part of a measurement, read now: the start-up volume, memory,
    // heat and low-power mode. Blocking: call it off the GUI thread.
    PemmoVitals::Readings readMachine() const;
    // The condition now from `machine` (as readMachine gave it), the figures
    // and the "pemmoVitalsPreview" setting. GUI thread.
    PemmoVitals measure(PemmoVitals::Readings machine) const;

    // Where heat and low-power mode are read: the kernel's thermal zones and
    // the system bus by default; tests point them at a fixture sysfs and a
    // private bus. Empty restores the default.
    void setSources(const QString &thermalRoot, const QString &powerBus);

signals:
    void figuresChanged();

private:
    Figures m_figures;
    mutable QMutex m_sourcesLock;
    QString m_thermalRoot;
    QString m_powerBus;
};
