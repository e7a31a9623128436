/*
 * Checks how LidAngleSensor picks a device and turns its raw reports into degrees, with scripted
 * devices in place of hardware. Each sensor takes ownership of a ScriptedLidBackend, so a test
 * that wants to change or inspect a device keeps its own shared pointer to it. The cases go from
 * decoding, through a reading refused after the device was accepted, to the choice among several
 * devices and a backend that does not open.
 */
#include "sensors/LidAngleSensor.h"
#include "LidDepthFakes.h"
#include "sensors/LidDepthStatus.h"

#include <gtest/gtest.h>

namespace {

// The list holds int so that bytes above 0x7F, such as 0x8C, can stand in braces without a
// narrowing error; char(b) keeps their bits.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// A sensor over one built-in device answering `seven` to report 7 and `one`
// to report 1.
std::unique_ptr<LidAngleSensor> sensorAnswering(const QByteArray &seven, const QByteArray &one,
                                                std::shared_ptr<ScriptedLidDevice> *kept = nullptr)
{
    auto device = std::make_shared<ScriptedLidDevice>();
    device->answer = [seven, one](std::uint8_t id) { return id == 7 ? seven : id == 1 ? one : QByteArray(); };
    if (kept)
        *kept = device;
    auto backend = std::make_unique<ScriptedLidBackend>();
    backend->devices = {{true, device}};
    return std::make_unique<LidAngleSensor>(std::move(backend));
}

TEST(LidAngleSensorTest, DecodesEitherReportAndRefusesMalformedOnes)
{
    struct Case
    {
        const char *name;
        QByteArray seven, one;
        std::optional<double> angle;
        std::optional<LidAngleSensor::Resolution> resolution;
    };
    using R = LidAngleSensor::Resolution;
    // Values are little-endian after the id: 0x10 0x27 0 0 is 0x2710 = 10000, or 100.00 degrees,
    // and 0x5A 0x00 is 90. An empty array makes the request fail.
    const Case cases[] = {
        {"hundredths", bytes({0x07, 0x10, 0x27, 0, 0}), {}, 100.0, R::hundredthsOfADegree},
        {"whole degrees after report 7 failed", {}, bytes({0x01, 0x5A, 0x00}), 90.0, R::wholeDegrees},
        {"report 7 with another id falls to report 1", bytes({0x08, 0x10, 0x27, 0, 0}), bytes({0x01, 0x5A, 0}), 90.0,
         R::wholeDegrees},
        {"4-byte hundredths, 2-byte degrees", bytes({0x07, 0x10, 0x27, 0}), bytes({0x01, 0x5A}), {}, {}},
        {"first byte not the id", bytes({0x01, 0x10, 0x27, 0, 0}), bytes({0x07, 0x5A, 0}), {}, {}},
        {"360.00 kept", bytes({0x07, 0xA0, 0x8C, 0, 0}), {}, 360.0, R::hundredthsOfADegree},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto sensor = sensorAnswering(c.seven, c.one);
        EXPECT_EQ(sensor->isUsable(), c.angle.has_value());
        EXPECT_EQ(sensor->resolution(), c.resolution);
        EXPECT_EQ(sensor->read(), c.angle);
        // The manager depends on the backend opening, so it is there even in the cases where no
        // device was usable.
        EXPECT_TRUE(sensor->hasManager());
    }
}

TEST(LidAngleSensorTest, AnAngleAbove360IsRejectedAndTraced)
{
    QByteArray seven = bytes({0x07, 0x10, 0x27, 0, 0});
    std::shared_ptr<ScriptedLidDevice> device;
    // The sensor has to accept the device with a good 100.00 first; the kept pointer then lets the
    // test swap the answer under it.
    auto sensor = sensorAnswering(seven, {}, &device);
    ASSERT_TRUE(sensor->isUsable());
    device->answer = [](std::uint8_t) { return bytes({0x07, 0xA1, 0x8C, 0, 0}); }; // 36001
    EXPECT_EQ(sensor->read(), std::nullopt);
    EXPECT_EQ(sensor->lastRead().rejectedDegrees, 360.01);
    EXPECT_EQ(sensor->lastRead().length, 5);
    EXPECT_EQ(sensor->lastRead().bytes, bytes({0x07, 0xA1, 0x8C, 0, 0}));
    // The next read starts a fresh trace.
    device->answer = [](std::uint8_t) { return QByteArray(); };
    EXPECT_EQ(sensor->read(), std::nullopt);
    EXPECT_EQ(sensor->lastRead().rejectedDegrees, std::nullopt);
    EXPECT_NE(sensor->lastRead().status, 0);
}

TEST(LidAngleSensorTest, OnlyABuiltInDeviceThatAnswersIsKept)
{
    std::optional<double> angle = 120.0;
    auto external = ScriptedLidDevice::hundredths(&angle);
    auto silent = std::make_shared<ScriptedLidDevice>();
    auto builtIn = ScriptedLidDevice::hundredths(&angle);
    auto backend = std::make_unique<ScriptedLidBackend>();
    // Were the external device asked, it would answer 120, so its zero requests show that it is
    // passed over by its flag. The silent one fails both reports and must not end the search
    // before the third.
    backend->devices = {{false, external}, {true, silent}, {true, builtIn}};
    LidAngleSensor sensor(std::move(backend));
    EXPECT_TRUE(sensor.isUsable());
    EXPECT_EQ(external->requests, 0);
    EXPECT_EQ(silent->requests, 2); // both formats tried
    EXPECT_EQ(sensor.read(), 120.0);

    bool closed = false;
    auto unopened = std::make_unique<ScriptedLidBackend>();
    unopened->opens = false;
    unopened->closed = &closed;
    LidAngleSensor none(std::move(unopened));
    EXPECT_FALSE(none.isUsable());
    EXPECT_FALSE(none.hasManager());
    EXPECT_EQ(none.read(), std::nullopt);
}

} // namespace
