// The mascot's touch: petting, tickling, poking, dragging and flinging, and
// the hungry face while a file is held over it.
#include "mascot/PemmoBrain.h"

#include "foundation/Clock.h"
#include "foundation/Lang.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {

using C = PemmoCurve;

QDateTime wallNow()
{
    return Clock::shared().now();
}

// Negative when the second time is the earlier one, so the argument order matters to the callers'
// thresholds.
double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

QString PemmoBrain::pickLine(std::initializer_list<std::pair<const char *, const char *>> lines)
{
    // The list must not be empty, since the upper bound is its size less one. The pairs hold
    // English first while Lang::pick takes Chinese first, hence the swap in the next line.
    const auto *line = lines.begin() + m_random.integer(0, int(lines.size()) - 1);
    return Lang::pick(line->second, line->first);
}

// The zones follow the target of the drag offset, so they move with a pulled body. With size 100,
// no drag and a body top of 0.3, x must lie between 18 and 82; head is y from 22 up to 52.5 and
// belly from there up to 80.
std::optional<PemmoBrain::RubZone> PemmoBrain::rubZoneAt(const QPointF &point) const
{
    const double s = m_size;
    const double dx = m_dragX.target();
    const double dy = m_dragY.target();
    if (std::abs(point.x() - (s * 0.5 + dx)) >= s * 0.32)
        return std::nullopt;
    const double top = s * m_bodyTop + dy;
    const double bottom = s * 0.8 + dy;
    if (point.y() < top - s * 0.08 || point.y() >= bottom)
        return std::nullopt;
    return point.y() < top + (bottom - top) * 0.45 ? RubZone::head : RubZone::belly;
}

// Turns pointer moves into rubbing. A stroke that reverses after enough travel counts as a flip,
// and three flips within 1.6 s make a rub, which goes to petHead or tickleBelly by zone.
// m_rubStage tells those two how far the current rub has come.
void PemmoBrain::rub(bool hovering, const QPointF &point, bool bounce)
{
    if (!hovering || m_dragging || m_hungry) {
        // Forgetting the last x keeps the jump from the exit point to the next entry point from
        // counting as a stroke.
        m_strokeX.reset();
        return;
    }
    const std::optional<RubZone> zone = rubZoneAt(point);
    if (!zone) {
        m_strokeX.reset();
        return;
    }
    const QDateTime now = wallNow();
    // Moves under half a unit leave m_strokeX where it is, so slow motion adds up: from 10.0, a
    // report at 10.3 is skipped, and one at 10.6 counts as a step of 0.6.
    if (m_strokeX && std::abs(point.x() - *m_strokeX) >= 0.5) {
        const double step = std::abs(point.x() - *m_strokeX);
        const double d = point.x() > *m_strokeX ? 1 : -1;
        if (d != m_strokeDir) {
            // Only a stroke longer than 0.06 of the size counts when it reverses, which filters
            // out jitter. At size 100 that is more than 6.
            if (m_strokeTravel > m_size * 0.06)
                m_flips.push_back(now);
            m_strokeDir = d;
            m_strokeTravel = step;
        } else {
            m_strokeTravel += step;
        }
    }
    if (!m_strokeX || std::abs(point.x() - *m_strokeX) >= 0.5)
        m_strokeX = point.x();
    std::erase_if(m_flips, [&](const QDateTime &t) { return secondsBetween(t, now) > 1.6; });
    if (m_flips.size() < 3)
        return;
    // A pause of more than 2.5 s or a change of zone begins a new rub at stage 0, so the first
    // reaction and its line can come again.
    if (secondsBetween(m_rubLast, now) > 2.5 || m_rubZone != zone) {
        m_rubZone = zone;
        m_rubStart = now;
        m_rubStage = 0;
    }
    m_rubLast = now;
    if (m_sleepy)
        wake(bounce);
    if (*zone == RubZone::belly)
        tickleBelly(now, bounce);
    else
        petHead(now, bounce);
}

void PemmoBrain::petHead(const QDateTime &now, bool bounce)
{
    setMood(PemmoMood::proud, 1.2);
    // Rub events come far more often than hearts should, so hearts are at least 0.6 s apart. None
    // appear with bounce off.
    if (bounce && secondsBetween(m_lastHeart, now) > 0.6) {
        m_lastHeart = now;
        PemmoHeart heart;
        heart.dx = m_random.uniform(-0.16, 0.16);
        heart.tilt = m_random.uniform(-20, 20);
        m_hearts.push_back(heart);
        emit heartsChanged();
        spawn(dropHeart(heart.id));
        animate(m_squash, 0.035, C::springy(0.25, 0.5));
        spawn(settleHeartSquash());
    }
    // Runs once per rub, so one long stroking session counts as a single pet in memory however
    // many events it brings.
    if (m_rubStage == 0) {
        m_rubStage = 1;
        pet(now);
        if (m_chatty >= 1)
            say(pickLine({{"Ahh, that's nice~", "好舒服～"},
                          {"More please~", "再摸摸～"},
                          {"Purr purr…", "呼噜呼噜…"},
                          {"Hehe", "嘿嘿"}}),
                2.0);
    } else if (m_rubStage == 1 && secondsBetween(m_rubStart, now) > 6.0) {
        m_rubStage = 2;
        setMood(PemmoMood::sleepy, 2.0);
        if (m_chatty >= 1)
            say(Lang::pick("要被摸化了……", "I'm melting……"), 2.4);
    }
}

PemmoTask PemmoBrain::dropHeart(QUuid id)
{
    co_await sleep(1.3);
    // Found by id, because hearts added or removed during the wait may have moved it in the list.
    const auto found = std::find_if(m_hearts.begin(), m_hearts.end(), [&](const PemmoHeart &h) { return h.id == id; });
    if (found != m_hearts.end()) {
        m_hearts.erase(found);
        emit heartsChanged();
    }
}

PemmoTask PemmoBrain::settleHeartSquash()
{
    // Well under the 0.6 s between hearts, so the squash is released before the next heart presses
    // it again.
    co_await sleep(0.15);
    animate(m_squash, 0, C::springy(0.45, 0.4));
}

void PemmoBrain::tickleBelly(const QDateTime &now, bool bounce)
{
    // For 4 s after the laughing fit the belly does not react at all.
    if (now < m_ticklishUntil)
        return;
    setMood(PemmoMood::proud, 0.8);
    if (bounce && secondsBetween(m_lastGiggle, now) > 0.28) {
        m_lastGiggle = now;
        spawn(squish(m_random.uniform(0.04, 0.07)));
    }
    if (m_rubStage == 0) {
        m_rubStage = 1;
        say(pickLine({{"Hahaha that tickles!", "哈哈哈好痒！"}, {"Not the belly~ haha", "别挠肚子～哈哈"}}), 2.0);
    } else if (m_rubStage == 1 && secondsBetween(m_rubStart, now) > 3.5) {
        // The stage stays at 2 while the rubbing goes on, so the fit does not repeat until a pause
        // or a change of zone starts a new rub. Clearing the flips means three new reversals are
        // needed before the next reaction.
        m_rubStage = 2;
        m_ticklishUntil = now.addMSecs(4000);
        m_flips.clear();
        setMood(PemmoMood::dizzy, 1.6);
        say(Lang::pick("不行了不行了！笑到打滚", "Stop stop! I can't breathe"), 2.4);
        if (bounce) {
            // The turn is added to the current target, so it is a full one even if an earlier spin
            // is still running. Its direction follows the last stroke.
            animate(m_spin, m_spin.target() + (m_strokeDir >= 0 ? 360 : -360), C::springy(0.7, 0.55));
            spawn(jump(0.1));
        }
    }
}

// Counts a touch for the day and returns the updated memory, or nothing when none is stored. Load,
// change and save happen under one lock so that a concurrent update is not lost.
std::optional<PemmoMemory> PemmoBrain::pet(const QDateTime &now)
{
    bool grew = false;
    std::optional<PemmoMemory> memory;
    {
        std::lock_guard guard(PemmoMemory::lock());
        memory = PemmoMemory::load();
        if (!memory)
            return std::nullopt;
        const QString day = PemmoMemory::dayKey(now);
        if (memory->pokeDay != day) {
            memory->pokeDay = day;
            memory->pokesToday = 0;
        }
        memory->pokesToday += 1;
        // Only the first five touches of a day raise affinity. Eight touches leave pokesToday at 8
        // and add 5 to affinity.
        if (memory->pokesToday <= 5) {
            memory->affinity += 1;
            memory->growthCheck();
        }
        PemmoMemory::save(*memory);
        grew = memory->pendingGrowth;
    }
    // Announced after the block has released the lock, so it is not held while others are told of
    // the change.
    if (grew)
        PemmoMemory::announceChange();
    return memory;
}

void PemmoBrain::feedHover(bool over, bool bounce)
{
    // Repeated reports of the same state end here, so the pose and the question come once per
    // hover.
    if (over == m_hungry)
        return;
    if (over && m_sleepy)
        wake(bounce);
    assign(m_hungry, over, &PemmoBrain::hungryChanged);
    if (!over) {
        // Only the surprised face is taken back. If another mood has replaced it in the meantime,
        // that one is left to run its course.
        if (m_moodOverride == PemmoMood::surprised) {
            if (m_overrideTask)
                m_overrideTask->cancel();
            setMoodOverride(std::nullopt);
        }
        // The hungry pose goes with the file.
        animate(m_hungryPose, 0, C::springy(0.3, 0.55));
        return;
    }
    // An earlier override task is cancelled first, as this mood has no duration of its own and
    // stays until the file leaves.
    if (m_overrideTask)
        m_overrideTask->cancel();
    setMoodOverride(PemmoMood::surprised);
    // Hungry: a little flatter, eyes up at the file.
    animate(m_hungryPose, 1, C::springy(0.3, 0.55));
    if (m_chatty >= 1)
        say(Lang::pick("给我吃的吗？", "Is that for me?"), 1.6);
}

void PemmoBrain::refuse(const QString &text, bool bounce)
{
    setMood(PemmoMood::worried, 2.0);
    say(text, 3.0);
    if (bounce)
        spawn(shakeEyes());
}

PemmoTask PemmoBrain::shakeEyes()
{
    setLookOverride(QSizeF(1, 0), C::springy(0.25, 0.6));
    co_await sleep(0.25);
    setLookOverride(QSizeF(-1, 0), C::springy(0.25, 0.6));
    co_await sleep(0.25);
    setLookOverride(std::nullopt, C::springy(0.35, 0.75));
}

void PemmoBrain::chomp(const QString &text, bool bounce)
{
    setMood(PemmoMood::proud, 2.0);
    say(text, 2.4);
    if (bounce)
        spawn(chew());
}

PemmoTask PemmoBrain::chew()
{
    // Three bites of 0.3 s each, pressed down and then slightly stretched, before the body springs
    // back to rest.
    for (int i = 0; i < 3; ++i) {
        animate(m_squash, 0.09, C::springy(0.12, 0.6));
        co_await sleep(0.14);
        animate(m_squash, -0.03, C::springy(0.2, 0.5));
        co_await sleep(0.16);
    }
    animate(m_squash, 0, C::springy(0.45, 0.35));
}

// Rubber-band resistance: the result keeps the sign of v and approaches the limit without reaching
// it. With a limit of 45, a pull of 45 gives 22.5 and one of 135 gives 33.75. A limit of zero or
// less gives 0.
double PemmoBrain::band(double v, double limit)
{
    return limit > 0 ? v * limit / (std::abs(v) + limit) : 0;
}

void PemmoBrain::drag(const QSizeF &translation, double fling)
{
    const double s = m_size;
    // The first event of a drag does the one-time setup. The surprised face comes after wake,
    // which sets a timed mood of its own, and it lasts until endDrag.
    if (!m_dragging) {
        assign(m_dragging, true, &PemmoBrain::draggingChanged);
        if (m_sleepy)
            wake(true);
        if (m_overrideTask)
            m_overrideTask->cancel();
        setMoodOverride(PemmoMood::surprised);
    }
    const double dx = band(translation.width(), s * 0.45);
    const double dy = band(translation.height(), s * 0.27);
    // Worked out afresh from the translation on every event, so the lean
    // does not depend on how often the pointer reports.
    const double baseLean = std::clamp(-fling / 5000, -0.18, 0.18);
    const PemmoCurve spring = C::springy(0.18, 0.8);
    animate(m_dragX, dx, spring);
    animate(m_dragY, dy, spring);
    // The lean joins a tilt against the fling with one towards the pull. At size 100, a fling of
    // 500 gives -0.1 and a dx of 22.5 gives about 0.079, so the lean is about -0.021.
    animate(m_lean, std::clamp(baseLean + dx / s * 0.35, -0.2, 0.2), spring);
    animate(m_squash, std::clamp(dy / s * 0.5, -0.12, 0.1), spring);
    setLookOverride(
        QSizeF(std::clamp(translation.width() / 80, -1.0, 1.0), std::clamp(translation.height() / 80, -1.0, 1.0)),
        spring);
}

void PemmoBrain::endDrag(const QSizeF &fling)
{
    assign(m_dragging, false, &PemmoBrain::draggingChanged);
    const double s = m_size;
    const double speed = std::hypot(fling.width(), fling.height());
    // Measured before the offsets are sent back to 0 below, because afterwards the targets no
    // longer tell how far the body was pulled.
    const double stretch = std::hypot(m_dragX.target(), m_dragY.target()) / s;
    // A brief recoil to the opposite side, which also needs the old offset. With size 100, a lean
    // of 0.1 and a dx of 22.5 it is -0.09 - 0.09 = -0.18. settleRelease takes over when its 0.08 s
    // are up.
    animate(m_lean, std::clamp(m_lean.target() * -0.9 + m_dragX.target() / s * -0.4, -0.2, 0.2), C::out(0.08));
    animate(m_dragX, 0, C::springy(0.42, 0.32));
    animate(m_dragY, 0, C::springy(0.42, 0.32));
    spawn(settleRelease());
    if (speed > 2600) {
        setMood(PemmoMood::dizzy, 2.0);
        animate(m_spin, m_spin.target() + (fling.width() >= 0 ? 360 : -360), C::springy(0.8, 0.55));
        say(Lang::pick("被甩晕了…", "Whoa, too fast…"), 2.2);
        return;
    }
    // A small pull just drops the surprised face. Because of the banding, a purely sideways drag
    // must exceed about 0.56 of the size to pass this mark.
    if (stretch <= 0.25) {
        if (m_overrideTask)
            m_overrideTask->cancel();
        setMoodOverride(std::nullopt);
        return;
    }
    setMood(PemmoMood::proud, 1.4);
    // The counter limits these lines to two, so that frequent dragging does not become chatter.
    if (m_dragLines < 2 && m_chatty >= 1) {
        ++m_dragLines;
        say(pickLine({{"Bouncy, right?", "Q 吧～"}, {"Stretchy~", "哎呀，拉长了"}, {"Boing!", "弹回来啦"}}), 2.2);
    }
}

PemmoTask PemmoBrain::settleRelease()
{
    co_await sleep(0.08);
    animate(m_lean, 0, C::springy(0.38, 0.22));
    animate(m_squash, 0, C::springy(0.38, 0.22));
    setLookOverride(std::nullopt, C::springy(0.35, 0.75));
}

void PemmoBrain::poke(bool bounce)
{
    // A poke that wakes the mascot is spent on waking: it is neither counted towards dizziness nor
    // recorded by pet.
    if (m_sleepy) {
        wake(bounce);
        say(Lang::pick("啊！我没睡！", "I wasn't sleeping!"), 2.2);
        return;
    }
    const QDateTime now = wallNow();
    // Pokes 2 s old or older no longer count. Three at 0, 0.5 and 1.9 s cause dizziness, while at
    // 0, 1 and 2 s the first has just expired.
    std::erase_if(m_pokes, [&](const QDateTime &t) { return secondsBetween(t, now) >= 2.0; });
    m_pokes.push_back(now);
    if (m_pokes.size() >= 3) {
        // Starting over means three more pokes are needed for the next spell. The dizzy poke
        // returns before pet, so it adds no affinity.
        m_pokes.clear();
        setMood(PemmoMood::dizzy, 2.2);
        say(Lang::pick("晕了晕了…", "Whoa, dizzy…"), 2.2);
        if (bounce)
            animate(m_spin, m_spin.target() + 360, C::springy(0.8, 0.55));
        return;
    }
    setMood(m_random.chance(0.5) ? PemmoMood::surprised : PemmoMood::proud, 1.2);
    const std::optional<PemmoMemory> memory = pet(now);
    const QStringList lines = memory ? affinityLines(*memory) : QStringList();
    // Wisdom, if enabled, takes 15% of pokes. An affinity line, if there is one, takes 30% of the
    // rest, and the stock lines cover what remains.
    if (m_wisdom && m_random.chance(0.15)) {
        sayWisdom(false);
    } else if (!lines.isEmpty() && m_random.chance(0.3)) {
        say(lines.at(m_random.integer(0, int(lines.size()) - 1)), 2.2);
    } else {
        say(pickLine({{"Hey, I'm here", "嘿，我在呢"},
                      {"Hey, that tickles!", "别戳啦，痒～"},
                      {"Want me to take a look?", "要我帮你扫一扫吗？"},
                      {"Leave the Mac to me", "Mac 交给我"},
                      {"I'm extra bouncy", "我可是很 Q 的"},
                      {"Let's keep it easy today", "今天也轻轻松松"}}),
            2.2);
    }
    if (bounce)
        spawn(pokeSquash());
}

PemmoTask PemmoBrain::pokeSquash()
{
    animate(m_squash, 0.14, C::springy(0.12, 0.6));
    co_await sleep(0.1);
    animate(m_squash, 0, C::springy(0.5, 0.28));
}

// Collects the lines the memory has earned, possibly none. Five days together, a streak of 1 and
// an affinity of 30 give the day count and the "getting close" line; from 60 the favorite line
// takes the latter's place.
QStringList PemmoBrain::affinityLines(const PemmoMemory &memory)
{
    QStringList lines;
    if (memory.daysTogether >= 2)
        lines << Lang::pick(QStringLiteral("我们认识第 %1 天啦").arg(memory.daysTogether),
                            QStringLiteral("Day %1 of us hanging out").arg(memory.daysTogether));
    if (memory.streak >= 2)
        lines << Lang::pick(QStringLiteral("已经连续 %1 天见面了").arg(memory.streak),
                            QStringLiteral("%1 days in a row!").arg(memory.streak));
    if (memory.affinity >= 60)
        lines << Lang::pick("最喜欢你了～", "You're my favorite~");
    else if (memory.affinity >= 20)
        lines << Lang::pick("和你越来越熟啦", "We're getting close~");
    return lines;
}

// Does nothing unless the mascot is asleep, so callers may use it freely. The jump is spawned, not
// awaited, and runs alongside the welcome.
void PemmoBrain::wake(bool bounce)
{
    if (!m_sleepy)
        return;
    setSleepy(false);
    m_needsHome = true;
    setSitting(false);
    setMood(PemmoMood::surprised, 0.9);
    if (bounce)
        spawn(jump(0.05));
    if (m_awayFromMac) {
        // Cleared before the check-in so that one absence is greeted once. checkIn runs right away
        // as an argument, and only the greeting waits.
        m_awayFromMac = false;
        spawn(welcomeBack(checkIn(wallNow()), bounce));
    }
}

PemmoTask PemmoBrain::welcomeBack(std::optional<PemmoMemory::Greeting> greeting, bool bounce)
{
    // Lets the waking jump, about 0.58 s long, finish before the greeting moves the body. If the
    // mascot has dozed off again by then, nothing is said.
    co_await sleep(0.7);
    if (m_sleepy)
        co_return;
    if (greeting) {
        co_await greet(*greeting, bounce);
        co_return;
    }
    if (m_chatty >= 1)
        say(Lang::pick("你回来啦，我刚眯了一会儿", "You're back! I just took a little nap"), 2.2);
}
