#pragma once

#include "foundation/ClockTimer.h"
#include "sensors/HeadDwellTrigger.h"
#include "sensors/HeadForwardDrift.h"
#include "sensors/HeadGuardSettings.h"
#include "sensors/HeadGuardStatus.h"
#include "sensors/HeadTracker.h"

#include <QObject>
#include <memory>
#include <optional>

class HeadGuardOverlay;
class Hotkeys;

namespace platform {
class BluetoothOutput;
class ScreenLockWatch;
} // namespace platform

// What the head guard reads the world through.
struct HeadGuardDevices
{
    HeadTracker::SourceFactory makeSource;
    platform::BluetoothOutput &bluetooth;
    // Locks and unlocks, screen saver on and off: sensing sleeps meanwhile.
    platform::ScreenLockWatch &sleepWatch;
    Hotkeys &hotkeys;
};

// The head guard: turns each head pose into the privacy blur (head turned
// away) and the posture reminder (head tilted back too long), each behind
// its own dwell trigger; calibrates the forward pose by itself when the head
// holds still, absorbs slow drift, lets Esc snooze a reminder, and stops
// reading motion while the session is locked or the screen saver runs. The
// page watches it for live angles. Main thread only.
class HeadGuard : public QObject
{
    Q_OBJECT
public:
    enum class Preview { privacy, posture };

    static constexpr quint32 kEscapeKeyCode = 53;
    static constexpr int kSnoozeSeconds = 60;
    static constexpr double kPublishInterval = 0.1;
    static constexpr double kPostureMinDim = 0.35;

    // The devices must outlive the guard.
    explicit HeadGuard(HeadGuardDevices devices, QObject *parent = nullptr);
    ~HeadGuard() override;

    // The program's guard over this system's devices, made on first use;
    // a test may put its own in place (nullptr returns to the program's).
    static HeadGuard &shared();
    static void install(HeadGuard *guard);

    HeadGuardSettings &settings() { return m_settings; }
    HeadGuardStatus &status() { return m_status; }
    HeadTracker &tracker() { return m_tracker; }
    HeadGuardOverlay &overlay() { return *m_overlay; }
    bool isRunning() const { return m_running; }
    int watchers() const { return m_watchers; }
    const HeadDwellTrigger &privacyTrigger() const { return m_trigger; }
    const HeadDwellTrigger &postureTrigger() const { return m_postureTrigger; }
    const HeadForwardDrift &drift() const { return m_drift; }
    std::optional<Preview> preview() const { return m_preview; }
    // The end of a preview; tests move the clock and check it.
    ClockTimer &previewTimer() { return m_previewTimer; }

    // Starts sensing when a switch is on and safe mode is off.
    void start();
    void stop();
    // An open page counts as a watcher: live angles, and sensing even with
    // both switches off (never in safe mode).
    void setWatching(bool active);

    void calibrate();
    void reconnect();
    void requestPreview(Preview kind);

    // The settings' reactions.
    void applyEnabled();
    void applyTuning();
    void refreshOverlay();

    // The posture text with the angle it names.
    QString postureMessage() const;
    // The Esc hot key's action while a reminder shows.
    void snoozePosture();

private:
    void handleSample(const HeadPose &pose);
    void syncStatus();
    void clearEffects();
    void setPostureReminding(bool on);
    void startSensing();
    void sleepChanged(bool asleep);

    HeadGuardDevices m_devices;
    HeadGuardSettings m_settings;
    HeadGuardStatus m_status;
    HeadTracker m_tracker;
    std::unique_ptr<HeadGuardOverlay> m_overlay;
    HeadDwellTrigger m_trigger{35, 0.6, 8, 0.25};
    HeadDwellTrigger m_postureTrigger{15, 5, 7, 1.0};
    HeadForwardDrift m_drift;
    int m_watchers = 0;
    bool m_running = false;
    bool m_screensAsleep = false;
    QMetaObject::Connection m_sleepObserver;
    double m_lastPublish = 0;
    std::optional<Preview> m_preview;
    ClockTimer m_previewTimer;
    std::optional<quint32> m_escapeKey;
    double m_lastPitch = 0;
    std::optional<HeadPose> m_settleCandidate;
};
