/*
 * Tests DevicesModel, which turns audio sinks and Bluetooth devices into lists to show, and the
 * two platform sources it can sit on. The model tests mostly use scripted sources and a manual
 * clock, so that an answer, a failure or a ten-second wait happens just when the test says. The
 * BlueZDevices and PulseAudioOutputs tests run the real readers against a mock BlueZ on a private
 * bus and a private sound server. There the answers arrive through the event loop, so the tests
 * wait for signals, callbacks or values with a time limit.
 */
#include "monitor/DevicesModel.h"

#include "design/Haptics.h"
#include "foundation/Clock.h"
#include "platform/desktop/HapticFeedback.h"
#include "platform/devices/BluetoothDevices.h"
#include "platform/devices/PulseAudioOutputs.h"
#include "support/PrivateMockBus.h"
#include "support/PrivatePulseServer.h"
#include "support/ScriptedAudioOutputs.h"
#include "support/ScriptedBluetooth.h"

#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using platform::BluetoothDevice;
using platform::SinkFacts;

namespace {

// A model over a scripted server and scripted Bluetooth, on a clock the test
// moves.
struct Devices
{
    Devices() { Clock::install(&clock); }
    // The body runs before the members are destroyed, so the clock leaves use while it still
    // exists.
    ~Devices() { Clock::install(nullptr); }

    // Lets the clock pass `ms` and the debounce notice it.
    void pass(qint64 ms)
    {
        clock.advance(ms);
        model.pendingReload().check();
    }

    ManualClock clock;
    ScriptedAudioOutputs audio;
    ScriptedBluetooth bluetooth;
    // Holds pointers to the two sources, so it is declared after them: built last, destroyed
    // first.
    DevicesModel model{&audio, &bluetooth};
};

ScriptedAudioOutputs::Sink bluetoothSink(quint32 id, const QString &name)
{
    return {id, name, SinkFacts{.driver = "module-bluez5-device.c", .name = "bluez_sink.00", .bus = "bluetooth"}};
}

ScriptedAudioOutputs::Sink builtInSink(quint32 id)
{
    return {id, "Built-in Audio", SinkFacts{.driver = "module-alsa-card.c", .name = "alsa_output.pci", .bus = "pci"}};
}

} // namespace

TEST(DevicesModel, BluetoothSymbolFollowsNameThenKind)
{
    // A telling name wins whatever the kind says: AirPods Pro arrives as a headset and still gets
    // its own symbol, and the more specific AirPods Pro and Max come before plain AirPods. The
    // kind decides for names that say nothing, such as Logi M650, and a device with neither gets
    // the radio waves.
    const struct
    {
        const char *name;
        QString minorType;
        const char *symbol;
    } cases[] = {
        {"AirPods Pro", "audio-headset", "airpodspro"},
        {"My AirPods Max", "", "airpodsmax"},
        {"Tim's AirPods", "audio-headphones", "airpods"},
        {"Logi M650", platform::BlueZDevices::minorType("input-mouse"), "computermouse"},
        {"MX Keys", platform::BlueZDevices::minorType("input-keyboard"), "keyboard"},
        {"Magic Trackpad", "", "hand.point.up.left"},
        {"Jabra Evolve", platform::BlueZDevices::minorType("audio-headset"), "headphones"},
        {"Beats Flex", "", "headphones"},
        {"Kitchen Speaker", "", "hifispeaker"},
        {"Xbox Wireless", platform::BlueZDevices::minorType("input-gaming"), "gamecontroller"},
        {"Gadget", "", "dot.radiowaves.left.and.right"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DevicesModel::bluetoothSymbol(c.name, c.minorType), c.symbol) << c.name;
}

TEST(DevicesModel, OutputsFollowTheServerLeavingAggregatesOut)
{
    // Combined and null sinks are recognised by driver or factory and left out. The port tells a
    // screen from the built-in speaker on the same pci bus, so HDMI and DisplayPort outweigh the
    // bus; a sink that fits nothing gets the general speaker.
    const struct
    {
        ScriptedAudioOutputs::Sink sink;
        const char *symbol; // nullptr: not an output
    } cases[] = {
        {bluetoothSink(1, "Beats Studio"), "headphones"},
        {bluetoothSink(2, "AirPods Pro"), "airpodspro"},
        {{3, "Combined", SinkFacts{.driver = "module-combine-sink.c", .name = "combined"}}, nullptr},
        {{4, "Null Output", SinkFacts{.driver = "PipeWire", .name = "null", .factory = "support.null-audio-sink"}},
         nullptr},
        {{5, "Monitor HDMI",
          SinkFacts{
              .driver = "module-alsa-card.c", .bus = "pci", .portName = "hdmi-output-0", .portDescription = "HDMI"}},
         "tv"},
        {{6, "Dock", SinkFacts{.driver = "module-alsa-card.c", .bus = "pci", .portDescription = "DisplayPort"}}, "tv"},
        {{7, "USB Headset", SinkFacts{.driver = "module-alsa-card.c", .bus = "usb"}}, "cable.connector"},
        {builtInSink(8), "laptopcomputer"},
        {{9, "Living Room", SinkFacts{.driver = "module-raop-sink.c", .name = "raop_output.living"}}, "airplayaudio"},
        {{10, "Virtual", SinkFacts{.driver = "module-pipe-sink.c"}}, "speaker.wave.2"},
    };
    Devices devices;
    QList<ScriptedAudioOutputs::Sink> sinks;
    for (const auto &c : cases)
        sinks.append(c.sink);
    devices.audio.setSinks(sinks);

    // Built in the order of the table: the comparison below also fails when the model reorders the
    // server's sinks or changes their ids.
    QList<DevicesModel::AudioOutput> expected;
    for (const auto &c : cases) {
        if (c.symbol)
            expected.append({c.sink.id, c.sink.description, c.symbol});
    }
    EXPECT_EQ(devices.model.outputs(), expected);
}

TEST(DevicesModel, SameOutputsAndDefaultAgainNotifyNobody)
{
    Devices devices;
    devices.audio.setSinks({builtInSink(1), bluetoothSink(2, "Beats Studio")}, false);
    devices.audio.setDefault(2);
    ASSERT_EQ(devices.model.current(), 2u);
    EXPECT_EQ(devices.model.currentName(), "Beats Studio");

    QSignalSpy outputs(&devices.model, &DevicesModel::outputsChanged);
    QSignalSpy current(&devices.model, &DevicesModel::currentChanged);
    QSignalSpy shown(&devices.model, &DevicesModel::currentOutputChanged);
    devices.audio.setSinks({builtInSink(1), bluetoothSink(2, "Beats Studio")}, false);
    devices.audio.setDefault(2);
    devices.model.refreshOutputs();
    EXPECT_EQ(outputs.count() + current.count() + shown.count(), 0);
}

TEST(DevicesModel, NoCurrentOutputWhenTheDefaultIsNotListed)
{
    Devices devices;
    EXPECT_EQ(devices.model.current(), 0u);
    EXPECT_EQ(devices.model.currentName(), "");
    EXPECT_EQ(devices.model.currentSymbol(), "speaker.wave.2");
    devices.audio.setSinks({builtInSink(1)}, false);
    devices.audio.setDefault(7);
    // The server's id is passed on even though no output has it; the name is then empty and the
    // symbol the general speaker.
    EXPECT_EQ(devices.model.current(), 7u);
    EXPECT_EQ(devices.model.currentName(), "");
    EXPECT_EQ(devices.model.currentSymbol(), "speaker.wave.2");
}

TEST(DevicesModel, ChoosingAnOutputCountsOnlyWhenTheServerTakesIt)
{
    Devices devices;
    devices.audio.setSinks({builtInSink(1), bluetoothSink(2, "Beats Studio")}, false);
    devices.audio.setDefault(1);
    Haptics::shared()->reset();
    // The counts belong to the process, not to this test, so they start from zero here.
    platform::resetHapticCounts();

    // The current one again: asked for again, still current, and a tap.
    devices.model.chooseOutput(1);
    QTRY_COMPARE(platform::hapticCount(platform::HapticPattern::Alignment), 1);
    EXPECT_EQ(devices.audio.requests, QList<quint32>{1});
    EXPECT_EQ(devices.model.current(), 1u);

    // A switch the server refuses changes nothing and plays nothing.
    Haptics::shared()->reset();
    devices.audio.accept = false;
    QSignalSpy current(&devices.model, &DevicesModel::currentChanged);
    devices.model.chooseOutput(2);
    QTRY_COMPARE(devices.audio.requests.size(), 2);
    // The request is with the server by now; this lets its refusal arrive before the test claims
    // that nothing changed.
    QCoreApplication::processEvents();
    EXPECT_EQ(devices.model.current(), 1u);
    EXPECT_EQ(current.count(), 0);
    // Still the tap of the first choice: the platform's count was not reset in between.
    EXPECT_EQ(platform::hapticCount(platform::HapticPattern::Alignment), 1);

    devices.audio.accept = true;
    devices.model.chooseOutput(2);
    QTRY_COMPARE(devices.model.current(), 2u);
}

TEST(DevicesModel, UnforcedReadsWaitTenSecondsAfterTheLastGoodOne)
{
    Devices devices;
    devices.model.refreshBluetooth(false);
    ASSERT_EQ(devices.bluetooth.reads, 1);
    EXPECT_TRUE(devices.model.loading());
    // Asked again while it runs, even forced: dropped.
    devices.model.refreshBluetooth(true);
    EXPECT_EQ(devices.bluetooth.reads, 1);
    devices.bluetooth.answer({{"Keyboard K380", "input-keyboard", 80}});
    EXPECT_FALSE(devices.model.loading());
    EXPECT_TRUE(devices.model.loadedOnce());
    EXPECT_EQ(devices.model.lastBluetooth(), devices.clock.now());

    // An unforced read needs more than ten seconds since the last good one. Here that read ends at
    // 0 s; the requests at 5 and 10 s are dropped, the one at 11 s goes through.
    devices.pass(5000);
    devices.model.refreshBluetooth(false);
    devices.pass(5000); // exactly 10 s after the read: still too early
    devices.model.refreshBluetooth(false);
    EXPECT_EQ(devices.bluetooth.reads, 1);
    devices.pass(1000);
    devices.model.refreshBluetooth(false);
    EXPECT_EQ(devices.bluetooth.reads, 2);

    // The wall clock set back an hour does not hold the next read off.
    devices.bluetooth.answer({});
    devices.clock.setNow(devices.clock.now().addSecs(-3600));
    devices.pass(11000);
    // By the wall clock the last read now lies 3589 s in the future; the wait is counted by time
    // passed, 11 s, so the read starts.
    devices.model.refreshBluetooth(false);
    EXPECT_EQ(devices.bluetooth.reads, 3);
}

TEST(DevicesModel, DeviceListChangesLeadToOneForcedReadAfterTheLast)
{
    Devices devices;
    devices.model.refreshBluetooth(false);
    devices.bluetooth.answer({});
    ASSERT_EQ(devices.bluetooth.reads, 1);

    // The wait starts again with each change: the second comes at 1 s, nothing has been read at 2
    // s, and the one read comes by 2.5 s, 1.5 s after the last change.
    devices.audio.addSink(builtInSink(1));
    devices.pass(1000);
    devices.audio.addSink(bluetoothSink(2, "Beats Studio"));
    devices.pass(1000); // 2 s after the first change, 1 s after the second
    EXPECT_EQ(devices.bluetooth.reads, 1);
    // Within the throttle, yet read: the delayed read is forced.
    devices.pass(500);
    EXPECT_EQ(devices.bluetooth.reads, 2);
    devices.bluetooth.answer({});
    devices.pass(5000);
    EXPECT_EQ(devices.bluetooth.reads, 2);

    // A change of the default alone asks for no read.
    devices.audio.setDefault(2);
    devices.pass(2000);
    EXPECT_EQ(devices.bluetooth.reads, 2);
}

TEST(DevicesModel, FailedReadKeepsTheListAndRetriesAtOnce)
{
    Devices devices;
    // The first read fails (BlueZ absent): no devices, but no longer reading.
    devices.model.refreshBluetooth(false);
    devices.bluetooth.fail();
    EXPECT_TRUE(devices.model.loadedOnce());
    EXPECT_TRUE(devices.model.devices().isEmpty());
    // A failure leaves no time of a good read, so the next unforced request is not held back.
    EXPECT_FALSE(devices.model.lastBluetooth().isValid());

    devices.model.refreshBluetooth(false);
    ASSERT_EQ(devices.bluetooth.reads, 2);
    devices.bluetooth.answer({{"Mouse", "input-mouse", 50}});
    const QDateTime read = devices.model.lastBluetooth();
    devices.pass(11000);
    devices.model.refreshBluetooth(false);
    devices.bluetooth.fail(); // late: the bus gave up after 10 s
    EXPECT_EQ(devices.model.devices().size(), 1);
    EXPECT_EQ(devices.model.lastBluetooth(), read);
    EXPECT_FALSE(devices.model.loading());
    devices.model.refreshBluetooth(false);
    // The failed read did not restart the ten seconds: the last good one is 11 s old, so this
    // request reads at once. It is the fourth, after a failure, a success and a failure.
    EXPECT_EQ(devices.bluetooth.reads, 4);
}

TEST(DevicesModel, DevicesAreSortedWithTheirMainLevel)
{
    // Sorted by name, not in the order of the answer. A device without a battery figure has no
    // level at all instead of a zero, and a single figure comes as one level with an empty label.
    const QList<DevicesModel::BTDevice> devices = DevicesModel::devicesOf({
        {"Zeta Buds", "audio-headphones", 21},
        {"Alpha Keys", "input-keyboard", std::nullopt},
        {"Mid Pad", "", 20},
    });
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[0].name, "Alpha Keys");
    EXPECT_TRUE(devices[0].levels.isEmpty());
    EXPECT_EQ(devices[1].name, "Mid Pad");
    ASSERT_EQ(devices[1].levels.size(), 1);
    EXPECT_EQ(devices[1].levels[0].label, "");
    EXPECT_EQ(devices[1].levels[0].percent, 20);

    Devices model;
    model.model.refreshBluetooth(false);
    model.bluetooth.answer({{"Zeta Buds", "", 21}, {"Mid Pad", "", 20}});
    const QVariantList shown = model.model.devicesVariant();
    ASSERT_EQ(shown.size(), 2);
    // Sorting has put Mid Pad with 20 % first and Zeta Buds with 21 % second; the flag is set up
    // to and including 20 %.
    const auto low = [&](int i) { return shown[i].toMap()["levels"].toList()[0].toMap()["low"].toBool(); };
    EXPECT_TRUE(low(0));  // 20 %
    EXPECT_FALSE(low(1)); // 21 %

    // The same names and levels with another kind: no change to announce.
    QSignalSpy changed(&model.model, &DevicesModel::devicesChanged);
    model.model.refreshBluetooth(true);
    model.bluetooth.answer({{"Mid Pad", "input-mouse", 20}, {"Zeta Buds", "", 21}});
    EXPECT_EQ(changed.count(), 0);
}

namespace {

// BlueZ as dbusmock's template plays it, on a private bus standing in for the
// system bus.
struct PrivateBlueZ
{
    // Up only when the bus runs and the adapter was added; otherwise up stays false and the tests
    // stop at their first assertion. The variable leads BlueZDevices to this bus, so this object
    // has to exist before the reader is created.
    PrivateBlueZ()
        : bus(
            {.name = "org.bluez", .path = "/", .interface = "org.bluez.Mock", .templateName = "bluez5", .system = true})
    {
        if (bus.isUp()) {
            qputenv("VESK_TEST_SYSTEM_BUS", bus.address().toUtf8());
            up = bus.call("org.bluez.Mock", "AddAdapter", {QString("hci0"), QString("vesk-test")});
        }
    }
    ~PrivateBlueZ() { qunsetenv("VESK_TEST_SYSTEM_BUS"); }

    // Adds a device; connected, with its icon and, when given, its battery.
    bool add(const QString &address, const QString &alias, const QString &icon, bool connected,
             std::optional<int> battery = std::nullopt)
    {
        // BlueZ's form of a device path, with the colons of the address turned into underscores.
        // It has to match the path AddDevice creates, because the property calls below are made on
        // that object.
        const QString path = "/org/bluez/hci0/dev_" + QString(address).replace(':', '_');
        const QString mock = "org.freedesktop.DBus.Mock";
        bool ok =
            bus.call("org.bluez.Mock", "AddDevice", {QString("hci0"), address, alias})
            && bus.call(mock, "UpdateProperties",
                        {QString("org.bluez.Device1"), QVariantMap{{"Icon", icon}, {"Connected", connected}}}, path);
        // BlueZ gives the percentage as a byte, hence the uchar inside a D-Bus variant; an int
        // would go out with another type. Without a battery the Battery1 interface is simply
        // missing.
        if (ok && battery)
            ok = bus.call(mock, "AddProperty",
                          {QString("org.bluez.Battery1"), QString("Percentage"),
                           QVariant::fromValue(QDBusVariant(QVariant::fromValue(uchar(*battery))))},
                          path);
        return ok;
    }

    PrivateMockBus bus;
    bool up = false;
};

std::optional<QList<BluetoothDevice>> readNow(platform::BluetoothDevices &source)
{
    // Two layers: the outer one is empty until the callback has run, the inner one is empty when
    // the read failed. Callers get nullopt for a failed read and for no answer within 30 s alike.
    std::optional<std::optional<QList<BluetoothDevice>>> result;
    source.read([&](const std::optional<QList<BluetoothDevice>> &read) { result = read; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 30000))
        return std::nullopt;
    return *result;
}

} // namespace

TEST(BlueZDevices, ReadsConnectedDevicesWithTheirBattery)
{
    PrivateBlueZ bluez;
    ASSERT_TRUE(bluez.up) << bluez.bus.error().toStdString();
    ASSERT_TRUE(bluez.add("11:22:33:44:55:01", "AirPods Pro", "audio-headset", true, 15));
    ASSERT_TRUE(bluez.add("11:22:33:44:55:02", "Keyboard", "input-keyboard", true));
    ASSERT_TRUE(bluez.add("11:22:33:44:55:03", "Old Phone", "phone", false, 90));

    platform::BlueZDevices source;
    std::optional<QList<BluetoothDevice>> read = readNow(source);
    ASSERT_TRUE(read.has_value());
    QList<BluetoothDevice> devices = *read;
    // Sorted so that the comparison does not depend on the order in which the bus lists the
    // devices. Old Phone is missing from the expected list because it is not connected, battery or
    // not.
    std::sort(devices.begin(), devices.end(), [](auto &a, auto &b) { return a.name < b.name; });
    const QList<BluetoothDevice> expected{{"AirPods Pro", "audio-headset", 15}, {"Keyboard", "input-keyboard", {}}};
    EXPECT_EQ(devices, expected);
}

TEST(BlueZDevices, NoAnswerInTimeOrNoServiceIsAFailedRead)
{
    {
        PrivateBlueZ bluez;
        ASSERT_TRUE(bluez.up) << bluez.bus.error().toStdString();
        // The service takes longer than the reader waits.
        ASSERT_TRUE(bluez.bus.addMethod("GetManagedObjects", "", "a{oa{sa{sv}}}",
                                        "__import__('time').sleep(5); ret = {}", "org.freedesktop.DBus.ObjectManager"));
        platform::BlueZDevices slow(200);
        EXPECT_FALSE(readNow(slow).has_value());
    }
    // A bus without BlueZ on it.
    PrivateMockBus empty({.name = "org.vesk.Nothing", .path = "/", .interface = "org.vesk.Nothing"});
    ASSERT_TRUE(empty.isUp());
    qputenv("VESK_TEST_SYSTEM_BUS", empty.address().toUtf8());
    platform::BlueZDevices absent;
    EXPECT_FALSE(readNow(absent).has_value());
    qunsetenv("VESK_TEST_SYSTEM_BUS");
}

TEST(PulseAudioOutputs, NoSoundServerMeansNoOutputs)
{
    // A server address where nothing listens: the connection fails.
    const QByteArray previous = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/vesk-test-pulse");
    {
        platform::PulseAudioOutputs audio;
        QSignalSpy unavailable(&audio, &platform::PulseAudioOutputs::unavailable);
        // The failed connection is reported through the event loop, not by the constructor.
        ASSERT_TRUE(unavailable.wait(20000));
        EXPECT_TRUE(audio.sinks().isEmpty());
        EXPECT_EQ(audio.defaultSink(), 0u);

        ScriptedBluetooth bluetooth;
        DevicesModel model(&audio, &bluetooth);
        EXPECT_TRUE(model.outputs().isEmpty());
        EXPECT_EQ(model.current(), 0u);
        EXPECT_EQ(model.currentName(), "");

        bool answered = false;
        // Starts as true, so that a false below can only come from the callback.
        bool taken = true;
        audio.setDefaultSink(3, [&](bool ok) {
            answered = true;
            taken = ok;
        });
        QTRY_VERIFY(answered);
        EXPECT_FALSE(taken);
    }
    // A null value means the variable was not set before, which is not the same as set to nothing,
    // so it is removed again.
    if (previous.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", previous);
}

TEST(PulseAudioOutputs, FollowsTheServersSinksAndSetsItsDefault)
{
    PrivatePulseServer server;
    ASSERT_TRUE(server.isUp()) << server.error().toStdString();
    platform::PulseAudioOutputs audio;
    QSignalSpy changed(&audio, &platform::AudioOutputs::changed);
    QTRY_VERIFY_WITH_TIMEOUT(audio.isConnected(), 20000);
    const auto names = [&] {
        QStringList list;
        for (const platform::AudioSink &sink : audio.sinks())
            list << sink.name;
        return list;
    };
    // The null sink is the server's default, but it plays nowhere: no
    // output, and so no default among the outputs.
    EXPECT_EQ(names(), QStringList{"Pipe"});
    EXPECT_EQ(audio.sinks().constFirst().transport, platform::AudioTransport::other);
    EXPECT_EQ(audio.defaultSink(), 0u);

    // A new sink comes as a change of the list; a combined one stays out.
    const auto listChanges = [&] {
        // The first argument of changed tells whether the list itself changed; signals with false
        // are left uncounted.
        int count = 0;
        for (const QList<QVariant> &signal : changed)
            count += signal.constFirst().toBool() ? 1 : 0;
        return count;
    };
    changed.clear();
    ASSERT_FALSE(server
                     .pactl({"load-module", "module-pipe-sink", "sink_name=second",
                             "file=" + server.folder() + "/second.fifo", "sink_properties=device.description=Second"})
                     .isNull());
    QTRY_VERIFY_WITH_TIMEOUT(names() == QStringList({"Pipe", "Second"}), 20000);
    EXPECT_GE(listChanges(), 1);
    changed.clear();
    ASSERT_FALSE(server.pactl({"load-module", "module-combine-sink", "sink_name=both", "slaves=pipe,second"}).isNull());
    // The names stay the same, so waiting for them would prove nothing: the list signal shows that
    // the combined sink has been noticed before the names are checked.
    QTRY_VERIFY_WITH_TIMEOUT(listChanges() >= 1, 20000);
    EXPECT_EQ(names(), QStringList({"Pipe", "Second"}));

    const quint32 second = audio.sinks().at(1).id;
    std::optional<bool> taken;
    audio.setDefaultSink(second, [&](bool ok) { taken = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(taken.has_value(), 20000);
    EXPECT_TRUE(*taken);
    // The server's consent and the new default can arrive separately, so the default is waited for
    // on its own.
    QTRY_COMPARE_WITH_TIMEOUT(audio.defaultSink(), second, 20000);
    // Asked of the server itself, which answers with the sink's name, second, not the description
    // Second that the outputs show.
    EXPECT_EQ(server.pactl({"get-default-sink"}), "second");

    ScriptedBluetooth bluetooth;
    DevicesModel model(&audio, &bluetooth);
    // The model is created after the sinks are known, so it has to take over the present state and
    // cannot count on a signal.
    EXPECT_EQ(model.currentName(), "Second");
    EXPECT_EQ(model.currentSymbol(), "speaker.wave.2");

    // The server goes away: no outputs, no default.
    QSignalSpy unavailable(&audio, &platform::PulseAudioOutputs::unavailable);
    server.stop();
    ASSERT_TRUE(unavailable.wait(20000));
    EXPECT_TRUE(audio.sinks().isEmpty());
    EXPECT_EQ(audio.defaultSink(), 0u);
    EXPECT_TRUE(model.outputs().isEmpty());
    EXPECT_EQ(model.current(), 0u);
}
