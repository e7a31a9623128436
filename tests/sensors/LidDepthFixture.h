/*
 * Runs a real LidDepth against the fakes, with time that moves only when a test moves it. tick()
 * is the step the other helpers are built on: it sets the lid angle, advances the clock by the
 * poll interval, polls, and lets the controller draw a frame if its display link is on. move() and
 * hold() repeat it for a lid in motion or at rest.
 */
#pragma once

#include "LidDepthFakes.h"
#include "foundation/Clock.h"
#include "sensors/LidDepthSettings.h"
#include "sensors/LidDepthStatus.h"

#include <cmath>
#include <gtest/gtest.h>

// A controller over fakes on a ManualClock, with the lid at `angle`
// (nothing: the sensor fails to read).
class LidDepthFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock goes in before the controller is built and comes out after it is destroyed, so
        // LidDepth never outlives the clock it reads.
        Clock::install(&clock);
        clock.advance(100'000);
        LidDepthParts parts{
            .sensorBackend =
                [this] {
                    auto backend = std::make_unique<ScriptedLidBackend>();
                    backend->discoveries = &discoveries;
                    backend->devices = {{true, ScriptedLidDevice::hundredths(&angle)}};
                    return std::unique_ptr<platform::LidSensorBackend>(std::move(backend));
                },
            .overlay = &overlay,
            .snapshotter = &stills,
            .streamer = &stream,
            .frameClock = &frames,
            .screens = &screens,
            .sleepWatch = &sleep,
            .access = &access,
            .powerLevel = [this] { return level; },
        };
        lid = std::make_unique<LidDepth>(std::move(parts));
    }
    void TearDown() override
    {
        lid.reset();
        Clock::install(nullptr);
    }

    LidDepthSettings &settings() { return *lid->settings(); }
    bool active() const { return lid->status()->active(); }
    void enable() { settings().setIsEnabled(true); }

    // One poll tick at the controller's interval with the lid at `a`, and one
    // display frame when the frame clock runs.
    void tick(std::optional<double> a)
    {
        angle = a;
        const double interval = lid->pollInterval() > 0 ? lid->pollInterval() : LidDepth::fastInterval;
        clock.advance(qint64(std::lround(interval * 1000)));
        lid->poll();
        // Asked after poll(), so a link that poll() starts gets its first frame in the same tick.
        if (lid->hasDisplayLink())
            lid->frame();
    }
    // The lid moving from `from` to `to` at `speed` degrees per second.
    void move(double from, double to, double speed)
    {
        const double start = now();
        const double duration = std::abs(to - from) / speed;
        double a = from;
        while (a != to) {
            // tick() advances the clock before polling, so the angle is worked out for the end of
            // the coming interval. From 120 to 90 at 60 degrees per second takes 0.5 s, and with
            // an interval of 0.1 s the first angle is 120 - 30 * 0.1 / 0.5 = 114. The last one is
            // exactly `to`, which ends the loop.
            const double e = now() + (lid->pollInterval() > 0 ? lid->pollInterval() : LidDepth::fastInterval) - start;
            a = e >= duration ? to : from + (to - from) * e / duration;
            tick(a);
        }
    }
    void hold(double a, double seconds)
    {
        const double until = now() + seconds;
        // The small margin keeps rounding in the sums from adding a tick.
        while (now() < until - 1e-9)
            tick(a);
    }
    double now() const { return double(clock.monotonicMs()) / 1000; }

    ManualClock clock;
    std::optional<double> angle = 120.0;
    FakeLidOverlay overlay;
    FakeLidStills stills;
    FakeLidStream stream;
    FakeLidFrames frames;
    FakeLidScreens screens;
    platform::LidSleepWatch sleep;
    FakeScreenAccess access;
    PowerLevel level = PowerLevel::normal;
    int discoveries = 0;
    std::unique_ptr<LidDepth> lid;
};
