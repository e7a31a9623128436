/*
 * Turns a JSON-lines script into head-motion samples and replays them, and gives the host a source
 * that reports no motion at all. The replay keeps one cursor, m_next, which only moves forward.
 * Without pacing the caller drives next(); with pacing the timer calls next() and then schedule(),
 * which arms the timer for the following sample. Stopping leaves the cursor where it is, so a
 * later start resumes instead of replaying from the beginning.
 */
#include "platform/sensors/HeadMotionSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

class UnavailableHeadMotionSource final : public HeadMotionSource
{
public:
    using HeadMotionSource::HeadMotionSource;
    bool isDeviceMotionAvailable() const override { return false; }
    bool isDeviceMotionActive() const override { return false; }
    MotionAuthorization authorization() const override { return MotionAuthorization::notDetermined; }
    bool supportsConnectionStatus() const override { return false; }
    void startConnectionStatusUpdates() override {}
    void stopConnectionStatusUpdates() override {}
    void startDeviceMotionUpdates() override {}
    void stopDeviceMotionUpdates() override {}
};

HeadSensorLocation locationNamed(const QString &side)
{
    if (side == QLatin1String("left"))
        return HeadSensorLocation::left;
    if (side == QLatin1String("right"))
        return HeadSensorLocation::right;
    return HeadSensorLocation::unknown;
}

} // namespace

std::unique_ptr<HeadMotionSource> HeadMotionSource::createSystem(QObject *parent)
{
    return std::make_unique<UnavailableHeadMotionSource>(parent);
}

QList<HeadMotionSample> parseHeadMotionLines(const QByteArray &lines)
{
    QList<HeadMotionSample> samples;
    for (const QByteArray &line : lines.split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const QJsonArray q = object.value(QLatin1String("quaternion")).toArray();
        const QJsonValue t = object.value(QLatin1String("t"));
        // A blank or malformed line parses to an empty object, whose missing "t" is not a number,
        // so it ends here.
        if (!t.isDouble() || q.size() != 4 || !std::isfinite(t.toDouble()))
            continue;
        bool numbers = true;
        for (const QJsonValue &part : q)
            numbers = numbers && part.isDouble();
        if (!numbers)
            continue;
        const QQuaternion attitude(float(q[0].toDouble()), float(q[1].toDouble()), float(q[2].toDouble()),
                                   float(q[3].toDouble()));
        // Scripts need not hold unit quaternions: (2, 0, 0, 0) becomes (1, 0, 0, 0).
        samples.append(
            {t.toDouble(), attitude.normalized(), locationNamed(object.value(QLatin1String("side")).toString())});
    }
    return samples;
}

ScriptedHeadMotionSource::ScriptedHeadMotionSource(QList<HeadMotionSample> samples, bool paced, QObject *parent)
    : HeadMotionSource(parent)
    , m_samples(std::move(samples))
    , m_paced(paced)
{
    m_pace.setSingleShot(true);
    m_pace.setTimerType(Qt::PreciseTimer);
    connect(&m_pace, &QTimer::timeout, this, [this] {
        if (next())
            schedule();
    });
}

void ScriptedHeadMotionSource::startDeviceMotionUpdates()
{
    if (m_active)
        return;
    m_active = true;
    // The zero timeout sends the first sample from the event loop, after this call has returned.
    if (m_paced)
        m_pace.start(0);
}

void ScriptedHeadMotionSource::stopDeviceMotionUpdates()
{
    m_active = false;
    m_pace.stop();
}

bool ScriptedHeadMotionSource::next()
{
    if (!m_active || m_next >= m_samples.size())
        return false;
    // The cursor moves on before the slots run, so a slot that asks remaining() finds this sample
    // already counted as sent.
    emit sample(m_samples.at(m_next++));
    return true;
}

void ScriptedHeadMotionSource::schedule()
{
    if (!m_active || m_next >= m_samples.size() || m_next == 0)
        return;
    // Timestamps 12.50 and 12.75 give a 250 ms wait. A timestamp that runs backwards gives no
    // wait, and a gap above ten seconds is cut to ten.
    const double gap = m_samples.at(m_next).timestamp - m_samples.at(m_next - 1).timestamp;
    m_pace.start(int(std::lround(std::clamp(gap, 0.0, 10.0) * 1000)));
}

} // namespace platform

#include "moc_HeadMotionSource.cpp"
