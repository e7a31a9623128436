#pragma once

#include "foundation/ClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QQuaternion>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class BluetoothOutput;
class HeadMotionSource;
struct HeadMotionSample;
} // namespace platform

enum class HeadSensorSide { left, right, unknown };

// The head's pose relative to the calibrated forward pose (the sensor's own
// frame until the first calibration), in degrees: yaw positive to the right,
// pitch positive tilted back; the timestamp is the sample's own, in seconds.
struct HeadPose
{
    double yaw = 0;
    double pitch = 0;
    double roll = 0;
    double timestamp = 0;
    friend bool operator==(const HeadPose &, const HeadPose &) = default;

    static HeadPose fromAttitude(const QQuaternion &attitude, double timestamp);
};

// What the sensor is doing. Two tracking states are equal only with the same side.
struct HeadTrackerState
{
    enum Kind { tracking, unsupported, denied, restricted, waitingForPermission, waitingForHeadphones };
    Kind kind = waitingForPermission;
    HeadSensorSide side = HeadSensorSide::unknown;

    static HeadTrackerState trackingFrom(HeadSensorSide side) { return {tracking, side}; }
    bool isTracking() const { return kind == tracking; }
    // "tracking", "unsupported", "denied", "restricted", "waitingForPermission", "waitingForHeadphones".
    QString name() const;
    // "left", "right" or "unknown".
    QString sideName() const;
    friend bool operator==(const HeadTrackerState &a, const HeadTrackerState &b)
    {
        return a.kind == b.kind && (a.kind != tracking || a.side == b.side);
    }
};

// Turns a head-tracking headset's motion stream into poses relative to a
// calibrated forward pose, and keeps an honest state of the sensor. Every
// pose goes to `onSample`; every change of the state, the calibration or the
// route flag to `onState`. It watches for a stream gone silent (2 s), for a
// Bluetooth audio output coming back (every 2 s), and answers a connected
// headset that stays silent for 20 s with one reconnect. Main thread only.
class HeadTracker : public QObject
{
    Q_OBJECT
public:
    using SourceFactory = std::function<std::unique_ptr<platform::HeadMotionSource>()>;

    static constexpr qint64 kConnectGraceMs = 20000;
    static constexpr qint64 kStaleIntervalMs = 2000;
    static constexpr int kTickMs = 500;

    // Makes its first manager with `makeSource` (and a new one on every
    // reconnect); `bluetooth` must outlive the tracker.
    HeadTracker(SourceFactory makeSource, platform::BluetoothOutput &bluetooth, QObject *parent = nullptr);
    ~HeadTracker() override;

    HeadTrackerState state() const { return m_state; }
    bool isCalibrated() const { return m_calibrated; }
    bool routedAway() const { return m_routedAway; }
    bool isRunning() const { return m_running; }

    std::function<void(const HeadPose &)> onSample;
    std::function<void()> onState;

    void start();
    void stop();
    // A fresh manager, the calibration dropped, then start.
    void reconnect();
    // Makes the latest raw attitude the forward reference; false before any sample.
    bool calibrate();
    // The state from the manager's availability and the permission.
    void refreshState();

    // The stale timer's tick (every 0.5 s while running): the silent-stream
    // check, and every fourth tick the Bluetooth route check.
    void tick();
    // The permission timer's tick (every 0.5 s while the permission is undecided).
    void checkPermission();

    platform::HeadMotionSource &source() const { return *m_source; }
    bool hasStaleTimer() const { return m_staleTimer.isActive(); }
    bool hasPermissionTimer() const { return m_permissionTimer.isActive(); }
    // The one-shot wait after a connect; tests move the clock and check it.
    ClockTimer &connectCheck() { return m_connectCheck; }

private:
    void attach();
    void handleSample(const platform::HeadMotionSample &sample);
    void handleError(const QString &description);
    void handleConnect();
    void handleDisconnect();
    void routeChecked(bool present);
    void setState(HeadTrackerState state);
    void setCalibrated(bool calibrated);
    void setRoutedAway(bool routedAway);
    void notify();

    SourceFactory m_makeSource;
    platform::BluetoothOutput &m_bluetooth;
    std::unique_ptr<platform::HeadMotionSource> m_source;
    HeadTrackerState m_state;
    bool m_calibrated = false;
    bool m_routedAway = false;
    bool m_running = false;
    std::optional<QQuaternion> m_reference;
    std::optional<QQuaternion> m_lastAttitude;
    std::optional<qint64> m_lastSampleAt; // Clock's monotonic count
    QTimer m_staleTimer;
    QTimer m_permissionTimer;
    ClockTimer m_connectCheck;
    bool m_autoReconnectArmed = true;
    int m_routeTick = 0;
};
