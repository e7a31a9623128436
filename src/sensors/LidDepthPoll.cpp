// The lid depth controller's poll tick and display frame.
#include "foundation/Clock.h"
#include "platform/sensors/ScreenRecordingAccess.h"
#include "sensors/LidAngleSensor.h"
#include "sensors/LidDepth.h"
#include "sensors/LidDepthPorts.h"
#include "sensors/LidDepthSettings.h"
#include "sensors/LidDepthStatus.h"

#include <algorithm>
#include <cmath>

// Static in effect: everything comes from the arguments, so frame can ask for the eased angle as
// well as for the threshold itself.
double LidDepth::progress(const LidDepthSettings &settings, double angle)
{
    return LidMotion::progress(settings.thresholdAngle(), settings.blurSpan(), angle);
}

// Built afresh for each rendered frame, so a moved slider shows in the next one.
LidDepthTuning LidDepth::makeTuning() const
{
    return {
        .viewingDistance = m_settings->viewingDistance(),
        .recession = m_settings->recession(),
        .blurEvenness = m_settings->blurEvenness(),
        .dimReach = m_settings->dimReach(),
        .maxBlurRadius = m_settings->maxBlurRadius(),
        .maxDim = m_settings->maxDim(),
    };
}

// One tick: clear up a finished or orphaned overlay, get an angle from the sensor or the preview,
// derive speed and intent from it, let decide and applyDecision act, then choose the next
// interval. An early return leaves the interval alone unless it was set just before.
void LidDepth::poll()
{
    if (!m_running || m_isSuspended)
        return;
    const double t = now();
    const double threshold = m_settings->thresholdAngle();

    // The frame callback ends a closing-out by itself after 1.2 seconds at the latest. This later
    // limit covers the case where no frames arrive to do it.
    if (m_isClosingOut && t - m_closingOutStartedAt > 1.5) {
        m_visualAngle.value = threshold;
        m_visualAngle.velocity = 0;
        finishClosingOut();
    }
    // A window with no run, closing-out or preview behind it is taken down, and so is one whose
    // built-in screen is gone.
    if (m_parts.overlay->window()) {
        if (!m_status->active() && !m_isClosingOut && !m_preview)
            deactivate();
        else if (!builtInScreen())
            deactivate();
    }

    double a = 0;
    if (!m_preview) {
        const std::optional<double> reading = m_sensor ? m_sensor->read() : std::nullopt;
        // A few failed reads only skip the tick. The raw angle keeps its last value, so a running
        // picture holds still instead of jumping.
        if (!reading) {
            ++m_consecutiveFailedReads;
            if (m_consecutiveFailedReads >= failuresToEnd) {
                if (m_status->active())
                    setActive(false);
                // A sensor that stopped answering is not worth asking 30
                // times a second: back to the slow interval until it reads.
                setPollInterval(powerInterval(m_parts.powerLevel()));
            }
            return;
        }
        m_consecutiveFailedReads = 0;
        a = *reading;
    } else {
        // The preview plays a lid angle in straight lines: closing, hold, opening. With open 100,
        // shut 40 and a closing of 2 seconds, half a second in gives 100 - 60 * 0.25 = 85.
        const PreviewRun &run = *m_preview;
        const double e = t - run.startedAt;
        if (e < run.closing) {
            a = run.open + (run.shut - run.open) * e / run.closing;
        } else if (e < run.closing + run.hold) {
            a = run.shut;
        } else if (e < run.closing + run.hold + run.opening) {
            a = run.shut + (run.open - run.shut) * (e - run.closing - run.hold) / run.opening;
        } else {
            m_preview.reset();
            // Forgets the simulated open angle. Otherwise it would satisfy the peak test in decide
            // although the real lid may not have been that far open.
            m_peakAngle = 0;
            if (m_status->active())
                setActive(false);
            return;
        }
    }

    m_rawAngle = a;
    m_peakAngle = std::max(m_peakAngle, a);
    if (m_status->active())
        m_lowestRunAngle = std::min(m_lowestRunAngle, a);

    // Watchers get at most one value per 0.08 seconds, and only if it differs by more than 0.05
    // degrees, which spares the bindings sensor jitter.
    if (m_watchers >= 1 && t - m_lastPublishTime > 0.08) {
        m_lastPublishTime = t;
        if (std::abs(m_status->angle() - a) > 0.05)
            m_status->setAngle(a);
    }

    const bool enabled = m_settings->isEnabled();
    if (enabled) {
        if (!m_lastChangedAngle) {
            m_lastChangedAngle = a;
            m_lastChangeTime = t;
        } else {
            const double dt = t - m_lastChangeTime;
            // Equal readings keep the last speed for 0.4 seconds, since a slowly moving lid may
            // repeat a value between steps; after that it counts as at rest.
            if (a == *m_lastChangedAngle) {
                if (dt > 0.4)
                    m_angularVelocity = 0;
            } else {
                // Time runs from the last change, not the last tick, so repeated values do not
                // inflate the speed. Half of the old speed is kept as smoothing: a drop of 1
                // degree in 0.05 seconds is -20, and with -10 before it gives -15.
                if (dt > 0.001)
                    m_angularVelocity = 0.5 * (a - *m_lastChangedAngle) / dt + 0.5 * m_angularVelocity;
                m_lastChangedAngle = a;
                m_lastChangeTime = t;
            }
            const double v = m_angularVelocity;
            // An opening lid cancels both closing marks at once. Speeds between -2 and 2 leave
            // them as they are, so a short pause in a close does not lose the intent.
            if (v >= 2) {
                m_motionIntent = kNever;
                m_lastClosingTime = kNever;
            } else {
                if (v <= -2)
                    m_motionIntent = t;
                if (v <= -LidDepthSettings::closingSpeed)
                    m_lastClosingTime = t;
            }
        }
        if (a >= threshold) {
            if (!m_openDwellSince)
                m_openDwellSince = t;
        } else {
            m_openDwellSince.reset();
        }
        if (!m_isSuspended)
            applyDecision(decide(a, m_angularVelocity, t), a, t);
    }

    // A recent fast close near the threshold keeps the fast interval, so that the crossing itself
    // is not noticed late.
    const bool nearClose =
        t - m_lastClosingTime < LidDepthSettings::prewarmLinger && a <= threshold + LidDepthSettings::prewarmCeiling;
    const bool fast =
        enabled && (m_preview || m_status->active() || m_isClosingOut || a <= threshold + 15 || nearClose);
    setPollInterval(fast ? fastInterval : powerInterval(m_parts.powerLevel()));
}

// Returns whether the effect should be showing now. It starts nothing itself, but it does update
// the timeout's state, so it is meant to run once per tick.
bool LidDepth::decide(double a, double v, double t)
{
    if (!m_builtInDisplay)
        return false;
    const double threshold = m_settings->thresholdAngle();
    const bool timeout = m_settings->isTimeoutEnabled();
    if (timeout != m_wasTimeoutEnabled) {
        m_timeoutReferenceAngle.reset();
        m_timeoutAwaitingRelease = false;
        m_wasTimeoutEnabled = timeout;
    }
    const bool active = m_status->active();
    // After a timeout ended the run, the lid must first come back up to the threshold; otherwise
    // the same resting angle would start it again.
    if (!active && timeout && m_timeoutAwaitingRelease) {
        if (a < threshold)
            return false;
        m_timeoutAwaitingRelease = false;
    }
    if (!active) {
        double p = m_rawAngle;
        // A fast close is judged by where the lid will be shortly. At -50 degrees a second, 0.06
        // seconds after the last change, 60 becomes 60 - 50 * 0.10 = 55. The look-ahead is capped
        // at 0.16 seconds.
        if (v < -40)
            p = m_rawAngle + v * (std::min(t - m_lastChangeTime, 0.12) + 0.04);
        // Starting also takes a recent closing movement and a peak at or above the threshold, so a
        // lid that merely rests low does not set it off.
        return p <= threshold && v < 2 && t - m_motionIntent < 1.5 && threshold <= m_peakAngle;
    }
    const double rise = a - m_lowestRunAngle;
    const double sinceStart = t - m_startedAt;
    // Ends the run after a full second at or above the threshold, or sooner when the lid is
    // clearly opening and has risen 1.5 degrees from its lowest point.
    if (m_openDwellSince && (t - *m_openDwellSince >= 1 || (v >= 2 && rise >= 1.5)))
        return false;
    // The first 0.35 seconds are exempt, so a start made on a predicted angle is not undone while
    // the real one is still above.
    if (sinceStart > 0.35 && a >= threshold + LidDepthSettings::hysteresis)
        return false;
    if (sinceStart > 0.35 && timeout) {
        // A move of more than 2 degrees restarts the wait; a lid held within that range for 2
        // seconds ends the run.
        if (!m_timeoutReferenceAngle || std::abs(a - *m_timeoutReferenceAngle) > 2) {
            m_timeoutReferenceAngle = a;
            m_timeoutReferenceTime = t;
            return true;
        }
        if (t - m_timeoutReferenceTime >= 2) {
            m_timeoutAwaitingRelease = true;
            return false;
        }
    }
    return true;
}

// A change of state goes through setActive alone. Without one, this either completes a run whose
// window or frame clock is still lacking, or keeps the picture sources warm for a likely start.
void LidDepth::applyDecision(bool want, double a, double t)
{
    if (want != m_status->active()) {
        setActive(want);
        return;
    }
    if (want) {
        if (m_settings->isLivePicture())
            m_parts.streamer->start();
        if (!m_displayLink) {
            if (m_parts.overlay->window()) {
                startDisplayLink();
            } else if (!m_isCapturePending) {
                // Tried again on each tick while no capture is pending, so a run that could not
                // show its window at first can still catch up.
                activate();
                if (m_parts.overlay->window() && !m_displayLink)
                    startDisplayLink();
            }
        }
        return;
    }
    if (m_isClosingOut)
        return;
    const double threshold = m_settings->thresholdAngle();
    // Live and still sources exclude each other here: one is stopped before the other is started,
    // which also covers a setting switched during the warm-up.
    if (a <= threshold + LidDepthSettings::prewarmCeiling && t - m_lastClosingTime < LidDepthSettings::prewarmLinger
        && m_parts.access->preflight()) {
        if (m_settings->isLivePicture()) {
            m_parts.snapshotter->stopRefresh();
            m_parts.streamer->start();
        } else {
            m_parts.streamer->stop();
            m_parts.overlay->releaseLive();
            m_parts.snapshotter->startRefresh(LidDepthSettings::prewarmInterval);
        }
    } else {
        m_parts.snapshotter->stopRefresh();
        m_parts.streamer->stop();
        m_parts.overlay->releaseLive();
    }
}

// Runs once per display frame. The sensor moves in coarse steps at the poll rate; the spring turns
// them into smooth motion between polls.
void LidDepth::frame()
{
    const double t = now();
    const LidMotion::FrameStep step = LidMotion::frameStep(t, m_lastFrameTime);
    m_lastFrameTime = t;
    if (const std::optional<QImage> live = m_parts.streamer->takeNewestFrame())
        m_parts.overlay->setLiveFrame(*live);
    const double threshold = m_settings->thresholdAngle();
    // While closing out the target is the threshold instead of the lid, so the picture straightens
    // up wherever the lid is.
    m_visualAngle.step(m_isClosingOut ? threshold : m_rawAngle, step.springDt);
    // Within 0.05 degrees, or after 1.2 seconds, the angle is set to the threshold exactly and
    // drawn once more, so the last frame has no leftover lean.
    if (m_isClosingOut && (m_visualAngle.value >= threshold - 0.05 || t - m_closingOutStartedAt > 1.2)) {
        m_visualAngle.value = threshold;
        m_visualAngle.velocity = 0;
        m_parts.overlay->render(makeTuning(), progress(*m_settings, threshold), threshold);
        finishClosingOut();
        return;
    }
    m_parts.overlay->render(makeTuning(), progress(*m_settings, m_visualAngle.value), m_visualAngle.value);
}
