/*
 * Runs the mascot's behaviour: coroutine jobs move animation channels, and a frame timer tells the
 * views to read them again. One loop at a time belongs to the current mode, further jobs run
 * beside it, and the speech bubble and the passing mood each have a timer job of their own.
 * Starting a new loop, bubble or mood cancels the one before it, so an old timer can't end
 * something newer.
 */
#include "mascot/PemmoBrain.h"

#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "mascot/PemmoGaze.h"
#include "mascot/PemmoSenses.h"

#include <algorithm>

namespace {

// Dates before everything: "the distant past" of the touch bookkeeping.
QDateTime distantPast()
{
    return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

} // namespace

PemmoBrain::PemmoBrain(QObject *parent)
    : QObject(parent)
{
    const QDateTime now = Clock::shared().now();
    m_look = PemmoLook::forDate(now);
    const int hour = now.toLocalTime().time().hour();
    // Night runs from 23:00 to 4:59, across midnight, hence the "or".
    m_night = hour == 23 || hour < 5;
    m_rubStart = m_rubLast = m_lastHeart = m_lastGiggle = m_ticklishUntil = distantPast();
}

PemmoBrain::~PemmoBrain()
{
    // Frames go first, so no step of a behaviour resumes while it is torn down.
    m_loop.reset();
    m_jobs.clear();
    m_bubbleTask.reset();
    m_overrideTask.reset();
}

void PemmoBrain::setSenses(PemmoSenses *senses)
{
    m_senses = senses;
}

// Uses the host's senses until setSenses() gives others, and again after it is given nullptr.
PemmoSenses &PemmoBrain::senses() const
{
    return m_senses ? *m_senses : PemmoSenses::host();
}

bool PemmoBrain::simpleMode() const
{
    return CoreSettings::simpleMode.get();
}

// Blends the set look with the hungry pose h. With h = 0.5 and a look of (0.4, 0.2) the result is
// (0.2, 0.1 - 0.4) = (0.2, -0.3); at h = 1 only (0, -0.8) is left. None means that nothing
// overrides the pointer.
std::optional<QSizeF> PemmoBrain::lookOverride() const
{
    // While hungry the eyes turn up to the file held over the mascot.
    const double h = shown(m_hungryPose);
    if (!m_lookSet)
        return h > 0 ? std::optional<QSizeF>(QSizeF(0, -0.8 * h)) : std::nullopt;
    return QSizeF(shown(m_lookX) * (1 - h), shown(m_lookY) * (1 - h) - 0.8 * h);
}

QVariant PemmoBrain::lookOverrideValue() const
{
    const std::optional<QSizeF> look = lookOverride();
    // An invalid QVariant reaches QML as undefined, which tells "no override" from a look at the
    // centre.
    return look ? QVariant(*look) : QVariant();
}

bool PemmoBrain::isMoving() const
{
    const qint64 now = PemmoTimeline::nowMs();
    // This list decides whether frames go on: a channel missing from it would get none when it
    // moves alone.
    for (const PemmoChannel *c :
         {&m_blink, &m_lookX, &m_lookY, &m_squash, &m_hop, &m_spin, &m_x, &m_dragX, &m_dragY, &m_lean, &m_hungryPose}) {
        if (c->isMoving(now))
            return true;
    }
    return false;
}

void PemmoBrain::animate(PemmoChannel &channel, double target, const PemmoCurve &curve)
{
    if (!channel.set(target, curve, PemmoTimeline::nowMs()))
        return;
    emit motionChanged();
    // One chain of frames serves all channels; the flag keeps a second animation from starting
    // another chain beside it.
    if (!m_framePending && isMoving()) {
        m_framePending = true;
        m_timeline.after(double(m_frameMs) / 1000.0, [this] { frame(); });
    }
}

void PemmoBrain::frame()
{
    m_framePending = false;
    // Sent before the check, so the views also get one last update once the motion has ended and
    // draw the resting position.
    emit motionChanged();
    if (isMoving()) {
        m_framePending = true;
        m_timeline.after(double(m_frameMs) / 1000.0, [this] { frame(); });
    }
}

void PemmoBrain::setLookOverride(std::optional<QSizeF> look, const PemmoCurve &curve)
{
    if (!look) {
        // The eyes go back to the pointer at once; the channels rest at the centre.
        m_lookX.set(0, PemmoCurve::none(), PemmoTimeline::nowMs());
        m_lookY.set(0, PemmoCurve::none(), PemmoTimeline::nowMs());
        if (m_lookSet) {
            m_lookSet = false;
            emit motionChanged();
        }
        return;
    }
    // The flag is set before the channels move, so the override already counts while they travel
    // from their present values.
    if (!m_lookSet) {
        m_lookSet = true;
        emit motionChanged();
    }
    animate(m_lookX, look->width(), curve);
    animate(m_lookY, look->height(), curve);
}

void PemmoBrain::setHalfWidth(double points)
{
    if (m_halfWidth == points)
        return;
    m_halfWidth = points;
    emit hostChanged();
}

void PemmoBrain::setSize(double points)
{
    if (m_size == points)
        return;
    m_size = points;
    emit hostChanged();
}

void PemmoBrain::setChatty(int level)
{
    // Clamped before the comparison, so asking for 7 while the level is 2 changes nothing and
    // sends no signal.
    level = std::clamp(level, 0, 2);
    if (m_chatty == level)
        return;
    m_chatty = level;
    emit hostChanged();
}

QVariantList PemmoBrain::heartsValue() const
{
    QVariantList list;
    for (const PemmoHeart &h : m_hearts)
        list.append(h.toVariant());
    return list;
}

QVariantList PemmoBrain::printsValue() const
{
    QVariantList list;
    for (const PemmoFootprint &p : m_prints)
        list.append(p.toVariant());
    return list;
}

QVariantList PemmoBrain::crumbsValue() const
{
    QVariantList list;
    for (const PemmoCrumb &c : m_crumbs)
        list.append(c.toVariant());
    return list;
}

// --- Jobs --------------------------------------------------------------------

void PemmoBrain::spawn(PemmoTask task)
{
    // Finished jobs are freed here, so the list doesn't grow with every behaviour ever started.
    reapJobs();
    m_jobs.push_back(std::make_unique<PemmoJob>(std::move(task)));
    m_jobs.back()->start();
}

void PemmoBrain::reapJobs()
{
    m_jobs.remove_if([](const std::unique_ptr<PemmoJob> &job) { return job->done(); });
}

void PemmoBrain::runLoop(PemmoTask loop)
{
    stopLoop();
    m_loop = std::make_unique<PemmoJob>(std::move(loop));
    m_loop->start();
}

void PemmoBrain::stopLoop()
{
    if (!m_loop)
        return;
    // Taken out of the member first: while the cancelled loop unwinds, m_loop is already empty and
    // a nested stopLoop() returns at once.
    std::unique_ptr<PemmoJob> loop = std::move(m_loop);
    loop->cancel();
}

// Switches the behaviour loop. The same mode again leaves the running loop alone, while "mini" and
// "miniActive" count as different modes, so going between them restarts the loop with the other
// flag.
void PemmoBrain::setMode(const QString &mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
    // Needed although runLoop() stops the old loop too: "hold" and the last branch start none.
    stopLoop();
    if (mode == QLatin1String("idle")) {
        runLoop(runLife(PemmoGaze::shared()));
    } else if (mode == QLatin1String("patrol")) {
        runLoop(runPatrol());
    } else if (mode == QLatin1String("sweep")) {
        runLoop(runSweep());
    } else if (mode == QLatin1String("mini") || mode == QLatin1String("miniActive")) {
        runLoop(runMiniLife(mode == QLatin1String("miniActive")));
    } else if (mode == QLatin1String("hold")) {
        // Nothing runs; the mascot stays where it is.
    } else {
        // Any other mode puts the mascot to rest: back to its home position without animation,
        // neither sitting nor sleepy.
        animate(m_x, 0, PemmoCurve::none());
        setSitting(false);
        setSleepy(false);
    }
}

// --- Speech, mood, look ------------------------------------------------------

void PemmoBrain::say(const QString &text, double seconds)
{
    // The old timer is cancelled before the new text appears, so each text gets its full time.
    if (m_bubbleTask)
        m_bubbleTask->cancel();
    setBubble(text);
    m_bubbleTask = std::make_unique<PemmoJob>(hideBubbleAfter(seconds));
    m_bubbleTask->start();
}

PemmoTask PemmoBrain::hideBubbleAfter(double seconds)
{
    co_await sleep(seconds);
    // The task can resume because it was cancelled; clearing the bubble then would wipe the text
    // of the say() that replaced it.
    if (const bool stop = co_await PemmoTask::cancelled(); stop)
        co_return;
    setBubble(std::nullopt);
}

void PemmoBrain::setMood(PemmoMood mood, double seconds)
{
    if (m_overrideTask)
        m_overrideTask->cancel();
    setMoodOverride(mood);
    m_overrideTask = std::make_unique<PemmoJob>(endMoodAfter(seconds));
    m_overrideTask->start();
}

void PemmoBrain::setMoodNamed(const QString &mood, double seconds)
{
    // An unknown name is ignored, and the present mood and its timer stay.
    if (const std::optional<PemmoMood> value = PemmoMoods::fromRawValue(mood))
        setMood(*value, seconds);
}

PemmoTask PemmoBrain::endMoodAfter(double seconds)
{
    co_await sleep(seconds);
    // As with the bubble: a cancelled timer must not end the mood that followed.
    if (const bool stop = co_await PemmoTask::cancelled(); stop)
        co_return;
    setMoodOverride(std::nullopt);
}

void PemmoBrain::refreshLook(const QDateTime &date, bool announce)
{
    const PemmoLook next = PemmoLook::forDate(date);
    if (next == m_look)
        return;
    const PemmoLook old = m_look;
    // Assigned before the checks below, so the outfit changes even when the mascot is asleep or
    // set to silent; only the remark is dropped.
    assign(m_look, next, &PemmoBrain::lookChanged);
    if (!announce || m_sleepy || m_chatty <= 0)
        return;
    // Going from night owl to sleep has its own good night; other changes use the remark of the
    // new look, if it has one.
    if (next == PemmoLook::sleep && old == PemmoLook::nightOwl) {
        say(Lang::pick("写完啦？快去睡吧，晚安～", "All done? Off to bed, good night~"), 3);
    } else if (const std::optional<QString> remark = lookRemark(next)) {
        say(*remark, 2.8);
    }
}

#include "moc_PemmoBrain.cpp"
