#pragma once

#include "platform/sensors/LidScreens.h"
#include "sensors/LidGeometry.h"

#include <QImage>
#include <functional>
#include <optional>

class QObject;
class QWindow;

// What the lid depth controller orders about: the still and the live picture
// sources, the overlay and the frame clock that drives it while it is up.
// Each has a host implementation and a fake in the tests. Main thread.

// A still of the built-in screen and the screen it shows.
struct LidPicture
{
    QImage image;
    platform::LidScreen screen;
};

// Stills of the built-in screen: one capture at a time, or a refresh every
// few tenths of a second while a close is expected.
class LidStillSource
{
public:
    virtual ~LidStillSource() = default;
    virtual std::optional<LidPicture> picture() const = 0;
    virtual void dropPicture() = 0;
    virtual void startRefresh(double interval) = 0;
    virtual void stopRefresh() = 0;
    // Refresh off, capture cancelled, picture dropped.
    virtual void reset() = 0;
    // Takes one still; `done` runs on the main thread once it is kept (or
    // failed), unless the capture was cancelled first.
    virtual void capture(std::function<void()> done) = 0;
    virtual void cancelCapture() = 0;
    // Builds what the capture needs ahead of the first one.
    virtual void prepareFilter() = 0;
};

// A stream of the built-in screen, where the host has one.
class LidLiveSource
{
public:
    virtual ~LidLiveSource() = default;
    // Does nothing when already started.
    virtual void start() = 0;
    virtual void stop() = 0;
    // The newest frame not handed out yet, if any.
    virtual std::optional<QImage> takeNewestFrame() = 0;
    virtual void prepareFilter() = 0;
    virtual void clearFilter() = 0;
};

// The full-screen, click-through window that shows the leaning picture.
class LidDepthOverlayPort
{
public:
    virtual ~LidDepthOverlayPort() = default;
    // The shown window, or none.
    virtual QWindow *window() const = 0;
    // Whether the renderer holds a picture to draw.
    virtual bool hasPicture() const = 0;
    // Builds the renderer and the presence window ahead of the first show.
    virtual void prepare() = 0;
    virtual bool showLive(const platform::LidScreen &screen, double startAngle, double fadeIn,
                          const LidDepthTuning &tuning) = 0;
    virtual bool showStill(const LidPicture &picture, double startAngle, double fadeIn,
                           const LidDepthTuning &tuning) = 0;
    virtual void setPicture(const QImage &picture) = 0;
    virtual void setLiveFrame(const QImage &frame) = 0;
    virtual void render(const LidDepthTuning &tuning, double progress, double angle) = 0;
    // Hides with a fade of `fadeSeconds` (0: at once).
    virtual void hide(double fadeSeconds) = 0;
    // Lets go of what the live picture holds.
    virtual void releaseLive() = 0;
};

// Calls `frame` once per display frame of `window` until stopped.
class LidFrameClock
{
public:
    virtual ~LidFrameClock() = default;
    virtual void start(QWindow *window, std::function<void()> frame) = 0;
    virtual void stop() = 0;
};
