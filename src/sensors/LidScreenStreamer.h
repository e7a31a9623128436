#pragma once

#include "sensors/LidDepthPorts.h"

#include <QMutex>
#include <QObject>
#include <functional>

// A stream of a screen's frames, where the host has one. `frame` may be
// called on any thread; `started` once, on the main thread.
class LidFrameSource
{
public:
    virtual ~LidFrameSource() = default;
    virtual bool available() const = 0;
    virtual void start(const platform::LidScreen &screen, std::function<void(const QImage &)> frame,
                       std::function<void(bool ok)> started) = 0;
    virtual void stop() = 0;
};

// The live picture of the built-in screen over a frame source: one stream
// however often it is started, a stop during the start stops what the start
// produces, and the newest frame is handed over at most 32 times a second,
// cropped to the screen. Main thread (frames arrive from any).
class LidScreenStreamer final : public QObject, public LidLiveSource
{
    Q_OBJECT
public:
    LidScreenStreamer(LidFrameSource &source, platform::LidScreens &screens, QObject *parent = nullptr);

    void start() override;
    void stop() override;
    std::optional<QImage> takeNewestFrame() override;
    void prepareFilter() override {}
    void clearFilter() override {}

    bool isStarted() const { return m_isStarted; }
    bool isStreaming() const { return m_streaming; }

private:
    LidFrameSource &m_source;
    platform::LidScreens &m_screens;
    bool m_isStarted = false;
    bool m_starting = false;
    bool m_streaming = false;
    int m_generation = 0;
    QSize m_pixels;
    quint64 m_consumedId = 0;
    double m_lastHandOver = 0;
    QMutex m_lock;
    QImage m_newest;
    quint64 m_newestId = 0;
};

// X11 cannot stream the screen without filming our own overlay, so there is
// no stream here: the effect uses a still, as on a host without a stream.
class NoFrameSource final : public LidFrameSource
{
public:
    bool available() const override { return false; }
    void start(const platform::LidScreen &, std::function<void(const QImage &)>, std::function<void(bool)>) override {}
    void stop() override {}
};
