/*
 * Runs the lid effect's life cycle around the poll timer. Enabling the setting or opening a
 * watching page leads to startSensing(), which goes on only with a usable sensor. setActive(true)
 * ties the motion state to the present angle and activate() chooses a live or still picture.
 * setActive(false) may keep the overlay for a closing-out phase, whereas deactivate() takes
 * everything down at once. Still captures finish later through a callback, so each carries a
 * generation number that tells whether its result is still wanted.
 */
#include "sensors/LidDepth.h"

#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/CoreSettings.h"
#include "platform/sensors/LidSensorBackend.h"
#include "platform/sensors/LidSleepWatch.h"
#include "platform/sensors/ScreenRecordingAccess.h"
#include "sensors/LidAngleSensor.h"
#include "sensors/LidDepthPorts.h"
#include "sensors/LidDepthSettings.h"
#include "sensors/LidDepthStatus.h"

#include <algorithm>

namespace {

LidDepth *g_installed = nullptr;

} // namespace

LidDepth::LidDepth(LidDepthParts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_settings(new LidDepthSettings(this))
    , m_status(new LidDepthStatus(this))
    , m_prewarmPause(std::make_unique<ClockTimer>())
{
    connect(m_settings, &LidDepthSettings::enabledAssigned, this, &LidDepth::enabledDidChange);
    connect(&m_pollTimer, &QTimer::timeout, this, &LidDepth::poll);
    connect(m_prewarmPause.get(), &ClockTimer::timeout, this, [this] {
        // Second half of prewarm(), run after its pause. Clearing the task number afterwards marks
        // the prewarm as finished.
        if (m_prewarmTask)
            m_parts.streamer->prepareFilter();
        m_prewarmTask = 0;
    });
}

LidDepth::~LidDepth()
{
    disconnectObservers();
    // The frame clock is not owned and holds a callback that captures this object, so it must be
    // stopped before the controller goes.
    if (m_displayLink)
        m_parts.frameClock->stop();
}

LidDepth &LidDepth::shared()
{
    if (g_installed)
        return *g_installed;
    static LidDepth *host = new LidDepth(hostParts());
    return *host;
}

void LidDepth::installShared(LidDepth *controller)
{
    // Only the pointer is stored: the caller keeps ownership and must pass nullptr before
    // destroying the controller.
    g_installed = controller;
}

double LidDepth::now() const
{
    return double(Clock::shared().monotonicMs()) / 1000.0;
}

std::optional<platform::LidScreen> LidDepth::builtInScreen() const
{
    return m_parts.screens->builtInScreen();
}

bool LidDepth::probeSensor()
{
    // A known answer, even a negative one, is returned without opening the device again.
    if (const std::optional<bool> known = m_status->sensorAvailable())
        return *known;
    bool usable = false;
    if (m_sensor) {
        usable = m_sensor->isUsable();
    } else {
        auto sensor = std::make_unique<LidAngleSensor>(m_parts.sensorBackend());
        usable = sensor->isUsable();
        // An unusable sensor is not kept; it is destroyed at the end of this block, which also
        // closes its backend if that had opened.
        if (usable)
            m_sensor = std::move(sensor);
    }
    m_status->setSensorAvailable(usable);
    return usable;
}

void LidDepth::start()
{
    if (m_settings->isEnabled() && !CoreSettings::safeMode.get())
        startSensing();
}

void LidDepth::startSensing()
{
    if (m_running || !probeSensor())
        return;
    m_running = true;
    if (m_sensor) {
        if (const std::optional<double> angle = m_sensor->read()) {
            // The first reading seeds both the raw and the visual angle with zero velocity, so the
            // spring starts at the lid's real position instead of travelling there from its old
            // value.
            m_rawAngle = *angle;
            m_status->setAngle(*angle);
            m_visualAngle.value = *angle;
            m_visualAngle.velocity = 0;
        }
    }
    refreshBuiltInDisplay();
    setPollInterval(powerInterval(m_parts.powerLevel()));
    // Connecting a second time would run every handler twice per signal. stop() empties the list,
    // so a later start connects again.
    if (m_observers.isEmpty())
        connectObservers();
    if (m_settings->isEnabled())
        prewarm();
}

void LidDepth::connectObservers()
{
    platform::LidSleepWatch *sleep = m_parts.sleepWatch;
    m_observers = {
        connect(sleep, &platform::LidSleepWatch::willSleep, this, &LidDepth::handleSleep),
        connect(sleep, &platform::LidSleepWatch::screensDidSleep, this, &LidDepth::handleSleep),
        connect(sleep, &platform::LidSleepWatch::didWake, this, &LidDepth::handleWake),
        connect(sleep, &platform::LidSleepWatch::screensDidWake, this, &LidDepth::handleWake),
        connect(m_parts.screens, &platform::LidScreens::changed, this, &LidDepth::handleScreenChange),
    };
}

void LidDepth::disconnectObservers()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
}

void LidDepth::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_pollTimer.stop();
    // Must go back to 0 along with the timer: setPollInterval() does nothing when the interval is
    // unchanged, so a stale value would leave the timer stopped at the next start.
    m_pollInterval = 0;
    deactivate();
    disconnectObservers();
}

void LidDepth::resetMotion()
{
    m_lastChangedAngle.reset();
    m_angularVelocity = 0;
    // kNever is the lowest finite double, so the time elapsed since it exceeds any real limit
    // without needing a separate flag.
    m_lastClosingTime = kNever;
    m_motionIntent = kNever;
    m_openDwellSince.reset();
    m_peakAngle = 0;
}

void LidDepth::enabledDidChange()
{
    if (m_settings->isEnabled()) {
        if (!m_parts.access->preflight())
            m_parts.access->request();
        startSensing();
        // startSensing() returns early when a watching page already started it, and it prewarms
        // only if enabled, so the overlay may still be cold here. A repeated prewarm() does
        // nothing.
        if (m_running)
            prewarm();
        return;
    }
    deactivate();
    resetMotion();
    // The effect or a preview may have left the fast interval in place. Sensing goes on at the
    // slow pace if a page is still watching, and otherwise ends just below.
    if (m_pollInterval > 0)
        setPollInterval(powerInterval(m_parts.powerLevel()));
    if (m_watchers == 0)
        stop();
}

void LidDepth::setWatching(bool watching)
{
    // Clamped at 0, so an unmatched false cannot push the count below zero and swallow the next
    // true.
    m_watchers = std::max(0, m_watchers + (watching ? 1 : -1));
    if (m_watchers > 0)
        startSensing();
    else if (!m_settings->isEnabled())
        stop();
}

void LidDepth::simulate()
{
    if (!m_settings->isEnabled() || !m_running || m_isSuspended || m_preview || m_status->active())
        return;
    const double threshold = m_settings->thresholdAngle();
    PreviewRun run;
    run.startedAt = now();
    // The scripted lid opens to 35 degrees above the threshold, at most 130, but at least 9 above
    // the threshold even if that passes 130. Threshold 90 with blur span 40 gives open 125 and
    // shut 90 - 46 = 44; threshold 125 gives open 134.
    run.open = std::max(std::min(threshold + 35, 130.0), threshold + 9);
    run.shut = std::max(threshold - 1.15 * m_settings->blurSpan(), 5.0);
    m_preview = run;
    setPollInterval(fastInterval);
}

void LidDepth::setPollInterval(double interval)
{
    if (interval == m_pollInterval)
        return;
    m_pollInterval = interval;
    // Fast ticks are exact; slow ones may come up to 30 % late, which Qt's
    // coarse timers allow (within 5 %) and the rules do not notice.
    m_pollTimer.setTimerType(interval < 0.05 ? Qt::PreciseTimer : Qt::CoarseTimer);
    // Adding 0.5 rounds to the nearest millisecond: 1/30 s becomes 33 ms and 1/6 s becomes 167 ms.
    // Starting a running timer restarts its current period.
    m_pollTimer.start(int(interval * 1000 + 0.5));
}

double LidDepth::pollTolerance() const
{
    return m_pollInterval < 0.05 ? 0 : 0.3 * m_pollInterval;
}

double LidDepth::powerInterval(PowerLevel level)
{
    switch (level) {
    case PowerLevel::normal:
        return 0.125;
    case PowerLevel::economical:
        return 1.0 / 6;
    case PowerLevel::minimal:
        return 0.25;
    }
    return 0.125;
}

void LidDepth::refreshBuiltInDisplay()
{
    if (const std::optional<platform::LidScreen> screen = builtInScreen()) {
        m_builtInDisplay = screen->displayId;
        m_builtInFrame = screen->frame;
    } else {
        m_builtInDisplay.reset();
        m_builtInFrame.reset();
    }
}

void LidDepth::setActive(bool active)
{
    m_status->setActive(active);
    if (active) {
        // Peak and lowest angle both restart from the present angle, so nothing from an earlier
        // run counts in this one.
        m_peakAngle = m_lowestRunAngle = m_rawAngle;
        m_openDwellSince.reset();
        m_isClosingOut = false;
        m_startedAt = now();
        if (m_settings->isTimeoutEnabled()) {
            m_timeoutReferenceAngle = m_rawAngle;
            m_timeoutReferenceTime = m_startedAt;
        }
        m_visualAngle.value = m_rawAngle;
        m_visualAngle.velocity = 0;
        m_parts.snapshotter->stopRefresh();
        setPollInterval(fastInterval);
        activate();
        return;
    }
    m_parts.snapshotter->dropPicture();
    m_timeoutReferenceAngle.reset();
    // While the overlay is being animated it stays up and the frame clock keeps running;
    // finishClosingOut() later hides it and stops the stream. With no animation to finish, the
    // overlay fades out now.
    if (m_parts.overlay->window() && m_displayLink) {
        m_isClosingOut = true;
        m_closingOutStartedAt = now();
    } else {
        stopDisplayLink();
        m_parts.overlay->hide(0.22);
    }
}

void LidDepth::activate()
{
    // The status must already be active, which is why setActive() sets it before calling here.
    if (!m_settings->isEnabled() || m_isSuspended || !m_status->active() || !m_parts.access->preflight())
        return;
    const std::optional<platform::LidScreen> screen = builtInScreen();
    // showLive() is tried only with the live setting on and a built-in screen present. If it
    // returns false, control falls through to the still picture below.
    if (m_settings->isLivePicture() && screen
        && m_parts.overlay->showLive(*screen, m_settings->thresholdAngle(), 0.07, makeTuning())) {
        startDisplayLink();
        // The live window needs something to show at once: the newest stream frame if there is
        // one, else the stored still, else a fresh capture that seeds it.
        if (const std::optional<QImage> frame = m_parts.streamer->takeNewestFrame())
            m_parts.overlay->setLiveFrame(*frame);
        else if (const std::optional<LidPicture> still = m_parts.snapshotter->picture())
            m_parts.overlay->setPicture(still->image);
        else
            capturePicture(true);
        return;
    }
    if (const std::optional<LidPicture> still = m_parts.snapshotter->picture()) {
        showStill(*still);
        return;
    }
    capturePicture(false);
}

void LidDepth::capturePicture(bool seedOverlay)
{
    m_isCapturePending = true;
    if (m_pictureTask)
        m_parts.snapshotter->cancelCapture();
    // Counting starts at 1 because 0 in m_pictureTask means that no capture is pending. The
    // counter is shared by all controllers.
    static int generations = 0;
    const int task = ++generations;
    m_pictureTask = task;
    m_parts.snapshotter->capture([this, task, seedOverlay] {
        // A newer capture or deactivate() has changed the number since, so this result is dropped
        // without touching the newer task's state.
        if (m_pictureTask != task)
            return;
        m_pictureTask = 0;
        m_isCapturePending = false;
        // The effect may have ended while the capture ran. The pending flag is cleared before this
        // check, so it does not stay set.
        if (!m_status->active())
            return;
        const std::optional<LidPicture> still = m_parts.snapshotter->picture();
        if (!still)
            return;
        if (seedOverlay) {
            // A live frame may have arrived in the meantime, and the older still must not replace
            // it.
            if (!m_parts.overlay->hasPicture())
                m_parts.overlay->setPicture(still->image);
        } else if (!m_parts.overlay->window()) {
            showStill(*still);
        }
    });
}

void LidDepth::showStill(const LidPicture &picture)
{
    m_parts.overlay->showStill(picture, m_settings->thresholdAngle(), 0.07, makeTuning());
    startDisplayLink();
}

void LidDepth::deactivate()
{
    if (m_pictureTask)
        m_parts.snapshotter->cancelCapture();
    // With the number at 0, a capture callback that still arrives fails its generation check and
    // cannot bring the overlay back.
    m_pictureTask = 0;
    m_isCapturePending = false;
    m_isClosingOut = false;
    stopDisplayLink();
    m_parts.overlay->hide(0);
    m_parts.snapshotter->reset();
    m_parts.streamer->stop();
    m_parts.overlay->releaseLive();
    m_preview.reset();
    m_status->setActive(false);
}

void LidDepth::finishClosingOut()
{
    m_isClosingOut = false;
    stopDisplayLink();
    m_parts.overlay->hide(0.22);
    m_parts.streamer->stop();
    m_parts.overlay->releaseLive();
}

void LidDepth::startDisplayLink()
{
    // Ends any earlier run first, so a restart replaces the frame callback. Without an overlay
    // window the link then simply stays off.
    stopDisplayLink();
    QWindow *window = m_parts.overlay->window();
    if (!window)
        return;
    m_parts.frameClock->start(window, [this] { frame(); });
    // Set to the present, so that the first frame does not measure its time step from the end of
    // an earlier run.
    m_lastFrameTime = now();
    m_displayLink = true;
}

void LidDepth::stopDisplayLink()
{
    if (!m_displayLink)
        return;
    m_parts.frameClock->stop();
    m_displayLink = false;
}

void LidDepth::prewarm()
{
    if (m_warmed)
        return;
    m_warmed = true;
    m_parts.overlay->prepare();
    m_prewarmTask = 1;
    // Queued, so the filter work starts from the event loop after the caller has returned instead
    // of delaying it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_prewarmTask)
                return;
            m_parts.snapshotter->prepareFilter();
            m_prewarmPause->start(500);
        },
        Qt::QueuedConnection);
}

void LidDepth::handleSleep()
{
    // The poll timer is not stopped for sleep; this flag is what makes activate() and simulate()
    // refuse until handleWake() clears it.
    m_isSuspended = true;
    deactivate();
}

void LidDepth::handleWake()
{
    // System wake and screen wake both lead here, so this may run twice in a row. Motion history
    // and timeout state from before the sleep are dropped, and the angle is read afresh because
    // the lid may have moved meanwhile.
    deactivate();
    m_isSuspended = false;
    resetMotion();
    m_timeoutReferenceAngle.reset();
    m_timeoutAwaitingRelease = false;
    m_isClosingOut = false;
    if (m_sensor) {
        if (const std::optional<double> angle = m_sensor->read()) {
            m_rawAngle = *angle;
            m_visualAngle.value = *angle;
            m_visualAngle.velocity = 0;
        }
    }
    setPollInterval(powerInterval(m_parts.powerLevel()));
}

void LidDepth::handleScreenChange()
{
    const std::optional<platform::LidScreen> screen = builtInScreen();
    const std::optional<quint32> id = screen ? std::optional(screen->displayId) : std::nullopt;
    const std::optional<QRect> frame = screen ? std::optional(screen->frame) : std::nullopt;
    // A change that leaves the built-in screen's id and frame as they were is ignored, so altering
    // another monitor does not tear the effect down.
    if (id == m_builtInDisplay && frame == m_builtInFrame)
        return;
    refreshBuiltInDisplay();
    deactivate();
    m_parts.streamer->stop();
    m_parts.streamer->clearFilter();
    m_parts.overlay->releaseLive();
    m_parts.snapshotter->dropPicture();
    // Queued, so the rebuild starts only after this handler has returned to the event loop.
    if (m_settings->isEnabled())
        QMetaObject::invokeMethod(this, &LidDepth::rebuildFilters, Qt::QueuedConnection);
}

void LidDepth::rebuildFilters()
{
    m_parts.streamer->prepareFilter();
    m_parts.snapshotter->prepareFilter();
}

#include "moc_LidDepth.cpp"
