/*
 * Runs a headphone motion source and turns its raw attitudes into poses, while deriving one state
 * from availability, permission and whether samples arrive. Samples flow from the source through
 * `handleSample` to `onSample`; changes of state, calibration or route go through the small
 * setters to `onState`. Two repeating timers look for silence, a returning audio route and a
 * permission decision, and a one-shot timer follows a connect. Recovery goes through `reconnect`,
 * which replaces the source and calls `start`.
 */
#include "sensors/HeadTracker.h"

#include "SensorsLog.h"
#include "foundation/Clock.h"
#include "platform/devices/BluetoothOutput.h"
#include "platform/sensors/HeadMotionSource.h"

#include <QVector3D>

using platform::HeadMotionSample;
using platform::MotionAuthorization;

HeadPose HeadPose::fromAttitude(const QQuaternion &attitude, double timestamp)
{
    const QVector3D euler = attitude.toEulerAngles(); // pitch (x), yaw (y), roll (z)
    // Qt gives the angles in degrees. Its yaw sign is flipped so that right is positive: a turn of
    // 30 about y becomes a yaw of -30.
    return {-double(euler.y()), double(euler.x()), double(euler.z()), timestamp};
}

QString HeadTrackerState::name() const
{
    switch (kind) {
    case tracking:
        return QStringLiteral("tracking");
    case unsupported:
        return QStringLiteral("unsupported");
    case denied:
        return QStringLiteral("denied");
    case restricted:
        return QStringLiteral("restricted");
    case waitingForPermission:
        return QStringLiteral("waitingForPermission");
    case waitingForHeadphones:
        break;
    }
    return QStringLiteral("waitingForHeadphones");
}

QString HeadTrackerState::sideName() const
{
    switch (side) {
    case HeadSensorSide::left:
        return QStringLiteral("left");
    case HeadSensorSide::right:
        return QStringLiteral("right");
    case HeadSensorSide::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

HeadTracker::HeadTracker(SourceFactory makeSource, platform::BluetoothOutput &bluetooth, QObject *parent)
    : QObject(parent)
    , m_makeSource(std::move(makeSource))
    , m_bluetooth(bluetooth)
    , m_connectCheck(this)
{
    m_staleTimer.setInterval(kTickMs);
    m_permissionTimer.setInterval(kTickMs);
    connect(&m_staleTimer, &QTimer::timeout, this, &HeadTracker::tick);
    connect(&m_permissionTimer, &QTimer::timeout, this, &HeadTracker::checkPermission);
    connect(&m_connectCheck, &ClockTimer::timeout, this, [this] {
        if (!m_state.isTracking() && m_running) {
            // Disarmed before reconnecting, so a headset that connects again but stays silent does
            // not cause a loop. A first sample or a disconnect arms it again.
            m_autoReconnectArmed = false;
            reconnect();
        }
    });
    m_source = m_makeSource();
    attach();
    refreshState();
}

HeadTracker::~HeadTracker()
{
    // Members, the source among them, are destroyed after this body, and nothing they set off may
    // reach the owner's callbacks.
    onSample = nullptr;
    onState = nullptr;
}

void HeadTracker::attach()
{
    connect(m_source.get(), &platform::HeadMotionSource::sample, this, &HeadTracker::handleSample);
    connect(m_source.get(), &platform::HeadMotionSource::motionError, this, &HeadTracker::handleError);
    connect(m_source.get(), &platform::HeadMotionSource::connected, this, &HeadTracker::handleConnect);
    connect(m_source.get(), &platform::HeadMotionSource::disconnected, this, &HeadTracker::handleDisconnect);
}

void HeadTracker::refreshState()
{
    if (!m_source->isDeviceMotionAvailable()) {
        setState({HeadTrackerState::unsupported});
        return;
    }
    switch (m_source->authorization()) {
    case MotionAuthorization::authorized:
        // Permission alone says nothing about samples, so a running tracking state is kept; a
        // refused permission or missing support replaces it.
        if (!m_state.isTracking())
            setState({HeadTrackerState::waitingForHeadphones});
        return;
    case MotionAuthorization::denied:
        setState({HeadTrackerState::denied});
        return;
    case MotionAuthorization::restricted:
        setState({HeadTrackerState::restricted});
        return;
    case MotionAuthorization::notDetermined:
        break;
    }
    setState({HeadTrackerState::waitingForPermission});
}

void HeadTracker::start()
{
    if (!m_source->isDeviceMotionAvailable()) {
        setState({HeadTrackerState::unsupported});
        return;
    }
    // Set before the early return, so a start on an already active source still counts as running.
    m_running = true;
    if (m_source->isDeviceMotionActive())
        return;
    if (m_source->supportsConnectionStatus())
        m_source->startConnectionStatusUpdates();
    m_source->startDeviceMotionUpdates();
    m_staleTimer.start();
    refreshState();
    if (m_source->authorization() == MotionAuthorization::notDetermined)
        m_permissionTimer.start();
}

void HeadTracker::checkPermission()
{
    const MotionAuthorization authorization = m_source->authorization();
    if (authorization == MotionAuthorization::notDetermined)
        return;
    m_permissionTimer.stop();
    refreshState();
    if (authorization == MotionAuthorization::authorized) {
        // `start` returns early on an active source, so the updates begun before the decision are
        // stopped first to get a real restart.
        m_source->stopDeviceMotionUpdates();
        start();
    }
}

// The reference and the calibrated flag survive, so a later `start` goes on with the same forward
// pose.
void HeadTracker::stop()
{
    m_running = false;
    m_source->stopDeviceMotionUpdates();
    if (m_source->supportsConnectionStatus())
        m_source->stopConnectionStatusUpdates();
    m_staleTimer.stop();
    m_permissionTimer.stop();
    m_connectCheck.stop();
    m_lastSampleAt.reset();
    refreshState();
}

void HeadTracker::reconnect()
{
    m_connectCheck.stop();
    m_source->stopDeviceMotionUpdates();
    if (m_source->supportsConnectionStatus())
        m_source->stopConnectionStatusUpdates();
    // Cuts the old source off at once, since it lives on until the event loop deletes it.
    m_source->disconnect(this);
    // The old manager may be the one whose signal got us here.
    m_source.release()->deleteLater();
    m_source = m_makeSource();
    attach();
    m_lastSampleAt.reset();
    // Must come before `start`: its `refreshState` leaves a tracking state alone when permission
    // is given.
    setState({HeadTrackerState::waitingForHeadphones});
    m_reference.reset();
    setCalibrated(false);
    start();
}

bool HeadTracker::calibrate()
{
    if (!m_lastAttitude)
        return false;
    // From now on this same attitude yields zero angles. Calibrating again replaces the reference,
    // but `onState` stays quiet because the flag is already true.
    m_reference = m_lastAttitude;
    setCalibrated(true);
    return true;
}

void HeadTracker::handleError(const QString &description)
{
    qCCritical(lcSensors, "deviceMotion error: %s", qUtf8Printable(description));
    refreshState();
}

void HeadTracker::handleSample(const HeadMotionSample &sample)
{
    // Empty means the first sample since a start, disconnect or reconnect: the stream works, so
    // the pending check is dropped and a later silent connect may reconnect again.
    if (!m_lastSampleAt) {
        m_autoReconnectArmed = true;
        m_connectCheck.stop();
    }
    m_lastAttitude = sample.attitude;
    // Measured on the monotonic clock, so changes to the wall clock do not look like silence.
    m_lastSampleAt = Clock::shared().monotonicMs();
    QQuaternion attitude = sample.attitude;
    if (m_reference)
        attitude = m_reference->inverted() * attitude;
    // The pose goes out before the state changes, so `onSample` gets the first one while the state
    // still says waiting.
    if (onSample)
        onSample(HeadPose::fromAttitude(attitude, sample.timestamp));
    HeadSensorSide side = HeadSensorSide::unknown;
    if (sample.location == platform::HeadSensorLocation::left)
        side = HeadSensorSide::left;
    else if (sample.location == platform::HeadSensorLocation::right)
        side = HeadSensorSide::right;
    setState(HeadTrackerState::trackingFrom(side));
}

void HeadTracker::tick()
{
    // Exactly 2000 ms is not yet stale, so with 500 ms ticks silence shows roughly 2 to 2.5 s
    // after the last sample.
    if (m_state.isTracking() && m_lastSampleAt && Clock::shared().monotonicMs() - *m_lastSampleAt > kStaleIntervalMs)
        setState({HeadTrackerState::waitingForHeadphones});
    ++m_routeTick;
    if (m_routeTick % 4 != 0)
        return;
    // The answer may come after the tracker is gone; the `QPointer` is null then and the answer is
    // ignored.
    m_bluetooth.check([self = QPointer<HeadTracker>(this)](bool present) {
        if (self)
            self->routeChecked(present);
    });
}

void HeadTracker::routeChecked(bool present)
{
    // Continues only when the route flips. An output present from the beginning changes nothing;
    // one that went missing and returns clears the flag and may reconnect below.
    if (m_routedAway == !present)
        return;
    setRoutedAway(!present);
    if (present && !m_state.isTracking() && m_source->authorization() == MotionAuthorization::authorized)
        reconnect();
}

void HeadTracker::handleConnect()
{
    if (!m_running)
        return;
    refreshState();
    // The grace period starts only while armed, so a connect that follows an automatic reconnect
    // does not start another.
    if (m_autoReconnectArmed)
        m_connectCheck.start(int(kConnectGraceMs));
}

void HeadTracker::handleDisconnect()
{
    m_lastSampleAt.reset();
    setState({HeadTrackerState::waitingForHeadphones});
    m_autoReconnectArmed = true;
    m_connectCheck.stop();
}

void HeadTracker::setState(HeadTrackerState state)
{
    // Samples call this continuously, but `onState` hears only real changes; a switch of side
    // while tracking is one.
    if (m_state == state)
        return;
    m_state = state;
    notify();
}

void HeadTracker::setCalibrated(bool calibrated)
{
    if (m_calibrated == calibrated)
        return;
    m_calibrated = calibrated;
    notify();
}

void HeadTracker::setRoutedAway(bool routedAway)
{
    if (m_routedAway == routedAway)
        return;
    m_routedAway = routedAway;
    notify();
}

// Passes no values, so the receiver reads the getters; a reconnect can notify several times, once
// per changed field.
void HeadTracker::notify()
{
    if (onState)
        onState();
}

#include "moc_HeadTracker.cpp"
