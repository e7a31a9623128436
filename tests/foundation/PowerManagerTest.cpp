// The power level: how the host's readings resolve under each preference,
// what a change sets off (the I/O budget, one signal), the pace tables, and
// the host's readers on small fixture folders.
#include "foundation/PowerManager.h"

#include "foundation/DirectoryIOBudget.h"
#include "foundation/PowerPolicy.h"
#include "foundation/PowerSettings.h"
#include "platform/power/PowerSource.h"
#include "platform/power/ThermalZones.h"
#include "support/Await.h"
#include "support/PrivateMockBus.h"

#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Thermal = platform::PowerState::Thermal;
using Preference = PowerManager::Preference;

// Hands back whatever the test last put in state, so a refresh can be fed a reading without
// touching the host. Fill state before asking for a refresh, because the read happens on another
// thread.
class FakePowerSource : public platform::PowerSource
{
public:
    platform::PowerState state;
    platform::PowerState read() const override { return state; }
};

// Creates the missing folders and truncates, so a second write to the same path replaces the
// value. The newline is there because the kernel's own attribute files end with one. The assertion
// needs a void function and leaves only this helper, not the test that called it.
void write(const QString &path, const QByteArray &value)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(value + '\n');
}

// One supply folder with its type and a single further attribute. Calling it again with the same
// name rewrites that attribute, which is how the tests plug the mains in and out.
void writeSupply(const QString &root, const QString &name, const QByteArray &type, const char *key,
                 const QByteArray &value)
{
    write(root + QLatin1Char('/') + name + QStringLiteral("/type"), type);
    write(root + QLatin1Char('/') + name + QLatin1Char('/') + QLatin1String(key), value);
}

// One zone with a passive and a critical trip. Values are in thousandths of a degree Celsius, as
// in the kernel's thermal files: 85'000 is 85 °C.
void writeZone(const QString &root, qint64 temp, qint64 passive, qint64 critical)
{
    const QString base = root + QStringLiteral("/thermal_zone0/");
    write(base + QStringLiteral("temp"), QByteArray::number(temp));
    write(base + QStringLiteral("trip_point_0_type"), "passive");
    write(base + QStringLiteral("trip_point_0_temp"), QByteArray::number(passive));
    write(base + QStringLiteral("trip_point_1_type"), "critical");
    write(base + QStringLiteral("trip_point_1_temp"), QByteArray::number(critical));
}

// Sets all three readings. A PowerState built without this helper stands for a host that cannot
// tell, which is a different case from false or nominal.
platform::PowerState state(bool battery, bool lowPower, Thermal thermal)
{
    platform::PowerState s;
    s.onBattery = battery;
    s.lowPowerMode = lowPower;
    s.thermal = thermal;
    return s;
}

// Brings the shared manager back to a calm machine on mains under "auto".
void calm()
{
    // The reset comes before the reading is applied, so the level is worked out with the default
    // preference in place. Until the manager has been started it does not notice a later change of
    // the setting by itself.
    PowerSettings::powerPreference.reset();
    PowerManager::shared().apply(state(false, false, Thermal::nominal));
}

} // namespace

// Under automatic, low power mode or critical heat gives minimal, and battery or serious heat
// gives economical. Saver only lifts the floor to economical. Full ignores battery and low power
// mode and listens to heat alone: with both set it stays normal at nominal heat, yet drops to
// minimal at critical.
TEST(PowerLevel, ResolvesFromBatteryLowPowerHeatAndPreference)
{
    const auto N = PowerLevel::normal, E = PowerLevel::economical, M = PowerLevel::minimal;
    const struct
    {
        bool battery;
        bool lowPower;
        Thermal thermal;
        Preference preference;
        PowerLevel level;
    } rows[] = {
        {false, false, Thermal::nominal, Preference::automatic, N},
        {false, false, Thermal::fair, Preference::automatic, N},
        {true, false, Thermal::nominal, Preference::automatic, E},
        {false, false, Thermal::serious, Preference::automatic, E},
        {false, true, Thermal::nominal, Preference::automatic, M},
        {false, false, Thermal::critical, Preference::automatic, M},
        {true, false, Thermal::critical, Preference::automatic, M},
        // saver is never normal
        {false, false, Thermal::nominal, Preference::saver, E},
        {true, false, Thermal::nominal, Preference::saver, E},
        {false, true, Thermal::nominal, Preference::saver, M},
        {false, false, Thermal::critical, Preference::saver, M},
        // full is normal unless hot
        {true, true, Thermal::nominal, Preference::full, N},
        {true, false, Thermal::fair, Preference::full, N},
        {false, false, Thermal::serious, Preference::full, E},
        {true, true, Thermal::critical, Preference::full, M},
    };
    for (const auto &row : rows) {
        // A failing row is named by its four values run together, such as truefalse followed by
        // the numbers of the heat and the preference.
        SCOPED_TRACE(testing::Message() << row.battery << row.lowPower << int(row.thermal) << int(row.preference));
        EXPECT_EQ(PowerManager::resolve(state(row.battery, row.lowPower, row.thermal), row.preference), row.level);
    }
    // Nothing known: normal.
    EXPECT_EQ(PowerManager::resolve({}, Preference::automatic), N);
}

// The preference is looked up from the setting at each call, with no manager started. A word it
// does not know, such as "turbo", counts as automatic instead of failing.
TEST(PowerLevel, PreferenceIsReadFromItsSetting)
{
    const struct
    {
        const char *raw;
        Preference preference;
    } rows[] = {{"auto", Preference::automatic},
                {"saver", Preference::saver},
                {"full", Preference::full},
                {"turbo", Preference::automatic}};
    for (const auto &row : rows) {
        PowerSettings::powerPreference.set(QString::fromLatin1(row.raw));
        EXPECT_EQ(PowerManager::preference(), row.preference) << row.raw;
    }
}

// The signal counts build on one another through a single spy, so the steps cannot be reordered or
// dropped without changing the numbers after them.
TEST(PowerManager, ChangesUpdateTheBudgetAndSignalOnce)
{
    calm();
    PowerManager &manager = PowerManager::shared();
    DirectoryIOBudget &budget = DirectoryIOBudget::shared();
    // Attached after calm(), whose own change of state would otherwise be counted.
    QSignalSpy spy(&manager, &PowerManager::levelChanged);

    manager.setOnBattery(false); // equal: nothing
    EXPECT_EQ(spy.count(), 0);

    manager.setOnBattery(true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(manager.level(), PowerLevel::economical);
    // Nothing runs the event loop in between, so the shared budget must already follow the new
    // level when setOnBattery returns.
    EXPECT_EQ(budget.level(), PowerLevel::economical);
    manager.setOnBattery(true);
    EXPECT_EQ(spy.count(), 1);

    // Heat alone is a change too; the same reading again is none.
    manager.apply(state(true, false, Thermal::serious));
    // The level is economical before and after, first through the battery alone and then through
    // battery and serious heat. The signal therefore also covers a change of hot() that leaves the
    // level where it was.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(manager.hot());
    EXPECT_TRUE(budget.hot());
    manager.apply(state(true, false, Thermal::serious));
    EXPECT_EQ(spy.count(), 2);

    // A host that cannot tell the power source keeps the hint.
    platform::PowerState unknownSource;
    // Only the heat is known here; onBattery stays unset.
    unknownSource.thermal = Thermal::nominal;
    manager.apply(unknownSource);
    EXPECT_EQ(manager.context().onBattery, true);
    EXPECT_EQ(manager.level(), PowerLevel::economical);
    // The third signal comes from the heat falling from serious to nominal. The battery state kept
    // from before is what still holds the level at economical.
    EXPECT_EQ(spy.count(), 3);

    // The preference takes effect once the manager watches it.
    manager.start();
    // What this reading finds depends on the machine running the test. It has to be over before
    // calm(), or it could arrive later and overwrite the calm state.
    ASSERT_TRUE(awaitQuiet()); // the start's own reading of the host
    calm();
    // Forgets the signals from the start and from calm(), so the count below belongs to the
    // preference alone.
    spy.clear();
    PowerSettings::powerPreference.set(QStringLiteral("saver"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(manager.level(), PowerLevel::economical);
    calm();
}

// The reading arrives asynchronously, so the results are checked only once awaitQuiet() reports
// that the work has settled.
TEST(PowerManager, RefreshReadsTheSourceOffTheGuiThread)
{
    calm();
    FakePowerSource fake;
    // On mains but in low power mode, which resolves to minimal under the automatic preference
    // calm() has restored.
    fake.state = state(false, true, Thermal::nominal);
    platform::PowerSource::setForTesting(&fake);
    PowerManager &manager = PowerManager::shared();
    QSignalSpy spy(&manager, &PowerManager::levelChanged);
    manager.refresh();
    manager.refresh(); // folded into one more read
    ASSERT_TRUE(awaitQuiet());
    EXPECT_EQ(manager.level(), PowerLevel::minimal);
    // Two requests still make one signal: a further read brings the same values, and an equal
    // reading is no change.
    EXPECT_EQ(spy.count(), 1);
    // The source is a pointer to a local object, so it is withdrawn before fake goes out of scope.
    platform::PowerSource::setForTesting(nullptr);
    calm();
}

// Heat outranks the level: a hot machine gets a limit of 1 at each level. When cool, normal allows
// 4, while economical and minimal share 2. The budget is a local one, so the shared one keeps its
// state.
TEST(DirectoryIOBudget, LimitFollowsLevelAndHeat)
{
    DirectoryIOBudget budget;
    const struct
    {
        PowerLevel level;
        bool hot;
        int limit;
    } rows[] = {
        {PowerLevel::normal, false, 4}, {PowerLevel::economical, false, 2}, {PowerLevel::minimal, false, 2},
        {PowerLevel::normal, true, 1},  {PowerLevel::economical, true, 1},  {PowerLevel::minimal, true, 1},
    };
    for (const auto &row : rows) {
        budget.update(row.level, row.hot);
        EXPECT_EQ(budget.limit(), row.limit) << int(row.level) << row.hot;
    }
}

// Each array is indexed like levels, so i = 1 is economical and expects 3, 10, 30, 1.5 and 4.
TEST(PowerPolicy, MonitorAndClipboardPaces)
{
    const PowerLevel levels[] = {PowerLevel::normal, PowerLevel::economical, PowerLevel::minimal};
    const double watching[] = {2, 3, 4}, figures[] = {5, 10, 15}, idle[] = {30, 30, 60};
    const double instant[] = {1, 1.5, 2}, other[] = {3, 4, 6};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PowerPolicy::monitorInterval(levels[i], true, true), watching[i]);
        // With the first flag set the second makes no difference; it only chooses between the
        // figures and idle paces when the first is off.
        EXPECT_EQ(PowerPolicy::monitorInterval(levels[i], true, false), watching[i]);
        EXPECT_EQ(PowerPolicy::monitorInterval(levels[i], false, true), figures[i]);
        EXPECT_EQ(PowerPolicy::monitorInterval(levels[i], false, false), idle[i]);
        EXPECT_EQ(PowerPolicy::clipboardPollInterval(true, levels[i]), instant[i]);
        EXPECT_EQ(PowerPolicy::clipboardPollInterval(false, levels[i]), other[i]);
    }
}

// The source is built on an empty folder and kept while files appear and change, so each read must
// look at the folder afresh. With a battery present, the mains supply's online value decides: 0
// means on battery, 1 means not.
TEST(PowerSource, SysfsSupplies)
{
    QTemporaryDir dir;
    const platform::SysfsPowerSource source(dir.path());
    EXPECT_FALSE(source.read().onBattery.has_value()); // nothing listed: cannot tell
    EXPECT_FALSE(platform::SysfsPowerSource(dir.filePath(QStringLiteral("absent"))).read().onBattery.has_value());

    writeSupply(dir.path(), QStringLiteral("BAT0"), "Battery", "present", "1");
    writeSupply(dir.path(), QStringLiteral("AC"), "Mains", "online", "0");
    EXPECT_EQ(source.read().onBattery, true);
    writeSupply(dir.path(), QStringLiteral("AC"), "Mains", "online", "1");
    EXPECT_EQ(source.read().onBattery, false);
}

// The trips are inclusive: exactly 85'000 against a passive trip of 85'000 is already serious, and
// 105'000 is critical.
TEST(PowerSource, ThermalStateFromTheZonesTrips)
{
    const struct
    {
        const char *name;
        qint64 temp;
        Thermal thermal;
    } rows[] = {
        {"below the passive trip", 60'000, Thermal::nominal},
        {"at the passive trip", 85'000, Thermal::serious},
        {"at the critical trip", 105'000, Thermal::critical},
    };
    for (const auto &row : rows) {
        QTemporaryDir dir;
        writeZone(dir.path(), row.temp, 85'000, 105'000);
        EXPECT_EQ(platform::ThermalZones(dir.path()).thermal(), row.thermal) << row.name;
    }
    // Without zones the state is unset, not nominal, so a caller can tell "cool" from "unknown".
    QTemporaryDir empty;
    EXPECT_FALSE(platform::ThermalZones(empty.path()).thermal().has_value());
}

TEST(PowerSource, HostFallsBackOnTheKernelWithoutTheDaemons)
{
    QTemporaryDir dir;
    const QString supplies = dir.filePath(QStringLiteral("power_supply"));
    const QString thermal = dir.filePath(QStringLiteral("thermal"));
    writeSupply(supplies, QStringLiteral("BAT0"), "Battery", "present", "1");
    writeSupply(supplies, QStringLiteral("AC"), "Mains", "online", "0");
    // 90'000 lies between the passive trip at 85'000 and the critical one at 105'000, hence
    // serious.
    writeZone(thermal, 90'000, 85'000, 105'000);
    // A bus address nobody listens at: neither UPower nor the profiles daemon.
    const platform::HostPowerSource host(
        {QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")), supplies, thermal});
    const platform::PowerState read = host.read();
    EXPECT_EQ(read.onBattery, true);
    // Without a daemon to ask, low power mode reads as off.
    EXPECT_EQ(read.lowPowerMode, false);
    EXPECT_EQ(read.thermal, Thermal::serious);
}

// The kernel files and the daemon are made to disagree in both halves of the test, so a passing
// result can only come from the daemon's flag.
TEST(PowerSource, UPowersOnBatteryFlagWinsOverTheKernel)
{
    PrivateMockBus upower({QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower"),
                           QStringLiteral("org.freedesktop.UPower"), QStringLiteral("upower"), true});
    ASSERT_TRUE(upower.isUp()) << upower.error().toStdString();
    QTemporaryDir dir;
    const QString supplies = dir.filePath(QStringLiteral("power_supply"));
    writeSupply(supplies, QStringLiteral("BAT0"), "Battery", "present", "1");
    writeSupply(supplies, QStringLiteral("AC"), "Mains", "online", "0");
    const platform::HostPowerSource host({upower.address(), supplies, dir.filePath(QStringLiteral("thermal"))});
    EXPECT_EQ(host.read().onBattery, false); // the daemon says external power

    // Set takes its value as a D-Bus variant, so the bool is wrapped in QDBusVariant; a bare bool
    // would not match the method's signature.
    ASSERT_TRUE(upower.call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                            {QStringLiteral("org.freedesktop.UPower"), QStringLiteral("OnBattery"),
                             QVariant::fromValue(QDBusVariant(true))}));
    // Turns the kernel's answer round as well, to mains, so that the two sources contradict each
    // other again.
    writeSupply(supplies, QStringLiteral("AC"), "Mains", "online", "1");
    EXPECT_EQ(host.read().onBattery, true);
    EXPECT_FALSE(host.read().thermal.has_value()); // no zones: cannot tell
}
