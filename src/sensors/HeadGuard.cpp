/*
 * Turns head poses into a screen cover and a posture reminder. Samples from the tracker arrive in
 * handleSample, which first waits for a calibration, then feeds the two triggers, the drift
 * correction and the published angles; tracker state changes arrive in syncStatus. The effects are
 * flags in the status object, and refreshOverlay derives what the overlay shows from them, so code
 * that changes a flag must call it afterwards. Settings, open pages, safe mode and the session
 * lock decide together whether the tracker runs.
 */
#include "sensors/HeadGuard.h"

#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/Hotkeys.h"
#include "foundation/Lang.h"
#include "platform/devices/BluetoothOutput.h"
#include "platform/sensors/HeadMotionSource.h"
#include "platform/session/ScreenLockWatch.h"
#include "sensors/HeadGuardOverlay.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

HeadGuard *g_installed = nullptr;

// Automatic calibration: the head within 3° for 1.5 s, the candidate no
// older than 5 s.
constexpr double kSettleTolerance = 3.0;
constexpr double kSettleTime = 1.5;
constexpr double kSettleWindow = 5.0;

} // namespace

HeadGuard::HeadGuard(HeadGuardDevices devices, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
    , m_tracker(devices.makeSource, devices.bluetooth)
    , m_overlay(std::make_unique<HeadGuardOverlay>())
    , m_previewTimer(this)
{
    const QPointer<HeadGuard> self(this);
    m_tracker.onSample = [self](const HeadPose &pose) {
        if (self)
            self->handleSample(pose);
    };
    m_tracker.onState = [self] {
        if (self)
            self->syncStatus();
    };
    connect(&m_settings, &HeadGuardSettings::enabledAssigned, this, &HeadGuard::applyEnabled);
    connect(&m_settings, &HeadGuardSettings::tuningAssigned, this, [this] {
        applyTuning();
        refreshOverlay();
    });
    connect(&m_previewTimer, &ClockTimer::timeout, this, [this] {
        m_preview.reset();
        refreshOverlay();
    });
    // The handlers above run only on later events, so the current settings and tracker state are
    // taken over once here.
    applyTuning();
    syncStatus();
}

HeadGuard::~HeadGuard()
{
    // The tracker and the QPointer both outlast this body, so without this a call during teardown
    // would reach a guard whose members are partly gone.
    m_tracker.onSample = nullptr;
    m_tracker.onState = nullptr;
    m_devices.hotkeys.unregisterTemporary(m_escapeKey);
}

HeadGuard &HeadGuard::shared()
{
    if (g_installed)
        return *g_installed;
    // Made once and kept to the end of the process, as the shared devices
    // it uses are: nothing of it is torn down after the application.
    static HeadGuard *guard = new HeadGuard({
        .makeSource = [] { return platform::HeadMotionSource::createSystem(); },
        .bluetooth = *platform::BluetoothOutput::createSystem().release(),
        .sleepWatch = platform::ScreenLockWatch::shared(),
        .hotkeys = Hotkeys::shared(),
    });
    return *guard;
}

void HeadGuard::install(HeadGuard *guard)
{
    g_installed = guard;
}

void HeadGuard::start()
{
    if (!m_settings.isEnabled() && !m_settings.postureEnabled())
        return;
    if (CoreSettings::safeMode.get())
        return;
    startSensing();
}

void HeadGuard::startSensing()
{
    if (m_running)
        return;
    m_running = true;
    applyTuning();
    m_sleepObserver =
        connect(&m_devices.sleepWatch, &platform::ScreenLockWatch::lockChanged, this, &HeadGuard::sleepChanged);
    if (!m_screensAsleep)
        m_tracker.start();
}

void HeadGuard::sleepChanged(bool asleep)
{
    if (asleep) {
        // With the tracker stopped no sample can lift a blur or reminder, so both are cleared
        // here.
        m_screensAsleep = true;
        m_tracker.stop();
        clearEffects();
        return;
    }
    if (!m_running)
        return;
    m_screensAsleep = false;
    m_tracker.start();
}

void HeadGuard::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_tracker.stop();
    clearEffects();
    disconnect(m_sleepObserver);
}

void HeadGuard::setWatching(bool active)
{
    // Two open pages count 2, and closing one leaves 1 and sensing on; an unmatched close stays at
    // 0.
    m_watchers = std::max(m_watchers + (active ? 1 : -1), 0);
    if (m_watchers >= 1) {
        if (!CoreSettings::safeMode.get())
            startSensing();
    } else if (!m_settings.isEnabled() && !m_settings.postureEnabled()) {
        stop();
    }
}

void HeadGuard::calibrate()
{
    if (!m_tracker.calibrate())
        return;
    // Offset and candidate were measured against the old forward pose and mean nothing for the new
    // one.
    m_drift.reset();
    m_settleCandidate.reset();
    clearEffects();
}

void HeadGuard::reconnect()
{
    clearEffects();
    m_tracker.reconnect();
}

void HeadGuard::requestPreview(Preview kind)
{
    // A preview gives way to whatever the overlay already shows, so it does not replace a real
    // blur or reminder.
    if (m_preview || m_overlay->isShown())
        return;
    m_preview = kind;
    refreshOverlay();
    m_previewTimer.start(kind == Preview::privacy ? 1500 : 2000);
}

void HeadGuard::applyEnabled()
{
    if (!m_settings.isEnabled()) {
        m_trigger.reset();
        m_status.write(m_status.m_blurred, false);
    }
    if (!m_settings.postureEnabled()) {
        m_postureTrigger.reset();
        setPostureReminding(false);
        m_status.write(m_status.m_snoozedUntil, std::optional<QDateTime>());
    }
    refreshOverlay();
    if (m_settings.isEnabled() || m_settings.postureEnabled())
        start();
    else if (m_watchers <= 0)
        stop();
}

void HeadGuard::applyTuning()
{
    m_trigger.threshold = m_settings.angle();
    m_trigger.enterDwell = m_settings.dwell();
    m_postureTrigger.threshold = m_settings.postureAngle();
    m_postureTrigger.enterDwell = m_settings.postureDwell();
    // Half the angle, at most 7°: a setting of 10° releases below 5°, one of 20° below 13°.
    m_postureTrigger.hysteresis = std::min(m_settings.postureAngle() * 0.5, 7.0);
}

void HeadGuard::refreshOverlay()
{
    const bool postureShown = m_status.postureReminding() || m_preview == Preview::posture;
    if (!m_status.blurred() && !m_preview && !postureShown) {
        m_overlay->hide();
        m_status.write(m_status.m_overlayShown, false);
        return;
    }
    m_overlay->blurRadius = m_settings.blurRadius();
    const double dim = m_settings.dim();
    // A reminder raises a dim of 0.25 to 0.35 and keeps 0.5; written with a negation, the test
    // also turns NaN into 0.35.
    m_overlay->dim = postureShown && !(dim > kPostureMinDim) ? kPostureMinDim : dim;
    m_overlay->applyLook();
    if (postureShown)
        m_overlay->message = postureMessage();
    else if (m_settings.showMessage())
        m_overlay->message = Lang::pick("已模糊 · 转回屏幕即可恢复", "Blurred · Look back to reveal");
    else
        m_overlay->message.reset();
    m_overlay->applyMessage();
    m_overlay->show();
    m_status.write(m_status.m_overlayShown, true);
}

QString HeadGuard::postureMessage() const
{
    // A real reminder names the latest pitch; a preview has no measured one to name and takes the
    // set angle.
    const double angle = m_status.postureReminding() ? std::max(m_lastPitch, 0.0) : m_settings.postureAngle();
    const QString format = Lang::pick("坐直一点\n头比坐正时仰了 %1°\n按 Esc 暂停 1 分钟",
                                      "Sit up straight\nHead tilted back %1°\nPress Esc to snooze 1 min");
    return format.arg(angle, 0, 'f', 0);
}

void HeadGuard::handleSample(const HeadPose &pose)
{
    const double t = pose.timestamp;
    // Until a forward pose exists, samples serve only to find one. A candidate at 10.0 s with
    // later samples within 3° on all three axes calibrates at 11.5 s; a sample that strays, or
    // comes 5 s or more after it, becomes the new candidate.
    if (!m_tracker.isCalibrated()) {
        const std::optional<HeadPose> &c = m_settleCandidate;
        if (c && c->timestamp <= t && t - c->timestamp < kSettleWindow
            && std::abs(pose.yaw - c->yaw) <= kSettleTolerance && std::abs(pose.pitch - c->pitch) <= kSettleTolerance
            && std::abs(pose.roll - c->roll) <= kSettleTolerance) {
            if (t - c->timestamp >= kSettleTime)
                calibrate();
            return;
        }
        m_settleCandidate = pose;
        return;
    }
    m_lastPitch = pose.pitch;
    const double rel = pose.yaw - m_drift.yaw;
    bool refresh = false;
    // The trigger reports changes only, so the overlay is refreshed on a switch and not for each
    // sample.
    if (m_settings.isEnabled() && m_trigger.update(std::abs(rel), t)) {
        m_status.write(m_status.m_blurred, m_trigger.isActive);
        refresh = true;
    }
    bool refreshed = false;
    if (m_settings.postureEnabled()) {
        // No timer ends a snooze; the first sample at or after its end does. The trigger gets no
        // samples meanwhile, so the full dwell must pass again before the next reminder.
        if (m_status.m_snoozedUntil && Clock::shared().now() >= *m_status.m_snoozedUntil)
            m_status.write(m_status.m_snoozedUntil, std::optional<QDateTime>());
        if (!m_status.m_snoozedUntil && m_postureTrigger.update(pose.pitch, t)) {
            setPostureReminding(m_postureTrigger.isActive);
            refreshOverlay();
            refreshed = true;
        } else if (m_status.postureReminding()) {
            m_overlay->message = postureMessage();
            m_overlay->applyMessage();
        }
    }
    if (refresh && !refreshed)
        refreshOverlay();
    // Correction pauses while either trigger is active. With an angle of 35° it follows the head
    // only within 17.5° of forward and shifts by no more than that, so a head turned further away
    // is not absorbed.
    const bool allowed = m_settings.autoDrift() && !m_trigger.isActive && !m_postureTrigger.isActive;
    m_drift.update(allowed, pose, m_settings.angle() * 0.5, m_settings.angle() * 0.5);
    // Live angles go out at most about ten times a second, and not at all without an open page.
    if (m_watchers >= 1 && t - m_lastPublish >= kPublishInterval) {
        m_lastPublish = t;
        m_status.write(m_status.m_yaw, rel);
        m_status.write(m_status.m_pitch, pose.pitch);
    }
}

void HeadGuard::syncStatus()
{
    m_status.write(m_status.m_state, m_tracker.state());
    m_status.write(m_status.m_calibrated, m_tracker.isCalibrated());
    m_status.write(m_status.m_routedAway, m_tracker.routedAway());
    if (!m_tracker.state().isTracking()) {
        m_settleCandidate.reset();
        clearEffects();
    }
    if (!m_tracker.isCalibrated())
        m_drift.reset();
}

void HeadGuard::clearEffects()
{
    // A running snooze and a preview are left alone; refreshOverlay keeps the overlay up if a
    // preview still needs it.
    m_trigger.reset();
    m_postureTrigger.reset();
    m_status.write(m_status.m_blurred, false);
    setPostureReminding(false);
    refreshOverlay();
}

void HeadGuard::setPostureReminding(bool on)
{
    // The early return keeps registrations in pairs: Esc is held only from the start of a reminder
    // to its end.
    if (m_status.postureReminding() == on)
        return;
    m_status.write(m_status.m_postureReminding, on);
    if (!on) {
        m_devices.hotkeys.unregisterTemporary(m_escapeKey);
        m_escapeKey.reset();
        return;
    }
    const QPointer<HeadGuard> self(this);
    m_escapeKey = m_devices.hotkeys.registerTemporary(kEscapeKeyCode, 0, [self] {
        if (self)
            self->snoozePosture();
    });
}

void HeadGuard::snoozePosture()
{
    if (!m_status.postureReminding())
        return;
    m_status.write(m_status.m_snoozedUntil, std::optional<QDateTime>(Clock::shared().now().addSecs(kSnoozeSeconds)));
    // Left active, the trigger could only switch off next, and a head still tilted after the
    // snooze would bring no reminder.
    m_postureTrigger.reset();
    setPostureReminding(false);
    refreshOverlay();
}

#include "moc_HeadGuard.cpp"
