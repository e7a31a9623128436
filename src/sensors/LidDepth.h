#pragma once

#include "foundation/PowerLevel.h"
#include "platform/sensors/LidScreens.h"
#include "sensors/LidDepthSettings.h"
#include "sensors/LidDepthStatus.h"
#include "sensors/LidGeometry.h"
#include "sensors/LidMotion.h"

#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class LidAngleSensor;
class LidDepthOverlayPort;
class LidStillSource;
class LidLiveSource;
class LidFrameClock;
class ClockTimer;

namespace platform {
class LidSensorBackend;
class LidSleepWatch;
class ScreenRecordingAccess;
} // namespace platform

// What the controller works with; the host's by default, fakes in tests.
struct LidDepthParts
{
    std::function<std::unique_ptr<platform::LidSensorBackend>()> sensorBackend;
    LidDepthOverlayPort *overlay = nullptr;
    LidStillSource *snapshotter = nullptr;
    LidLiveSource *streamer = nullptr;
    LidFrameClock *frameClock = nullptr;
    platform::LidScreens *screens = nullptr;
    platform::LidSleepWatch *sleepWatch = nullptr;
    platform::ScreenRecordingAccess *access = nullptr;
    std::function<PowerLevel()> powerLevel;
};

// The lid depth effect's controller: samples the lid angle on an adaptive
// timer, decides from the angle, its speed and its history when the effect
// starts and ends, orders the picture sources and the overlay about, drives
// the frame clock while the overlay is up, and follows sleep, wake and
// screen changes. Every time it reads is the shared Clock's monotonic count.
// Main thread.
class LidDepth : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lid depth controller is shared")
    Q_PROPERTY(LidDepthSettings *settings READ settings CONSTANT)
    Q_PROPERTY(LidDepthStatus *status READ status CONSTANT)
public:
    static constexpr double fastInterval = 1.0 / 30;
    static constexpr int failuresToEnd = 31;

    struct PreviewRun
    {
        double startedAt = 0, open = 0, shut = 0;
        double closing = 1.4, hold = 0.8, opening = 0.6;
    };

    explicit LidDepth(LidDepthParts parts, QObject *parent = nullptr);
    ~LidDepth() override;

    // The program's controller, made on first use; tests may put their own
    // in its place (nullptr restores).
    static LidDepth &shared();
    static void installShared(LidDepth *controller);
    // The host's parts.
    static LidDepthParts hostParts();

    LidDepthSettings *settings() const { return m_settings; }
    LidDepthStatus *status() const { return m_status; }

    // Launch entry and safe mode's way back: starts sensing when enabled and
    // safe mode is off.
    void start();
    void stop();
    // The answer to every assignment of the enabled setting.
    void enabledDidChange();
    // A page shown (true) or gone (false).
    Q_INVOKABLE void setWatching(bool watching);
    // Closes and reopens the lid in script, when enabled, sensing, awake,
    // idle and not previewing already.
    Q_INVOKABLE void simulate();
    // Whether this machine has a usable lid sensor; asked once.
    Q_INVOKABLE bool probeSensor();

    // One tick of the poll timer and one display frame (the timers call them;
    // tests call them after moving the clock).
    void poll();
    void frame();

    static double powerInterval(PowerLevel level);
    static double progress(const LidDepthSettings &settings, double angle);
    LidDepthTuning makeTuning() const;

    // What the rules keep, for the page and for tests.
    bool isRunning() const { return m_running; }
    int watchers() const { return m_watchers; }
    double pollInterval() const { return m_pollInterval; }
    // The poll timer's allowed lateness, in seconds.
    double pollTolerance() const;
    bool hasDisplayLink() const { return m_displayLink; }
    bool isClosingOut() const { return m_isClosingOut; }
    bool isSuspended() const { return m_isSuspended; }
    bool isCapturePending() const { return m_isCapturePending; }
    bool isPreviewing() const { return m_preview.has_value(); }
    std::optional<PreviewRun> preview() const { return m_preview; }
    bool timeoutAwaitingRelease() const { return m_timeoutAwaitingRelease; }
    std::optional<double> timeoutReferenceAngle() const { return m_timeoutReferenceAngle; }
    int consecutiveFailedReads() const { return m_consecutiveFailedReads; }
    double rawAngle() const { return m_rawAngle; }
    double peakAngle() const { return m_peakAngle; }
    const LidSpring &visualAngle() const { return m_visualAngle; }
    bool isWarmed() const { return m_warmed; }
    bool hasSensor() const { return m_sensor != nullptr; }

private:
    static constexpr double kNever = -std::numeric_limits<double>::max();

    double now() const;
    void startSensing();
    void setPollInterval(double interval);
    void refreshBuiltInDisplay();
    std::optional<platform::LidScreen> builtInScreen() const;
    void setActive(bool active);
    void activate();
    void deactivate();
    void capturePicture(bool seedOverlay);
    void showStill(const struct LidPicture &picture);
    void finishClosingOut();
    void startDisplayLink();
    void stopDisplayLink();
    void prewarm();
    void resetMotion();
    void handleSleep();
    void handleWake();
    void handleScreenChange();
    void connectObservers();
    void disconnectObservers();
    // The poll tick's decision (step 10): whether the effect should be on.
    bool decide(double a, double v, double t);
    void applyDecision(bool want, double a, double t);
    void rebuildFilters();

    LidDepthParts m_parts;
    LidDepthSettings *m_settings;
    LidDepthStatus *m_status;
    std::unique_ptr<LidAngleSensor> m_sensor;
    bool m_running = false;
    int m_watchers = 0;
    QList<QMetaObject::Connection> m_observers;
    int m_pictureTask = 0; // generation of the pending still capture; 0: none
    QTimer m_pollTimer;
    double m_pollInterval = 0;
    bool m_displayLink = false;
    double m_lastFrameTime = 0;
    double m_lastPublishTime = 0;
    bool m_warmed = false;
    double m_rawAngle = 0;
    double m_angularVelocity = 0;
    std::optional<double> m_lastChangedAngle;
    double m_lastChangeTime = 0;
    double m_lastClosingTime = kNever;
    LidSpring m_visualAngle;
    int m_consecutiveFailedReads = 0;
    double m_startedAt = 0;
    std::optional<PreviewRun> m_preview;
    bool m_isSuspended = false;
    bool m_isCapturePending = false;
    double m_motionIntent = kNever; // when the lid last moved down
    std::optional<double> m_openDwellSince;
    std::optional<double> m_timeoutReferenceAngle;
    double m_timeoutReferenceTime = 0;
    bool m_timeoutAwaitingRelease = false;
    bool m_wasTimeoutEnabled = false;
    bool m_isClosingOut = false;
    double m_closingOutStartedAt = 0;
    std::optional<quint32> m_builtInDisplay;
    std::optional<QRect> m_builtInFrame;
    double m_peakAngle = 0;
    double m_lowestRunAngle = 0;
    int m_prewarmTask = 0;
    std::unique_ptr<ClockTimer> m_prewarmPause;
};
