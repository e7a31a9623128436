/*
 * Computes animated values from closed formulas instead of stepping them frame by frame. A channel
 * keeps its start, target, start time, end time and curve, so its value can be asked for at any
 * moment and in any order. A new target first samples the value and speed of the old motion, then
 * overwrites the fields. From the end time on, the value is exactly the target.
 */
#include "mascot/PemmoCurve.h"

#include <QEasingCurve>
#include <QPointF>
#include <cmath>
#include <numbers>

namespace {

// The cubic Bézier eases of the platform's animation framework.
const QEasingCurve &ease(PemmoCurve::Kind kind)
{
    static const auto make = [](double x1, double y1, double x2, double y2) {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
        return curve;
    };
    static const QEasingCurve in = make(0.42, 0, 1, 1);
    static const QEasingCurve out = make(0, 0, 0.58, 1);
    static const QEasingCurve inOut = make(0.42, 0, 0.58, 1);
    return kind == PemmoCurve::easeIn ? in : kind == PemmoCurve::easeOut ? out : inOut;
}

// The spring's offset from its target and its speed, t seconds after it was
// let go at offset x0 with speed v0.
std::pair<double, double> springState(const PemmoCurve &curve, double x0, double v0, double t)
{
    // Angular frequency from the response, whose floor of 0.01 s prevents a division by zero.
    const double omega = 2 * std::numbers::pi / std::max(curve.seconds, 0.01);
    const double zeta = curve.damping;
    // Damping above 1 is treated as exactly 1, the critical case, where the formula below with its
    // square root would fail.
    if (zeta >= 1) {
        const double b = v0 + omega * x0;
        const double e = std::exp(-omega * t);
        return {e * (x0 + b * t), e * (b - omega * (x0 + b * t))};
    }
    const double wd = omega * std::sqrt(1 - zeta * zeta);
    const double a = zeta * omega;
    // Chosen so that the speed at t = 0 comes out as v0: -a * x0 + b * wd = v0.
    const double b = (v0 + a * x0) / wd;
    const double e = std::exp(-a * t);
    const double c = std::cos(wd * t);
    const double s = std::sin(wd * t);
    const double x = e * (x0 * c + b * s);
    const double v = -a * x + e * (-x0 * wd * s + b * wd * c);
    return {x, v};
}

// How long a spring takes until its swing stays within a thousandth of the
// distance it set out on.
double springSeconds(const PemmoCurve &curve, double x0, double v0)
{
    const double omega = 2 * std::numbers::pi / std::max(curve.seconds, 0.01);
    const double a = std::min(curve.damping, 1.0) * omega;
    const double wd = curve.damping < 1 ? omega * std::sqrt(1 - curve.damping * curve.damping) : omega;
    // An upper bound for the swing, which shrinks by e^(-a t); solving for the moment it reaches
    // eps gives the time. For x0 = 1, v0 = 0, response 0.5 and damping 0.6, a is 7.54, the bound
    // 1.75 and eps 0.001, so ln(1750) / 7.54 is about 0.99 s. Damping must be above zero, because
    // a divides.
    const double amplitude = std::abs(x0) + std::abs((v0 + a * x0) / wd) * (curve.damping >= 1 ? 2 : 1);
    // The fixed floor keeps eps above zero when a spring starts on its target with some speed.
    const double eps = std::max(1e-4, std::abs(x0) * 1e-3);
    if (amplitude <= eps)
        return 0;
    return std::log(amplitude / eps) / a + (curve.damping >= 1 ? 2.0 / omega : 0);
}

} // namespace

double PemmoChannel::valueAt(qint64 ms) const
{
    // Removes the small remainder a spring still has at its end time.
    if (ms >= m_end)
        return m_to;
    const double t = double(ms - m_start) / 1000.0;
    switch (m_curve.kind) {
    case PemmoCurve::instant:
        return m_to;
    case PemmoCurve::spring:
        return m_to + springState(m_curve, m_from - m_to, m_v0, t).first;
    default: {
        const double progress = std::clamp(t / m_curve.seconds, 0.0, 1.0);
        return m_from + (m_to - m_from) * ease(m_curve.kind).valueForProgress(progress);
    }
    }
}

double PemmoChannel::velocityAt(qint64 ms) const
{
    if (ms >= m_end)
        return 0;
    if (m_curve.kind == PemmoCurve::spring)
        return springState(m_curve, m_from - m_to, m_v0, double(ms - m_start) / 1000.0).second;
    // Eases have no speed formula here, so the slope over the next 4 ms stands in for it; dt is
    // the same 4 ms in seconds.
    const double dt = 0.004;
    return (valueAt(ms + 4) - valueAt(ms)) / dt;
}

bool PemmoChannel::set(double target, const PemmoCurve &curve, qint64 ms)
{
    // The running motion goes on unchanged, even if `curve` differs.
    if (target == m_to)
        return false;
    // Both samples must be taken before the fields below change, since they are computed from
    // those fields.
    const double now = valueAt(ms);
    const double speed = velocityAt(ms);
    m_from = now;
    m_to = target;
    m_start = ms;
    m_curve = curve;
    switch (curve.kind) {
    case PemmoCurve::instant:
        m_v0 = 0;
        m_end = ms;
        break;
    case PemmoCurve::spring:
        // Springs alone carry the speed over; an instant change or an ease starts with none.
        m_v0 = speed;
        m_end = ms + qint64(std::ceil(springSeconds(curve, now - target, speed) * 1000.0));
        break;
    default:
        m_v0 = 0;
        m_end = ms + qint64(std::llround(curve.seconds * 1000.0));
        break;
    }
    return true;
}
