/*
 * Checks the live readings of a Linux machine: processor ticks, network totals, graphics load,
 * temperature and battery. Most tests write a small /proc and /sys tree, point the sensors at it
 * and compare what they return; a reading that cannot be had is an empty optional, not a zero. For
 * the battery there is a second source, UPower, which is played by a mock daemon on a private bus
 * whose address is passed to the sensors. The tree, and the bus where one is used, must be in
 * place before the reading and stay alive during it.
 */
#include "platform/sensors/LinuxMachineSensors.h"
#include "support/PrivateBusDaemon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A /proc and /sys tree in a temporary folder.
class SensorTree
{
public:
    // Writes in place, so an open file sees the new text.
    void write(const QString &relative, const QByteArray &text)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // Sensors made this way are given no bus address; the UPower test passes one as a third
    // argument.
    platform::LinuxMachineSensors sensors() const { return platform::LinuxMachineSensors(proc(), sys()); }
    QString proc() const { return m_dir.filePath(QStringLiteral("proc")); }
    QString sys() const { return m_dir.filePath(QStringLiteral("sys")); }

private:
    QTemporaryDir m_dir;
};

// A private bus standing in for the system bus, with python3-dbusmock's
// UPower daemon on it.
class PrivateUPower
{
public:
    // Returns early on any failure and leaves m_up false, since a constructor has no result to
    // give. A test asserts isUp() before it uses the mock.
    explicit PrivateUPower(bool onBattery)
    {
        const std::optional<QString> printed = startPrivateBusDaemon(m_bus);
        if (!printed)
            return;
        m_address = *printed;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The mock looks for the system bus under this variable, so it has to be set before the
        // process starts; otherwise the daemon would go to the machine's real system bus.
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(QStringLiteral("/usr/bin/python3"),
                       {"-m", "dbusmock", "--template", "upower", "-p",
                        onBattery ? QStringLiteral("{\"OnBattery\": true}") : QStringLiteral("{}")});
        // The connection is kept by Qt under this name; mock() finds it again by the name and the
        // destructor closes it.
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("upower-test"));
        const QDeadlineTimer deadline(20000);
        // A started process does not yet own its name on the bus, so the loop asks every 50 ms
        // until the service is registered. The interface is null when the connection failed, which
        // is tested first.
        while (!bus.interface()
               || !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.UPower")).value()) {
            // A daemon that has already ended, for example because the Python module is not
            // installed, stops the wait at once instead of after 20 seconds.
            if (deadline.hasExpired() || m_daemon.state() == QProcess::NotRunning)
                return;
            QThread::msleep(50);
        }
        m_up = true;
    }
    ~PrivateUPower()
    {
        // Must be done before the next PrivateUPower: connectToBus with a name still in use
        // returns the old connection, which would lead to a bus that is gone.
        QDBusConnection::disconnectFromBus(QStringLiteral("upower-test"));
        // The daemon goes first, while its bus is still running.
        for (QProcess *process : {&m_daemon, &m_bus}) {
            process->terminate();
            // Three seconds to end in an orderly way, then the process is killed. The second wait
            // lets the kill take effect, so that no QProcess is destroyed with its program still
            // running.
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }
    bool isUp() const { return m_up; }
    QString address() const { return m_address; }
    // Calls a method of the mock's control interface on the UPower object.
    bool mock(const QString &method, const QVariantList &args)
    {
        // The mock adds a control interface of its own to the UPower object; calls such as AddAC
        // go there and change what the daemon reports.
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.UPower"),
                                                           QStringLiteral("/org/freedesktop/UPower"),
                                                           QStringLiteral("org.freedesktop.DBus.Mock"), method);
        call.setArguments(args);
        // Waits for the answer, so the change is made before the test goes on. An error reply or a
        // failed call gives false.
        return QDBusConnection(QStringLiteral("upower-test")).call(call).type() == QDBusMessage::ReplyMessage;
    }

private:
    QProcess m_bus;
    QProcess m_daemon;
    QString m_address;
    // True only once the service was seen on the bus.
    bool m_up = false;
};

} // namespace

TEST(MachineSensors, ProcessorLineFoldsIrqIntoSystemAndIowaitIntoIdle)
{
    struct Case
    {
        const char *line;
        std::optional<platform::CpuTicks> expected;
    };
    // The ticks are user, system, idle and nice, in that order. In the first line system is 40 + 3
    // + 2 = 45 and idle is 800 + 20 = 820. Seven numbers are enough, as the second line shows: 3 +
    // 6 + 7 = 16 and 4 + 5 = 9. A single core's line, a word among the numbers or too few of them
    // gives no value.
    const Case cases[] = {
        // user nice system idle iowait irq softirq steal …
        {"cpu  100 5 40 800 20 3 2 0 0 0", platform::CpuTicks{100, 45, 820, 5}},
        {"cpu  1 2 3 4 5 6 7", platform::CpuTicks{1, 16, 9, 2}},
        {"cpu0 1 2 3 4 5 6 7", std::nullopt},
        {"cpu  1 2 x 4 5 6 7", std::nullopt},
        {"cpu  1 2 3", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(platform::LinuxMachineSensors::parseCpuLine(c.line, strlen(c.line)), c.expected) << c.line;
    }
}

TEST(MachineSensors, ProcessorFileStaysOpenAndIsReadAgain)
{
    SensorTree tree;
    tree.write("proc/stat", "cpu  10 0 10 80 0 0 0 0 0 0\ncpu0 10 0 10 80 0 0 0 0 0 0\n");
    // One object for all the readings below, because the test is about its file staying open
    // between them.
    const platform::LinuxMachineSensors sensors = tree.sensors();
    EXPECT_EQ(sensors.cpuTicks(), (platform::CpuTicks{10, 10, 80, 0}));
    // Shorter than the first text and written into the same file, so the sensors have to read
    // again from the start and must not keep anything of the longer text.
    tree.write("proc/stat", "cpu  20 0 30 90 0 0 0 0 0 0\n");
    EXPECT_EQ(sensors.cpuTicks(), (platform::CpuTicks{20, 30, 90, 0}));
    tree.write("proc/stat", "garbled\n");
    // A line that cannot be read gives no value; the last good ticks are not repeated.
    EXPECT_EQ(sensors.cpuTicks(), std::nullopt);
    EXPECT_EQ(platform::LinuxMachineSensors(QStringLiteral("/nonexistent"), tree.sys()).cpuTicks(), std::nullopt);
}

TEST(MachineSensors, NetworkCountsEveryInterfaceButLoopbacks)
{
    SensorTree tree;
    EXPECT_EQ(tree.sensors().networkTotals(), std::nullopt); // no listing at all
    // Large on purpose: a loopback counted by mistake would swamp the small numbers of the other
    // interfaces.
    tree.write("sys/class/net/lo/statistics/rx_bytes", "1000000\n");
    tree.write("sys/class/net/lo/statistics/tx_bytes", "1000000\n");
    tree.write("sys/class/net/eth0/statistics/rx_bytes", "1500\n");
    tree.write("sys/class/net/eth0/statistics/tx_bytes", "700\n");
    tree.write("sys/class/net/wlp2s0/statistics/rx_bytes", "500\n");
    tree.write("sys/class/net/wlp2s0/statistics/tx_bytes", "300\n");
    tree.write("sys/class/net/gone/statistics/rx_bytes", "99\n"); // half there: skipped
    // Received is 1500 + 500 = 2000 and sent 700 + 300 = 1000. The interface "gone" has no
    // tx_bytes, so its 99 must not turn the first sum into 2099.
    EXPECT_EQ(tree.sensors().networkTotals(), (platform::NetworkTotals{2000, 1000}));
}

TEST(MachineSensors, GraphicsFromTheBusyPercentOnly)
{
    SensorTree tree;
    // A connected screen and a card without gpu_busy_percent say nothing of the load, so there is
    // no reading at all rather than a load of 0.
    tree.write("sys/class/drm/card0-eDP-1/status", "connected\n");
    tree.write("sys/class/drm/card0/device/vendor", "0x8086\n");
    EXPECT_EQ(tree.sensors().gpuStats(), std::nullopt);
    // The percentage becomes a share: 37 gives 0.37, which fills the first two values, while the
    // third stays 0.
    tree.write("sys/class/drm/card1/device/gpu_busy_percent", "37\n");
    EXPECT_EQ(tree.sensors().gpuStats(), (platform::GpuStats{0.37, 0.37, 0.0}));
}

TEST(MachineSensors, TemperaturePrefersDieThenCoresThenTheHottest)
{
    struct Sensor
    {
        const char *chip;
        const char *label; // "" for none
        // Thousandths of a degree, as the kernel writes them: 60000 is 60.0.
        int milli;
    };
    struct Case
    {
        const char *name;
        std::vector<Sensor> sensors;
        std::optional<double> expected;
    };
    // A die or package sensor wins even when it is cooler: 60 against a core of 80. Cores alone
    // are averaged, (70 + 72) / 2 = 71. An unlabelled processor zone beats a hotter drive, and
    // among other sensors the hottest counts. Values such as 5 and 130 degrees are dropped as
    // implausible, which can leave no reading.
    const Case cases[] = {
        {"die wins over hotter cores", {{"k10temp", "Tctl", 60000}, {"coretemp", "Core 0", 80000}}, 60.0},
        {"cores averaged", {{"coretemp", "Core 0", 70000}, {"coretemp", "Core 1", 72000}}, 71.0},
        {"package counts as die", {{"coretemp", "Package id 0", 55000}, {"coretemp", "Core 0", 65000}}, 55.0},
        {"unlabelled processor zone", {{"cpu_thermal", "", 48000}, {"nvme", "Composite", 60000}}, 48.0},
        {"others: the hottest", {{"nvme", "Composite", 41000}, {"acpitz", "", 52000}}, 52.0},
        {"5 and 130 are out", {{"acpitz", "", 5000}, {"acpitz", "", 130000}}, std::nullopt},
        {"no sensors", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SensorTree tree;
        // Makes the hwmon folder exist even for the case without sensors, and puts an entry in it
        // that is no sensor.
        tree.write("sys/class/hwmon/.keep", "");
        int index = 0;
        for (const Sensor &sensor : c.sensors) {
            // Each sensor gets a folder of its own, so the two cores that are averaged come from
            // different hwmon entries.
            const QString folder = QStringLiteral("sys/class/hwmon/hwmon%1/").arg(index++);
            tree.write(folder + "name", QByteArray(sensor.chip) + "\n");
            tree.write(folder + "temp1_input", QByteArray::number(sensor.milli) + "\n");
            // A sensor without a label has no label file at all, instead of an empty one.
            if (*sensor.label)
                tree.write(folder + "temp1_label", QByteArray(sensor.label) + "\n");
        }
        EXPECT_EQ(tree.sensors().temperature(), c.expected) << c.name;
    }
}

TEST(MachineSensors, TemperatureFromThermalZonesWithoutMonitors)
{
    struct Zone
    {
        const char *type;
        int milli;
    };
    struct Case
    {
        const char *name;
        std::vector<Zone> zones;
        std::optional<double> expected;
    };
    // No hwmon folder is written here, so the thermal zones have to answer. The package zone wins
    // at 51 although another shows 70; without one the warmest is taken, and a zone at 0 is out of
    // range.
    const Case cases[] = {
        {"the package zone", {{"acpitz", 70000}, {"x86_pkg_temp", 51000}}, 51.0},
        {"otherwise the warmest", {{"acpitz", 44000}, {"iwlwifi_1", 47000}}, 47.0},
        {"out of range", {{"acpitz", 0}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SensorTree tree;
        int index = 0;
        for (const Zone &zone : c.zones) {
            const QString folder = QStringLiteral("sys/class/thermal/thermal_zone%1/").arg(index++);
            tree.write(folder + "type", QByteArray(zone.type) + "\n");
            tree.write(folder + "temp", QByteArray::number(zone.milli) + "\n");
        }
        // Cooling devices lie beside the zones and have a type too, but no temperature; they must
        // not be taken for zones.
        tree.write("sys/class/thermal/cooling_device0/type", "Processor\n");
        EXPECT_EQ(tree.sensors().temperature(), c.expected) << c.name;
    }
}

TEST(MachineSensors, BatteryAndExternalPower)
{
    struct Case
    {
        const char *name;
        // File names are relative to the power_supply folder; the loop adds the line end that the
        // kernel writes.
        std::vector<std::pair<QString, QByteArray>> files;
        platform::BatteryReading expected;
        std::optional<qint64> secondsLeft;
        std::optional<int> cycles;
    };
    // A reading is the percentage, whether it charges and whether external power is there. The
    // time left is energy over power: 20000000 / 10000000 is 2 hours, or 7200 seconds;
    // time_to_empty_now is used as it is, 3000. A supply of scope "Device" belongs to an accessory
    // and is passed over. Without a mains supply, "Discharging" means no external power.
    const Case cases[] = {
        {"no battery", {{"AC/type", "Mains"}, {"AC/online", "0"}}, {}, std::nullopt, std::nullopt},
        {"discharging",
         {{"AC/type", "Mains"},
          {"AC/online", "0"},
          {"BAT0/type", "Battery"},
          {"BAT0/capacity", "15"},
          {"BAT0/status", "Discharging"},
          {"BAT0/energy_now", "20000000"},
          {"BAT0/power_now", "10000000"},
          {"BAT0/cycle_count", "412"}},
         {15, false, false},
         7200,
         412},
        {"charging on mains",
         {{"ADP1/type", "Mains"},
          {"ADP1/online", "1"},
          {"BAT1/type", "Battery"},
          {"BAT1/capacity", "50"},
          {"BAT1/status", "Charging"}},
         {50, true, true},
         std::nullopt,
         std::nullopt},
        {"a mouse's battery is not the machine's",
         {{"hidpp_battery_0/type", "Battery"},
          {"hidpp_battery_0/scope", "Device"},
          {"hidpp_battery_0/capacity", "80"},
          {"hidpp_battery_0/status", "Discharging"}},
         {},
         std::nullopt,
         std::nullopt},
        {"no supply: the battery's status tells",
         {{"BAT0/type", "Battery"},
          {"BAT0/capacity", "90"},
          {"BAT0/status", "Discharging"},
          {"BAT0/time_to_empty_now", "3000"}},
         {90, false, false},
         3000,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SensorTree tree;
        for (const auto &[file, text] : c.files)
            tree.write(QStringLiteral("sys/class/power_supply/") + file, text + "\n");
        // The same object answers all three questions, so they have to agree on which supply is
        // the machine's battery.
        const platform::LinuxMachineSensors sensors = tree.sensors();
        EXPECT_EQ(sensors.battery(), c.expected) << c.name;
        EXPECT_EQ(sensors.batterySecondsLeft(), c.secondsLeft) << c.name;
        EXPECT_EQ(sensors.batteryCycleCount(), c.cycles) << c.name;
    }
}

// With UPower on the bus its battery wins over the kernel's files; without a
// battery there it is absent and the machine on external power; a bus
// without UPower falls back on the files.
TEST(MachineSensors, BatteryFromUPowerWhenPresent)
{
    // These files say 80 percent and charging, unlike what the mock reports below, so each result
    // shows which source it came from.
    SensorTree tree;
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n");
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/capacity"), "80\n");
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/status"), "Charging\n");
    {
        PrivateUPower upower(true);
        ASSERT_TRUE(upower.isUp());
        // The battery has to be added before the sensors are made. It reports 15 percent and 1200
        // seconds left.
        ASSERT_TRUE(upower.mock(QStringLiteral("AddDischargingBattery"),
                                {QStringLiteral("mock_BAT"), QStringLiteral("Battery"), 15.0, qint64(1200)}));
        const platform::LinuxMachineSensors sensors(tree.proc(), tree.sys(), upower.address());
        EXPECT_EQ(sensors.battery(), (platform::BatteryReading{15, false, false}));
        EXPECT_EQ(sensors.batterySecondsLeft(), std::optional<qint64>(1200));
    }
    {
        // A daemon with a power supply but no battery. Its answer holds although the kernel's
        // files show a battery, so the 80 percent must not appear.
        PrivateUPower upower(false);
        ASSERT_TRUE(upower.isUp());
        ASSERT_TRUE(upower.mock(QStringLiteral("AddAC"), {QStringLiteral("mock_AC"), QStringLiteral("Mains")}));
        const platform::LinuxMachineSensors sensors(tree.proc(), tree.sys(), upower.address());
        EXPECT_EQ(sensors.battery(), (platform::BatteryReading{std::nullopt, false, true}));
        EXPECT_EQ(sensors.batterySecondsLeft(), std::nullopt);
    }
    {
        // The bus is gone: the kernel's files tell.
        QString address;
        {
            // Lives just long enough to give its address; the bus has ended when the sensors are
            // made, so they get an address where nothing answers.
            PrivateUPower upower(false);
            address = upower.address();
        }
        const platform::LinuxMachineSensors sensors(tree.proc(), tree.sys(), address);
        // The files give 80 percent and "Charging"; with no mains supply in the tree, that status
        // also stands for external power.
        EXPECT_EQ(sensors.battery(), (platform::BatteryReading{80, true, true}));
    }
}
