#pragma once

#include "foundation/Clock.h"
#include "foundation/Hotkeys.h"
#include "platform/devices/BluetoothOutput.h"
#include "platform/sensors/HeadMotionSource.h"
#include "platform/session/ScreenLockWatch.h"
#include "sensors/HeadGuard.h"
#include "support/FakeGlobalHotkeys.h"

#include <QList>
#include <QPointer>
#include <memory>

// A headset the test feeds by hand; it counts how often its stream started.
class FedHeadMotionSource final : public platform::HeadMotionSource
{
public:
    bool available = true;
    platform::MotionAuthorization authorized = platform::MotionAuthorization::authorized;
    bool active = false;
    int motionStarts = 0;

    bool isDeviceMotionAvailable() const override { return available; }
    bool isDeviceMotionActive() const override { return active; }
    platform::MotionAuthorization authorization() const override { return authorized; }
    bool supportsConnectionStatus() const override { return true; }
    void startConnectionStatusUpdates() override {}
    void stopConnectionStatusUpdates() override {}
    void startDeviceMotionUpdates() override
    {
        active = true;
        ++motionStarts;
    }
    void stopDeviceMotionUpdates() override { active = false; }

    // A head turned `yaw` degrees right and tilted `pitch` back at sample time `t`.
    void feed(double t, double yaw, double pitch = 0, double roll = 0,
              platform::HeadSensorLocation side = platform::HeadSensorLocation::left)
    {
        emit sample({t, QQuaternion::fromEulerAngles(float(pitch), float(-yaw), float(roll)), side});
    }
};

// Answers at once with what the test set.
class FakeBluetoothOutput final : public platform::BluetoothOutput
{
public:
    bool present = true;
    int checks = 0;
    void check(std::function<void(bool)> done) override
    {
        ++checks;
        done(present);
    }
};

// The devices of a guard or tracker under test, on a manual clock.
struct HeadGuardRig
{
    HeadGuardRig() { Clock::install(&clock); }
    ~HeadGuardRig() { Clock::install(nullptr); }

    // The newest manager the tracker made.
    FedHeadMotionSource &source() { return *sources.last(); }
    HeadTracker::SourceFactory factory()
    {
        return [this] {
            auto made = std::make_unique<FedHeadMotionSource>();
            made->available = available;
            sources.append(made.get());
            return made;
        };
    }
    HeadGuardDevices devices() { return {factory(), bluetooth, lockWatch, hotkeys}; }

    ManualClock clock;
    bool available = true;
    QList<QPointer<FedHeadMotionSource>> sources;
    FakeBluetoothOutput bluetooth;
    platform::ScreenLockWatch lockWatch;
    FakeGlobalHotkeys keys;
    Hotkeys hotkeys{keys};
};

// A guard over a rig, with a sample clock the scripts advance.
class HeadGuardScript : public HeadGuardRig
{
public:
    HeadGuardScript() { guard.start(); }

    // A sample every step (1/8 s: sample times stay exact) from `t`, the
    // script's time, over `seconds` (both ends included), the head held at
    // `yaw` and `pitch`; `t` is left one step past the last sample.
    static constexpr double kStep = 0.125;
    void hold(double seconds, double yaw, double pitch = 0, double roll = 0)
    {
        const int steps = int(seconds / kStep + 0.5);
        for (int i = 0; i <= steps; ++i) {
            source().feed(t, yaw, pitch, roll);
            if (i < steps)
                t += kStep;
        }
        t += kStep;
    }
    // Holds still facing forward until the guard calibrates itself.
    void settle() { hold(1.5, 0); }
    // Facing forward, the forward pose set anew (which also clears the effects).
    void recalibrate()
    {
        hold(0, 0);
        guard.calibrate();
    }

    HeadGuard guard{devices()};
    double t = 100;
};
