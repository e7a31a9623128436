/*
 * Plays the hardware, windows, captures and permission that LidDepth works with, so that tests can
 * script the input and look at what was asked. The device and backend feed a real LidAngleSensor
 * with raw report bytes, while the other fakes take the place of whole ports. Nothing here runs by
 * itself: a capture ends in finish() and no frame callback is kept, so the test drives time and
 * frames. State sits mostly in public fields, which a test sets before a call and reads after it.
 */
#pragma once

#include "platform/sensors/LidScreens.h"
#include "platform/sensors/LidSensorBackend.h"
#include "platform/sensors/LidSleepWatch.h"
#include "platform/sensors/ScreenRecordingAccess.h"
#include "sensors/LidDepth.h"
#include "sensors/LidDepthPorts.h"

#include <QStringList>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

// A lid-angle device that plays what the test says: per report id, the bytes
// it answers (empty: the request fails).
class ScriptedLidDevice final : public platform::LidSensorDevice
{
public:
    std::function<QByteArray(std::uint8_t id)> answer;
    int requests = 0;

    // An unset `answer` and an empty one both fail, with a non-zero status and length 0. Failures
    // count in `requests` too, and an answer longer than `capacity` is cut to fit the caller's
    // buffer.
    int featureReport(std::uint8_t id, std::uint8_t *buffer, int capacity, int &length) override
    {
        ++requests;
        const QByteArray bytes = answer ? answer(id) : QByteArray();
        length = 0;
        if (bytes.isEmpty())
            return -5;
        length = std::min<int>(capacity, int(bytes.size()));
        std::copy_n(reinterpret_cast<const std::uint8_t *>(bytes.constData()), length, buffer);
        return 0;
    }

    // A device that answers report 7 with `angle` in hundredths while
    // `angle` holds a value.
    static std::shared_ptr<ScriptedLidDevice> hundredths(const std::optional<double> *angle)
    {
        auto device = std::make_shared<ScriptedLidDevice>();
        // The pointer is captured, not the value, so the optional must outlive the device, and a
        // change to it shows in the next report.
        device->answer = [angle](std::uint8_t id) {
            if (id != 7 || !*angle)
                return QByteArray();
            // Rounding matters: 0.29 * 100 is just below 29 in a double, and a plain cast would
            // give 28.
            const auto value = std::uint32_t(std::lround(**angle * 100));
            // Filling with 7 puts the report id in byte 0; the loop then writes the other four,
            // lowest first. 100.0 gives 10000 = 0x2710, so 07 10 27 00 00.
            QByteArray bytes(5, 7);
            for (int i = 0; i < 4; ++i)
                bytes[1 + i] = char(value >> (8 * i));
            return bytes;
        };
        return device;
    }
};

class ScriptedLidBackend final : public platform::LidSensorBackend
{
public:
    bool opens = true;
    QList<platform::LidSensorCandidate> devices;
    // These are pointers because the sensor owns the backend and the test has to read the results
    // from outside it.
    int *discoveries = nullptr;
    bool *closed = nullptr;

    bool open() override
    {
        if (discoveries)
            ++*discoveries;
        return opens;
    }
    QList<platform::LidSensorCandidate> matching() override { return devices; }
    void close() override
    {
        if (closed)
            *closed = true;
    }
};

// Records what the controller asks of the overlay; a window while shown.
class FakeLidOverlay final : public LidDepthOverlayPort
{
public:
    // Of the calls that act, render() is only counted and releaseLive() leaves no trace; the rest
    // are logged here in order.
    QStringList calls;
    bool liveWorks = false;
    bool picture = false;
    int renders = 0;
    double lastProgress = -1, lastAngle = -1;
    std::optional<LidDepthTuning> lastTuning;

    QWindow *window() const override { return m_shown ? &m_window : nullptr; }
    bool hasPicture() const override { return picture; }
    void prepare() override { calls << "prepare"; }
    bool showLive(const platform::LidScreen &, double start, double fadeIn, const LidDepthTuning &) override
    {
        calls << QStringLiteral("showLive %1 %2").arg(start).arg(fadeIn);
        m_shown = liveWorks;
        return liveWorks;
    }
    bool showStill(const LidPicture &, double start, double fadeIn, const LidDepthTuning &) override
    {
        calls << QStringLiteral("showStill %1 %2").arg(start).arg(fadeIn);
        m_shown = picture = true;
        return true;
    }
    void setPicture(const QImage &) override
    {
        calls << "setPicture";
        picture = true;
    }
    void setLiveFrame(const QImage &) override { calls << "setLiveFrame"; }
    void render(const LidDepthTuning &tuning, double progress, double angle) override
    {
        ++renders;
        lastTuning = tuning;
        lastProgress = progress;
        lastAngle = angle;
    }
    void hide(double fade) override
    {
        // Hiding what is not shown stays out of the log, but the picture flag is cleared all the
        // same.
        if (m_shown)
            calls << QStringLiteral("hide %1").arg(fade);
        m_shown = picture = false;
    }
    void releaseLive() override {}

private:
    bool m_shown = false;
    mutable QWindow m_window;
};

// Keeps a picture once asked to capture; the capture ends when the test says.
class FakeLidStills final : public LidStillSource
{
public:
    std::optional<LidPicture> held;
    std::function<void()> pending;
    bool refreshing = false;
    int captures = 0, filters = 0;

    std::optional<LidPicture> picture() const override { return held; }
    void dropPicture() override { held.reset(); }
    void startRefresh(double) override { refreshing = true; }
    void stopRefresh() override { refreshing = false; }
    void reset() override
    {
        refreshing = false;
        pending = nullptr;
        held.reset();
    }
    void capture(std::function<void()> done) override
    {
        ++captures;
        pending = std::move(done);
    }
    void cancelCapture() override { pending = nullptr; }
    void prepareFilter() override { ++filters; }

    // The capture in flight ends with a picture.
    void finish()
    {
        // The picture is stored before the callback runs, so that the callback can find it.
        // Emptying `pending` first lets the callback start another capture without losing it.
        // After cancelCapture() the picture is still stored, but no callback runs.
        held = LidPicture{QImage(8, 8, QImage::Format_RGB32), {}};
        if (auto done = std::exchange(pending, nullptr))
            done();
    }
};

class FakeLidStream final : public LidLiveSource
{
public:
    bool started = false;
    void start() override { started = true; }
    void stop() override { started = false; }
    std::optional<QImage> takeNewestFrame() override { return std::nullopt; }
    void prepareFilter() override {}
    void clearFilter() override {}
};

class FakeLidFrames final : public LidFrameClock
{
public:
    bool running = false;
    // The callback is dropped; the fixture calls LidDepth::frame() itself while the display link
    // is on.
    void start(QWindow *, std::function<void()>) override { running = true; }
    void stop() override { running = false; }
};

class FakeLidScreens final : public platform::LidScreens
{
public:
    std::optional<platform::LidScreen> screen = platform::LidScreen{7, QRect(0, 0, 1512, 982), nullptr};
    std::optional<platform::LidScreen> builtInScreen() const override { return screen; }
};

class FakeScreenAccess final : public platform::ScreenRecordingAccess
{
public:
    bool granted = true;
    int requests = 0;
    bool preflight() const override { return granted; }
    void request() override { ++requests; }
};
