// The mascot's motion primitives: walking with footprints, blinking, jumping,
// squishing, looking around and stretching.
#include "mascot/PemmoBrain.h"

#include <algorithm>
#include <cmath>

namespace {
using C = PemmoCurve;
} // namespace

// Positions run from -1 to 1 in units of m_halfWidth. Progress is read from m_x.target(), where
// the last animation will end, not from the value in flight.
PemmoTask PemmoBrain::walk(double target)
{
    target = std::clamp(target, -1.0, 1.0);
    if (m_halfWidth <= 8) {
        animate(m_x, 0, C::none());
        co_return;
    }
    setFacing(m_x.target() <= target ? 1 : -1);
    setLookOverride(QSizeF(m_facing * 0.85, 0.1), C::springy(0.3, 0.75));
    bool left = true;
    // A stride is 0.16 of the size, turned into half-width units and capped at 0.6. With size 100
    // and half width 200 it is 0.08, so a walk from 0 to 0.2 stops at 0.08, 0.16 and 0.2.
    const double step = std::min(m_size * 0.16 / m_halfWidth, 0.6);
    const double direction = target >= m_x.target() ? 1 : -1;
    while (std::abs(target - m_x.target()) > 0.002 && !(co_await PemmoTask::cancelled())) {
        const double here = m_x.target();
        // The last stride is shortened to land exactly on the target, so the walk never overshoots
        // and the loop can end.
        const double next = std::abs(target - here) <= step ? target : here + direction * step;
        animate(m_squash, 0.05, C::out(0.09));
        co_await sleep(0.09);
        // The slide lasts as long as the two 0.17 s halves of the hop together, so the footprint
        // is left at landing.
        animate(m_x, next, C::inOut(0.34));
        animate(m_hop, 0.035, C::out(0.17));
        animate(m_squash, -0.035, C::out(0.17));
        co_await sleep(0.17);
        animate(m_hop, 0, C::in(0.17));
        animate(m_squash, 0.03, C::in(0.17));
        co_await sleep(0.17);
        leaveFootprint(next, left);
        animate(m_squash, 0, C::springy(0.25, 0.5));
        co_await sleep(0.05);
        left = !left;
    }
    // Also reached when cancellation ends the loop, so gaze, hop and squash are not left in
    // mid-step.
    setLookOverride(std::nullopt, C::springy(0.35, 0.75));
    animate(m_hop, 0, C::springy(0.35, 0.75));
    animate(m_squash, 0, C::springy(0.35, 0.75));
}

void PemmoBrain::leaveFootprint(double at, bool left)
{
    PemmoFootprint print;
    print.x = at;
    print.left = left;
    m_prints.push_back(print);
    if (m_prints.size() >= 9)
        m_prints.erase(m_prints.begin(), m_prints.end() - 8);
    emit printsChanged();
    spawn(fadeFootprint(print.id));
}

PemmoTask PemmoBrain::fadeFootprint(QUuid id)
{
    co_await sleep(1.4);
    // Looked up by id because the list shifts as prints go, and the limit of eight may already
    // have dropped this one.
    const auto found =
        std::find_if(m_prints.begin(), m_prints.end(), [&](const PemmoFootprint &p) { return p.id == id; });
    if (found == m_prints.end())
        co_return;
    m_prints.erase(found);
    emit printsChanged();
}

PemmoTask PemmoBrain::blinkEyes(bool twice)
{
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        if (i > 0)
            co_await sleep(0.12);
        animate(m_blink, 1, C::in(0.07));
        // Waits 0.02 s longer than the closing takes, so the eyes are held shut for a moment.
        co_await sleep(0.09);
        animate(m_blink, 0, C::out(0.12));
    }
}

// Crouch, rise, fall, landing squash and rebound. A caller that awaits it resumes after 0.58 s,
// while the last spring is still settling.
PemmoTask PemmoBrain::jump(double height)
{
    animate(m_squash, 0.08, C::out(0.12));
    co_await sleep(0.12);
    animate(m_squash, -0.06, C::out(0.2));
    animate(m_hop, height, C::out(0.2));
    co_await sleep(0.2);
    animate(m_hop, 0, C::in(0.16));
    animate(m_squash, 0, C::in(0.16));
    co_await sleep(0.16);
    animate(m_squash, 0.07, C::springy(0.18, 0.5));
    co_await sleep(0.1);
    animate(m_squash, 0, C::springy(0.45, 0.35));
}

PemmoTask PemmoBrain::squish(double amount)
{
    animate(m_squash, amount, C::springy(0.18, 0.5));
    co_await sleep(0.12);
    animate(m_squash, 0, C::springy(0.45, 0.3));
}

PemmoTask PemmoBrain::lookAround()
{
    const PemmoCurve spring = C::springy(0.35, 0.75);
    setLookOverride(QSizeF(-0.9, 0.1), spring);
    co_await sleep(0.9);
    setLookOverride(QSizeF(0.9, -0.2), spring);
    co_await sleep(0.9);
    setLookOverride(std::nullopt, spring);
}

PemmoTask PemmoBrain::stretch()
{
    animate(m_squash, -0.11, C::inOut(0.55));
    animate(m_hop, 0.015, C::inOut(0.55));
    // Outlasts the two curves by 0.3 s, which holds the stretched pose before it is let go.
    co_await sleep(0.85);
    animate(m_squash, 0.04, C::springy(0.4, 0.4));
    animate(m_hop, 0, C::springy(0.4, 0.4));
    co_await sleep(0.18);
    animate(m_squash, 0, C::springy(0.45, 0.35));
}
