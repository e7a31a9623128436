/*
 * Checks three separate things: the head guard's settings record, the reading and playing of
 * scripted head samples, and the search for a Bluetooth output. The settings tests work through
 * the setters, count signals with spies and compare with the shared Defaults store, which must
 * hold no headGuard values when a test begins. The sample test parses text and plays the result
 * through a source that has to be started first. The output test runs fake pactl scripts and waits
 * for the answers.
 */
#include "HeadGuardFixture.h"

#include "foundation/Defaults.h"
#include "platform/devices/BluetoothOutput.h"
#include "platform/sensors/HeadMotionSource.h"
#include "sensors/HeadGuardSettings.h"
#include "support/FakeTools.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads the store directly, so a check shows what was written and not what a settings record holds
// in memory.
QVariant stored(const char *key)
{
    return Defaults::shared().value(QString::fromLatin1(key));
}

} // namespace

TEST(HeadGuardSettingsTest, AFreshInstallationReadsTheDefaults)
{
    const HeadGuardSettings settings;
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_EQ(settings.angle(), 35.0);
    EXPECT_EQ(settings.dwell(), 0.6);
    EXPECT_EQ(settings.dim(), 0.25);
    EXPECT_EQ(settings.blur(), 64.0);
    EXPECT_TRUE(settings.showMessage());
    EXPECT_TRUE(settings.autoDrift());
    EXPECT_FALSE(settings.postureEnabled());
    EXPECT_EQ(settings.postureAngle(), 15.0);
    EXPECT_EQ(settings.postureDwell(), 5.0);
}

// The spies tell three reactions apart. Setting the angle to 35, its default, is stored and gives
// tuning 1 but changed 0; the message switch raises both; auto drift leaves tuning at 2; the
// posture switch raises enabledAssigned.
TEST(HeadGuardSettingsTest, EveryAssignmentStoresAndReactsButNotifiesOnlyChanges)
{
    HeadGuardSettings settings;
    QSignalSpy changed(&settings, &HeadGuardSettings::changed);
    QSignalSpy tuning(&settings, &HeadGuardSettings::tuningAssigned);
    QSignalSpy enabled(&settings, &HeadGuardSettings::enabledAssigned);
    settings.setAngle(35);
    EXPECT_EQ(stored("headGuard.angle"), QVariant(35.0)) << "stored although unchanged";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(tuning.count(), 1);
    settings.setShowMessage(false);
    EXPECT_EQ(stored("headGuard.message"), QVariant(false));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tuning.count(), 2);
    settings.setAutoDrift(false);
    EXPECT_EQ(stored("headGuard.autoDrift"), QVariant(false));
    EXPECT_EQ(tuning.count(), 2) << "auto drift only stores";
    EXPECT_EQ(enabled.count(), 0);
    settings.setPostureEnabled(true);
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_EQ(HeadGuardSettings().postureEnabled(), true) << "a new record reads what was stored";
}

TEST(HeadGuardSettingsTest, ResetRestoresTheTuningAndLeavesBothSwitches)
{
    HeadGuardSettings settings;
    settings.setEnabled(true);
    settings.setPostureEnabled(true);
    settings.setAngle(50);
    settings.setDwell(1.2);
    settings.setDim(0.8);
    settings.setBlur(10);
    settings.setShowMessage(false);
    settings.setAutoDrift(false);
    settings.setPostureAngle(25);
    settings.setPostureDwell(20);
    // Created after the setters, so it counts only what reset() emits: eight values are restored
    // and auto drift stays silent, which leaves seven.
    QSignalSpy tuning(&settings, &HeadGuardSettings::tuningAssigned);
    settings.reset();
    EXPECT_EQ(tuning.count(), 7) << "every tuning value but auto drift reacts";
    EXPECT_TRUE(settings.isEnabled());
    EXPECT_TRUE(settings.postureEnabled());
    EXPECT_EQ(stored("headGuard.enabled"), QVariant(true));
    EXPECT_EQ(stored("headGuard.posture.enabled"), QVariant(true));
    // reset() writes the defaults into the store, so all eight keys must read back as values.
    const std::pair<const char *, QVariant> defaults[] = {
        {"headGuard.angle", 35.0},         {"headGuard.dwell", 0.6},         {"headGuard.dim", 0.25},
        {"headGuard.blur", 64.0},          {"headGuard.message", true},      {"headGuard.autoDrift", true},
        {"headGuard.posture.angle", 15.0}, {"headGuard.posture.dwell", 5.0},
    };
    for (const auto &[key, value] : defaults)
        EXPECT_EQ(stored(key), value) << key << ": stored again";
    EXPECT_EQ(settings.angle(), 35.0);
    EXPECT_FALSE(!settings.autoDrift());
}

TEST(HeadMotionScriptTest, ReadsSamplesAndSkipsWhatIsNotOne)
{
    // Three of the seven lines survive. The blank line, the plain text, the quaternion with three
    // parts and the time given as a string are dropped, while an unknown side costs only the
    // location.
    const QList<platform::HeadMotionSample> samples =
        platform::parseHeadMotionLines("{\"t\": 1.5, \"quaternion\": [1, 0, 0, 0], \"side\": \"left\"}\n"
                                       "\n"
                                       "not json\n"
                                       "{\"t\": 2, \"quaternion\": [1, 0, 0]}\n"
                                       "{\"t\": \"3\", \"quaternion\": [1, 0, 0, 0]}\n"
                                       "{\"t\": 4, \"quaternion\": [0, 0, 2, 0], \"side\": \"right\"}\n"
                                       "{\"t\": 5, \"quaternion\": [1, 0, 0, 0], \"side\": \"middle\"}\n");
    ASSERT_EQ(samples.size(), 3);
    EXPECT_EQ(samples[0].timestamp, 1.5);
    EXPECT_EQ(samples[0].location, platform::HeadSensorLocation::left);
    // The parts come in the order w, x, y, z. [0, 0, 2, 0] has length 2, and dividing by it gives
    // (0, 0, 1, 0).
    EXPECT_EQ(samples[1].attitude, QQuaternion(0, 0, 1, 0)) << "normalised";
    EXPECT_EQ(samples[1].location, platform::HeadSensorLocation::right);
    EXPECT_EQ(samples[2].location, platform::HeadSensorLocation::unknown);

    platform::ScriptedHeadMotionSource source(samples, false);
    QList<double> seen;
    QObject::connect(&source, &platform::HeadMotionSource::sample,
                     [&seen](const platform::HeadMotionSample &s) { seen.append(s.timestamp); });
    EXPECT_FALSE(source.next()) << "not before the updates start";
    source.startDeviceMotionUpdates();
    while (source.next()) {}
    EXPECT_EQ(seen, QList<double>({1.5, 4, 5}));
}

TEST(BluetoothOutputTest, ABluetoothSinkFromPactlCountsAsPresent)
{
    const QByteArray bluetooth = R"([{"name":"a","properties":{"device.bus":"pci"}},
                                     {"name":"b","properties":{"device.bus":"bluetooth"}}])";
    const QByteArray wired = R"([{"name":"a","properties":{"device.bus":"usb"}}])";
    EXPECT_TRUE(platform::hasBluetoothSink(bluetooth));
    EXPECT_FALSE(platform::hasBluetoothSink(wired));
    EXPECT_FALSE(platform::hasBluetoothSink("garbage"));

    FakeTools tools;
    struct Case
    {
        QByteArray script;
        bool present;
    };
    // The first script exits with 3 unless its arguments are exactly -f json list sinks, so a true
    // answer also proves the call. The last prints a valid empty list but fails, which must count
    // as not present.
    const Case cases[] = {
        {"[ \"$*\" = \"-f json list sinks\" ] || exit 3\ncat <<'E'\n" + bluetooth + "\nE\n", true},
        {"cat <<'E'\n" + wired + "\nE\n", false},
        {"echo '[]'; exit 1\n", false},
    };
    for (const Case &c : cases) {
        tools.add(QStringLiteral("pactl"), c.script);
        platform::PactlBluetoothOutput output;
        // Stays empty until the callback runs, so a missing answer cannot pass for false.
        std::optional<bool> answer;
        int answers = 0;
        output.check([&](bool present) {
            answer = present;
            ++answers;
        });
        output.check([&](bool) { ++answers; }); // joins the running query
        // The event loop has to run for the query to finish. Both callers must be answered, and
        // ten seconds is only the upper limit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers == 2; }, 10000));
        EXPECT_EQ(answer, c.present) << c.script.constData();
    }
}
