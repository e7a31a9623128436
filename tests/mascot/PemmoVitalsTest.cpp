/*
 * Feeds hand-made readings to PemmoVitals::measure and checks the state that comes out, then the
 * sentences that describe such a state. The thermal tests do the same one level lower: they write
 * small zone folders into a temporary directory and let platform::ThermalZones read them back as
 * files. Most tests are tables, and each row builds its own readings or folder, so no row depends
 * on the one before it.
 */
#include "mascot/PemmoVitals.h"
#include "foundation/Defaults.h"
#include "platform/power/ThermalZones.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Disk = PemmoVitals::Disk;

// Each limit belongs to the roomier side: 4'999'999'999 free bytes are crowded, 5'000'000'000 are
// already tight, and 15'000'000'000 is the first roomy value.
TEST(PemmoVitalsTest, RoomOnTheDiskByDecimalThresholds)
{
    const struct
    {
        qint64 free;
        Disk disk;
    } rows[] = {
        {4'999'999'999, Disk::crowded},
        {5'000'000'000, Disk::tight},
        {14'999'999'999, Disk::tight},
        {15'000'000'000, Disk::roomy},
    };
    for (const auto &row : rows) {
        PemmoVitals::Readings readings;
        // A total makes the volume a known one, so the free bytes are held against the limits. The
        // reading at the end of this test leaves it unset.
        readings.diskTotal = 500'000'000'000;
        readings.diskFree = row.free;
        EXPECT_EQ(PemmoVitals::measure(readings).disk, row.disk) << row.free;
    }
    // An unknown volume shows the monitor's figure and is never squeezed.
    PemmoVitals::Readings unknown;
    // On a known volume 1'000 bytes would be crowded, so a roomy answer shows that the limits are
    // not applied to this figure.
    unknown.monitorFree = 1'000;
    EXPECT_EQ(PemmoVitals::measure(unknown).disk, Disk::roomy);
    EXPECT_EQ(PemmoVitals::measure(unknown).free, 1'000);
}

TEST(PemmoVitalsTest, TiredFullAndHot)
{
    // The battery counts only off power, where 15 is the last tired value; 3 on power is not
    // tired. Low power mode tires without any battery reading, even on power.
    const struct
    {
        const char *name;
        std::optional<double> battery;
        bool onPower;
        bool lowPower;
        qint64 used;
        bool tired;
        bool memoryFull;
    } rows[] = {
        {"15 % off power", 15, false, false, 0, true, false},
        {"16 % off power", 16, false, false, 0, false, false},
        {"on power", 3, true, false, 0, false, false},
        {"no battery, low power mode", std::nullopt, true, true, 0, true, false},
        {"no battery", std::nullopt, false, false, 0, false, false},
        {"memory exactly 92 %", std::nullopt, true, false, 92, false, true},
        {"memory 91 %", std::nullopt, true, false, 91, false, false},
    };
    for (const auto &row : rows) {
        PemmoVitals::Readings readings;
        // The disk only has to be known here: neither expectation below looks at it, so a total
        // smaller than the free space does no harm.
        readings.diskTotal = 1;
        readings.diskFree = 100'000'000'000;
        readings.battery = row.battery;
        readings.onPower = row.onPower;
        readings.lowPower = row.lowPower;
        readings.memoryUsed = row.used;
        // With a total of 100 the used figure reads as a percentage: 92 is full, 91 is not.
        readings.memoryTotal = 100;
        const PemmoVitals vitals = PemmoVitals::measure(readings);
        EXPECT_EQ(vitals.tired, row.tired) << row.name;
        EXPECT_EQ(vitals.memoryFull, row.memoryFull) << row.name;
    }
}

TEST(PemmoVitalsTest, PreviewsReplaceTheMeasurement)
{
    // A preview name picks a whole fixed state: "crowded" is also hot, and a name without a state
    // of its own gives the roomy, calm one.
    const struct
    {
        const char *preview;
        Disk disk;
        qint64 free;
        bool hot, tired;
    } rows[] = {
        {"crowded", Disk::crowded, 3'000'000'000, true, false},   {"tight", Disk::tight, 10'000'000'000, false, false},
        {"hot", Disk::roomy, 200'000'000'000, true, false},       {"tired", Disk::roomy, 200'000'000'000, false, true},
        {"anything", Disk::roomy, 200'000'000'000, false, false},
    };
    for (const auto &row : rows) {
        PemmoVitals::Readings readings;
        readings.preview = QString::fromLatin1(row.preview);
        readings.memoryUsed = readings.memoryTotal = 10; // no preview shows full memory
        const PemmoVitals vitals = PemmoVitals::measure(readings);
        EXPECT_EQ(vitals.disk, row.disk) << row.preview;
        EXPECT_EQ(vitals.free, row.free) << row.preview;
        EXPECT_EQ(vitals.hot, row.hot) << row.preview;
        EXPECT_EQ(vitals.tired, row.tired) << row.preview;
        EXPECT_FALSE(vitals.memoryFull) << row.preview;
    }
}

TEST(PemmoVitalsTest, ConditionLinesInOrder)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    PemmoVitals vitals;
    vitals.disk = Disk::crowded;
    // Even a negative figure must give the disk line. Only its start is compared below, so the
    // wording of the number stays open.
    vitals.free = -5;
    vitals.hot = vitals.memoryFull = vitals.tired = true;
    const QStringList lines = vitals.conditionLines();
    // Stops the test here if a line is missing, since the list is indexed next.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Squished (only ")));
    EXPECT_EQ(lines[1], QStringLiteral("The Mac is hot"));
    EXPECT_EQ(lines[2], QStringLiteral("Memory is nearly full"));
    EXPECT_EQ(lines[3], QStringLiteral("Low battery, low energy"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    // With no flag set only the disk line is left.
    EXPECT_EQ(PemmoVitals{}.conditionLines().size(), 1);
    EXPECT_TRUE(PemmoVitals{}.conditionLines()[0].startsWith(QString::fromUtf8("空间宽敞（剩 ")));
}

// A thermal zone folder: its temperature and trip points (type, millidegrees).
void zone(const QString &root, int index, qint64 temp, const QList<std::pair<QString, qint64>> &trips)
{
    const QString base = root + QStringLiteral("/thermal_zone%1/").arg(index);
    QDir().mkpath(base);
    auto write = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        // A failed assertion leaves only this lambda, not zone(), so the remaining files are still
        // attempted.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The kernel ends these values with a newline, so the reader has to cope with one.
        file.write(text + '\n');
    };
    write(base + QStringLiteral("temp"), QByteArray::number(temp));
    // The shared index is what ties a trip's type to its temperature.
    for (int i = 0; i < trips.size(); ++i) {
        write(base + QStringLiteral("trip_point_%1_type").arg(i), trips[i].first.toLatin1());
        write(base + QStringLiteral("trip_point_%1_temp").arg(i), QByteArray::number(trips[i].second));
    }
}

TEST(ThermalZonesTest, HotAtTheLowestThrottlingTrip)
{
    // The second row lists the critical trip first, so the order of the trips must not matter. At
    // 40'000 a passive trip at 0 would count as reached if it were not left out.
    const struct
    {
        const char *name;
        qint64 temp;
        QList<std::pair<QString, qint64>> trips;
        bool hot;
    } rows[] = {
        {"below every trip", 60'000, {{"passive", 85'000}, {"critical", 105'000}}, false},
        {"at the passive trip", 85'000, {{"critical", 105'000}, {"passive", 85'000}}, true},
        {"an active (fan) trip does not count", 70'000, {{"active", 60'000}, {"critical", 105'000}}, false},
        {"at the hot trip", 95'000, {{"hot", 95'000}}, true},
        {"a disabled trip at 0", 40'000, {{"passive", 0}}, false},
        {"no trips", 99'000, {}, false},
    };
    for (const auto &row : rows) {
        // A new folder for each row, or a row with one trip would inherit the second trip of an
        // earlier one.
        QTemporaryDir dir;
        // This zone stays cool, 30'000 against 100'000, so a hot answer can only come from zone 1.
        zone(dir.path(), 0, 30'000, {{"critical", 100'000}});
        zone(dir.path(), 1, row.temp, row.trips);
        EXPECT_EQ(platform::ThermalZones(dir.path()).runsHot(), row.hot) << row.name;
    }
    QTemporaryDir empty;
    EXPECT_FALSE(platform::ThermalZones(empty.path()).runsHot()) << "no zones";
    // A folder that does not exist reads like an empty one: not hot.
    EXPECT_FALSE(platform::ThermalZones(empty.path() + QStringLiteral("/missing")).runsHot());
}

} // namespace
