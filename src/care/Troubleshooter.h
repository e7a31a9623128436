#pragma once

#include "foundation/DiagnosisSources.h"
#include "foundation/HelperFinding.h"
#include "platform/sensors/MachineInfo.h"

#include <QList>
#include <QString>
#include <optional>

// The troubleshooter's rules: for each symptom, the causes it looks for in
// one set of readings, and what each finding offers to do.
namespace Troubleshooter {

enum class Symptom { slow, hot, battery, startup, space };

struct Readings
{
    QList<DiagnosisSources::BusyProcess> busy; // busiest first
    double memoryUsed = 0;                     // share of the installed memory
    qint64 swapUsed = 0;                       // bytes
    bool hot = false;                          // serious or critical heat
    std::optional<platform::BatteryInfo> battery;
    std::optional<int> loginItems;
    std::optional<DiagnosisSources::SpaceGrowth> space;
};

struct Finding
{
    QString id;
    QString symbol;
    QString title;
    QString detail;
    bool warn = false;
    std::optional<HelperFinding::Action> action;
    QString actionTitle;
};

// The five symptoms in the order the page offers them.
const QList<Symptom> &symptoms();
QString rawValue(Symptom symptom);
std::optional<Symptom> fromRawValue(const QString &raw);
QString title(Symptom symptom);
QString symbol(Symptom symptom);

// What the readings show for the symptom, most telling first; empty when
// none of its causes is there.
QList<Finding> findings(Symptom symptom, const Readings &readings);

// The thresholds.
inline constexpr double busyCpu = 30;                  // percent of one core
inline constexpr double tightMemory = 0.85;            // share used, exclusive
inline constexpr qint64 heavySwap = 2147483649;        // bytes, inclusive (over 2 GiB)
inline constexpr int lowCapacity = 80;                 // percent, exclusive
inline constexpr int manyLoginItems = 16;              // inclusive
inline constexpr qint64 droppedFree = 536870912;       // bytes, exclusive (512 MiB)
inline constexpr qint64 grewFolder = 1048576;          // bytes, inclusive (1 MiB)
inline constexpr qint64 unexplainedShown = 1073741824; // bytes, inclusive (1 GiB)

} // namespace Troubleshooter
