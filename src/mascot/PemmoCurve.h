#pragma once

#include <QtGlobal>

// How an observed value of the mascot moves to a new target: at once, along
// an ease of a given duration, or as a spring (a damped oscillator given by
// its response, the period of the undamped swing in seconds, and its damping
// fraction).
struct PemmoCurve
{
    enum Kind { instant, easeIn, easeOut, easeInOut, spring };
    Kind kind = instant;
    double seconds = 0; // the ease's duration, the spring's response
    double damping = 1; // the spring's damping fraction

    static PemmoCurve none() { return {}; }
    static PemmoCurve in(double s) { return {easeIn, s, 1}; }
    static PemmoCurve out(double s) { return {easeOut, s, 1}; }
    static PemmoCurve inOut(double s) { return {easeInOut, s, 1}; }
    static PemmoCurve springy(double response, double dampingFraction) { return {spring, response, dampingFraction}; }
};

// One animated number: where it stands at a moment of the monotonic clock
// while it moves from where it was to its target. A spring starts with the
// speed the value had, so a new target mid-flight bends the motion smoothly.
class PemmoChannel
{
public:
    explicit PemmoChannel(double value = 0)
        : m_from(value)
        , m_to(value)
    {
    }

    double target() const { return m_to; }
    double valueAt(qint64 ms) const;
    // Sets a new target from where the value stands at `ms`; false when the
    // target is the one it already had.
    bool set(double target, const PemmoCurve &curve, qint64 ms);
    bool isMoving(qint64 ms) const { return ms < m_end; }
    qint64 endMs() const { return m_end; }

private:
    double velocityAt(qint64 ms) const;

    double m_from;
    double m_to;
    double m_v0 = 0;
    qint64 m_start = 0;
    qint64 m_end = 0;
    PemmoCurve m_curve;
};
