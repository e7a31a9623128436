#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QTimer>
#include <memory>

namespace platform {

// Which earbud sent a motion sample.
enum class HeadSensorLocation { left, right, unknown };

// Whether the user let the program read headphone motion (the values are the
// host's own codes).
enum class MotionAuthorization { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };

// One reading of a head-tracking headset: the head's attitude as a rotation
// (x pitch, y yaw, z roll, in the sense of QQuaternion::toEulerAngles), the
// headset's own timestamp in seconds and the earbud it came from.
struct HeadMotionSample
{
    double timestamp = 0;
    QQuaternion attitude;
    HeadSensorLocation location = HeadSensorLocation::unknown;
};

// The headphone motion manager: device-motion updates and connection events
// of a head-tracking headset. Samples, errors and connection events arrive
// as signals on the main thread. Main thread only.
class HeadMotionSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isDeviceMotionAvailable() const = 0;
    virtual bool isDeviceMotionActive() const = 0;
    virtual MotionAuthorization authorization() const = 0;
    // Whether the manager reports connection events at all.
    virtual bool supportsConnectionStatus() const = 0;
    virtual void startConnectionStatusUpdates() = 0;
    virtual void stopConnectionStatusUpdates() = 0;
    virtual void startDeviceMotionUpdates() = 0;
    virtual void stopDeviceMotionUpdates() = 0;

    // The host's manager. Headphone motion has no counterpart on this
    // system: it reports device motion unavailable and never sends anything.
    static std::unique_ptr<HeadMotionSource> createSystem(QObject *parent = nullptr);

signals:
    void sample(const platform::HeadMotionSample &sample);
    void motionError(const QString &description);
    void connected();
    void disconnected();
};

// Reads the samples of a JSON-lines script, one object a line:
//   {"t": 12.5, "quaternion": [w, x, y, z], "side": "left"}
// ("side" is "left", "right" or anything else for unknown). Blank lines and
// lines that are not such an object are skipped. A stand-in for a headset
// in tests: it reports motion available and authorized.
QList<HeadMotionSample> parseHeadMotionLines(const QByteArray &lines);

// A headset that replays a script. While updates run, `next()` sends the
// next sample; with pacing on, a timer sends each sample after the script's
// own time since the one before, so the replay takes as long as the
// recording did.
class ScriptedHeadMotionSource final : public HeadMotionSource
{
    Q_OBJECT
public:
    explicit ScriptedHeadMotionSource(QList<HeadMotionSample> samples, bool paced, QObject *parent = nullptr);

    bool isDeviceMotionAvailable() const override { return true; }
    bool isDeviceMotionActive() const override { return m_active; }
    MotionAuthorization authorization() const override { return MotionAuthorization::authorized; }
    bool supportsConnectionStatus() const override { return true; }
    void startConnectionStatusUpdates() override {}
    void stopConnectionStatusUpdates() override {}
    void startDeviceMotionUpdates() override;
    void stopDeviceMotionUpdates() override;

    // Sends the next sample while updates run; false at the end of the script.
    bool next();
    qsizetype remaining() const { return m_samples.size() - m_next; }

private:
    void schedule();

    QList<HeadMotionSample> m_samples;
    qsizetype m_next = 0;
    bool m_paced = false;
    bool m_active = false;
    QTimer m_pace;
};

} // namespace platform
