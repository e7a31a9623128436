// The battery as the kernel's power-supply folders describe it, and the
// verdict on its capacity.
#include "foundation/BatteryVerdict.h"
#include "foundation/CoreSettings.h"
#include "platform/sensors/MachineInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Files = QList<std::pair<const char *, const char *>>;

// Each entry is a path below `root`, such as BAT0/type, and the file's text. The folder is made
// first because QFile does not create it, and the newline is added because the kernel's files end
// with one.
void writeSupplies(const QString &root, const Files &files)
{
    for (const auto &[relative, text] : files) {
        const QString path = root + QLatin1Char('/') + QLatin1String(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(text) + '\n');
    }
}

} // namespace

TEST(BatteryReading, FromTheKernelsPowerSupplies)
{
    // The two sets differ only in AC/online, which decides the expected `external` value.
    const Files mains = {{"AC/type", "Mains"}, {"AC/online", "1"}};
    const Files unplugged = {{"AC/type", "Mains"}, {"AC/online", "0"}};
    const struct
    {
        const char *name;
        Files files;
        bool present;
        // This is battery health, not the present charge: 4200000 / 5000000 gives 84 in the
        // charging row, while `charge` there is 64. It is empty when the design figure is 0, since
        // there is nothing to divide by.
        std::optional<int> percent;
        // In mAh, while the kernel's charge files use µAh: 5000000 becomes 5000. With energy
        // figures only, the design energy is divided by the design voltage: 57000000 µWh /
        // 11400000 µV is 5 Ah, again 5000.
        int design;
        bool charging;
        bool full;
        bool external;
        // Comes from BAT0/capacity, and is 0 in the rows that don't have that file.
        int charge;
    } rows[] = {
        {"no battery", mains, false, {}, 0, false, false, false, 0},
        {"charging",
         mains
             + Files{{"BAT0/type", "Battery"},
                     {"BAT0/status", "Charging"},
                     {"BAT0/capacity", "64"},
                     {"BAT0/charge_full", "4200000"},
                     {"BAT0/charge_full_design", "5000000"},
                     {"BAT0/cycle_count", "312"}},
         true, 84, 5000, true, false, true, 64},
        {"full on external power",
         mains
             + Files{{"BAT0/type", "Battery"},
                     {"BAT0/status", "Full"},
                     {"BAT0/capacity", "100"},
                     {"BAT0/charge_full", "4000000"},
                     {"BAT0/charge_full_design", "4000000"}},
         true, 100, 4000, false, true, true, 100},
        {"design below 1",
         unplugged
             + Files{{"BAT0/type", "Battery"},
                     {"BAT0/status", "Discharging"},
                     {"BAT0/charge_full", "4000000"},
                     {"BAT0/charge_full_design", "0"}},
         true,
         {},
         0,
         false,
         false,
         false,
         0},
        {"energy figures only",
         unplugged
             + Files{{"BAT0/type", "Battery"},
                     {"BAT0/status", "Discharging"},
                     {"BAT0/energy_full", "45600000"},
                     {"BAT0/energy_full_design", "57000000"},
                     {"BAT0/voltage_min_design", "11400000"}},
         true, 80, 5000, false, false, false, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        writeSupplies(dir.path(), row.files);
        const std::optional<platform::BatteryInfo> battery = platform::MachineInfo::readBatteryAt(dir.path());
        ASSERT_EQ(battery.has_value(), row.present);
        // The check above has already compared presence with the row, so a missing battery is the
        // expected result here and has no fields to read.
        if (!battery)
            continue;
        EXPECT_EQ(battery->maxCapacityPercent, row.percent);
        EXPECT_EQ(battery->designCapacity, row.design);
        EXPECT_EQ(battery->charging, row.charging);
        EXPECT_EQ(battery->fullyCharged, row.full);
        EXPECT_EQ(battery->externalConnected, row.external);
        EXPECT_EQ(battery->currentCharge, row.charge);
        // No row supplies a design cycle count, so 1000 is the reader's own figure. The
        // cycle_count of 312 in the charging row must not change it.
        EXPECT_EQ(battery->designCycles, 1000);
    }
}

TEST(BatteryReading, CapacityVerdict)
{
    CoreSettings::language.set(QStringLiteral("en"));
    const struct
    {
        // 79 and 80 lie on either side of the limit, and 80 still counts as normal. A missing
        // percentage has a text of its own; treated as 0 it would wrongly read as low.
        std::optional<int> percent;
        const char *verdict;
    } rows[] = {
        {{}, "Capacity unavailable"}, {79, "Low capacity; consider service"}, {80, "Capacity normal (estimated)"}};
    for (const auto &row : rows) {
        // Only the percentage is filled in, so the verdict must not need any other field.
        platform::BatteryInfo battery;
        battery.maxCapacityPercent = row.percent;
        EXPECT_EQ(BatteryVerdict::capacityVerdict(battery), QLatin1String(row.verdict));
    }
}
