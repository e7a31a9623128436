// The mascot's behaviour over time: the life loop with its blinking, idle
// actions, dozing and break reminders; the patrol during scans; the sweep
// during clean-ups; the small loop of the small mascots.
#include "mascot/PemmoBrain.h"

#include "design/Theme.h"
#include "foundation/Clock.h"
#include "foundation/Lang.h"
#include "mascot/PemmoGaze.h"
#include "mascot/PemmoRhythm.h"
#include "mascot/PemmoSenses.h"

#include <algorithm>
#include <cmath>

namespace {

using C = PemmoCurve;

// Wall-clock time, for the hour, the outfit, pointer activity and break sessions. Deadlines inside
// the loops use nowMs instead.
QDateTime wallNow()
{
    return Clock::shared().now();
}

// Time on the timeline that sleep also runs on, so deadlines and pauses agree.
qint64 nowMs()
{
    return PemmoTimeline::nowMs();
}

// Rounds to the nearest millisecond and keeps the sign: -5 seconds gives -5000, which puts a
// deadline in the past.
qint64 ms(double seconds)
{
    return qint64(std::llround(seconds * 1000.0));
}

// Seconds the pointer has been still.
double stillFor(const PemmoGaze &gaze)
{
    return double(gaze.lastActivity().msecsTo(wallNow())) / 1000.0;
}

} // namespace

// Walks to the side the mascot is already on, or to 0.9 from the exact centre, and falls asleep
// there.
PemmoTask PemmoBrain::doze(PemmoGaze &gaze)
{
    if (m_chatty > 0 && !simpleMode())
        say(Lang::pick("有点困，我去边上眯一会儿", "Getting sleepy, gonna nap over here"), 2.4);
    co_await walk(m_x.target() >= 0 ? 0.9 : -0.9);
    // The walk takes time, so the pointer is checked again. If it moved within the last 5 seconds,
    // the nap is called off and runLife walks the mascot home.
    if (stillFor(gaze) > 5) {
        setSitting(true);
        setSleepy(true);
        m_awayFromMac = false;
        noteSeen(wallNow());
    } else {
        m_needsHome = true;
    }
}

// The water stays out for the jump and 3.8 seconds more. Cancelling cuts the sleep short but still
// reaches the last step, so the water is put away.
PemmoTask PemmoBrain::remindBreak(int minutes)
{
    setWater(true);
    setMood(PemmoMood::proud, 3.6);
    const bool late = m_look == PemmoLook::nightOwl || m_night;
    const QString line = PemmoRhythm::breakLine(minutes, late);
    if (!line.isEmpty())
        say(line, 4);
    co_await jump(0.04);
    co_await sleep(3.8);
    setWater(false);
}

PemmoTask PemmoBrain::idleAction(bool pointerNear)
{
    // One roll from 0 to 99 picks the action: 28 in 100 look around, 18 squish, 14 jump, 20 walk
    // and 20 look proud. A roll whose condition fails falls to a later branch: with the pointer
    // near, 0 to 27 squish too, and with a half width of 30 or less, 60 to 79 look proud.
    const int r = m_random.integer(0, 99);
    if (r <= 27 && !pointerNear) {
        co_await lookAround();
    } else if (r <= 45) {
        co_await squish(0.06);
    } else if (r <= 59) {
        co_await jump(0.07);
    } else if (r <= 79 && m_halfWidth > 30) {
        co_await walk(m_random.uniform(-0.5, 0.5));
    } else {
        setMood(PemmoMood::proud, 1.3);
    }
}

PemmoTask PemmoBrain::runLife(PemmoGaze &gaze)
{
    qint64 nextBlink = nowMs() + ms(m_random.uniform(2, 4));
    qint64 nextIdle = nowMs() + ms(m_random.uniform(5, 8));
    while (true) {
        // First half: home, night, outfit, then a pause until the next event.
        if (const bool stop = co_await PemmoTask::cancelled(); stop)
            co_return;
        // The flag is cleared before the walk, so a request made during it survives and the loop
        // walks again. While the mascot sleeps the request stays pending until it wakes.
        while (m_needsHome && !m_sleepy) {
            m_needsHome = false;
            co_await walk(0);
            if (const bool stop = co_await PemmoTask::cancelled(); stop)
                co_return;
        }
        const QDateTime now = wallNow();
        const int hour = now.toLocalTime().time().hour();
        // Night runs from 23:00 to 04:59 local time. It is set, and the outfit refreshed, before
        // the doze delay below reads both.
        setNight(hour < 5 || hour >= 23);
        refreshLook(now, true);
        const double dozeDelay = m_night && m_look != PemmoLook::nightOwl ? 20 : 45;
        qint64 nextEvent = nextIdle;
        if (!m_sleepy) {
            // The moment the pointer will have been still long enough. With a delay of 45 seconds
            // and 40 already passed, that is 5 seconds from now.
            const qint64 dozeAt = nowMs() + ms(dozeDelay - stillFor(gaze));
            nextEvent = std::min({nextBlink, nextIdle, dozeAt});
        }
        const double longest = m_sleepy ? 2.6 : 10;
        // At least 0.2 seconds, so an overdue event cannot make the loop spin without a pause. At
        // most 10, so the hour and outfit are looked at again even when the next event is further
        // off; 2.6 asleep, the rhythm of the zzz.
        co_await sleep(std::clamp(double(nextEvent - nowMs()) / 1000.0, 0.2, longest));

        // Second half.
        if (const bool stop = co_await PemmoTask::cancelled(); stop)
            co_return;
        if (!senses().applicationActive()) {
            nextIdle = nowMs() + 3000;
            continue;
        }
        const std::optional<double> idle = senses().systemIdleSeconds();
        const bool idleLong = idle && *idle >= 300;
        // Asleep, a pass only adds a zzz and tracks absence; blinking, breaks and idle actions are
        // skipped. Nothing in this branch wakes the mascot.
        if (m_sleepy) {
            if (nowMs() >= nextIdle) {
                addZzz();
                nextIdle = nowMs() + 2600;
            }
            if (idle && *idle > 300 && !m_awayFromMac)
                m_awayFromMac = true;
            if (idleLong)
                PemmoRhythm::shared().resetSession(wallNow());
            continue;
        }
        if (stillFor(gaze) > dozeDelay) {
            co_await doze(gaze);
            nextIdle = nowMs() + 1000;
            continue;
        }
        if (idleLong)
            PemmoRhythm::shared().resetSession(wallNow());
        // dueBreak is asked only when the reminder can be shown at once, without covering a line
        // or interrupting a drag.
        if (m_chatty > 0 && !m_bubble && !m_dragging) {
            if (const std::optional<int> minutes = PemmoRhythm::shared().dueBreak(wallNow())) {
                co_await remindBreak(*minutes);
                nextIdle = nowMs() + ms(m_random.uniform(6, 10));
                continue;
            }
        }
        if (nowMs() >= nextBlink) {
            co_await blinkEyes(m_random.chance(0.2));
            nextBlink = nowMs() + ms(m_random.uniform(2.5, 6));
        }
        // During a drag the deadline stays overdue, so the idle action follows soon after the
        // release.
        if (nowMs() >= nextIdle && !m_dragging) {
            co_await idleAction(gaze.isActive());
            if (m_chatty > 0 && m_random.chance(m_chatty == 2 ? 0.35 : 0.1))
                chatter();
            nextIdle = nowMs() + ms(m_random.uniform(5, 10));
        }
    }
}

PemmoTask PemmoBrain::runPatrol()
{
    setSleepy(false);
    setSitting(false);
    while (!(co_await PemmoTask::cancelled())) {
        const double here = m_x.target();
        double target = m_random.uniform(-0.85, 0.85);
        // A spot closer than 0.4 is moved across the centre so that the walk is worth seeing: at
        // 0.5, a draw of 0.3 becomes -0.5.
        if (std::abs(target - here) < 0.4)
            target = here > 0 ? -0.2 - std::abs(target) : std::abs(target) + 0.2;
        co_await walk(target);
        if (const bool stop = co_await PemmoTask::cancelled(); stop)
            break;
        setPeeking(true);
        setLookOverride(QSizeF(m_facing * 0.4, 0.6), C::springy(0.35, 0.6));
        co_await sleep(m_random.uniform(0.9, 1.6));
        setPeeking(false);
        setLookOverride(std::nullopt, C::springy(0.35, 0.7));
        co_await sleep(0.2);
    }
    // Both ways out of the loop end here, so a patrol cancelled in mid-peek does not leave the
    // pose or the look behind.
    setPeeking(false);
    setLookOverride(std::nullopt, C::springy(0.5, 1.0));
    m_needsHome = true;
}

PemmoTask PemmoBrain::runSweep()
{
    setSleepy(false);
    setSitting(false);
    if (std::abs(m_x.target()) > 0.02)
        co_await walk(0);
    // Colours are taken once per sweep; a theme changed meanwhile shows in the next one.
    const Palette palette = Theme::shared()->currentPalette();
    const QColor colors[] = {palette.accent, palette.highlight, palette.soft, palette.clean};
    while (!(co_await PemmoTask::cancelled())) {
        // Crumbs start on either side, clear of the centre: at size 230, between 161 and 299
        // points away.
        const double d = m_random.uniform(m_size * 0.7, m_size * 1.3) * (m_random.chance(0.5) ? -1 : 1);
        const double v = m_random.uniform(-0.25 * m_size, 0.2 * m_size);
        PemmoCrumb crumb;
        crumb.from = QPointF(d, v);
        crumb.color = colors[m_random.integer(0, 3)];
        crumb.spin = m_random.uniform(-200, 200);
        m_crumbs.push_back(crumb);
        emit crumbsChanged();
        // Each crumb has its own job, because the next may appear after 0.3 seconds while this one
        // lasts 0.52.
        spawn(gulpCrumb(crumb.id));
        co_await sleep(m_random.uniform(0.3, 0.55));
    }
    m_crumbs.clear();
    emit crumbsChanged();
    m_needsHome = std::abs(m_x.target()) > 0.02;
}

PemmoTask PemmoBrain::gulpCrumb(QUuid id)
{
    co_await sleep(0.52);
    // Looked up by id after the pause, since other crumbs may have been erased or the whole list
    // cleared by the end of the sweep.
    const auto found = std::find_if(m_crumbs.begin(), m_crumbs.end(), [&](const PemmoCrumb &c) { return c.id == id; });
    if (found != m_crumbs.end()) {
        m_crumbs.erase(found);
        emit crumbsChanged();
    }
    animate(m_squash, 0.06, C::springy(0.15, 0.5));
    co_await sleep(0.08);
    animate(m_squash, 0, C::springy(0.35, 0.4));
}

// The idle deadline is tested only after a blink, so an action can come up to one blink pause
// late. With requireActive, passes in the background are skipped and the deadline waits.
PemmoTask PemmoBrain::runMiniLife(bool requireActive)
{
    qint64 nextIdle = nowMs() + ms(m_random.uniform(6, 12));
    while (!(co_await PemmoTask::cancelled())) {
        co_await sleep(m_random.uniform(2.5, 6));
        if (const bool stop = co_await PemmoTask::cancelled(); stop)
            co_return;
        if (requireActive && !senses().applicationActive())
            continue;
        co_await blinkEyes(m_random.chance(0.2));
        if (nowMs() >= nextIdle) {
            if (m_random.chance(0.5))
                co_await lookAround();
            else
                co_await squish(0.05);
            nextIdle = nowMs() + ms(m_random.uniform(8, 15));
        }
    }
}
