#pragma once

#include "sensors/LidDepthPorts.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <vector>

namespace platform {
class ScreenPicture;
} // namespace platform

// Stills of the built-in screen, one in flight at a time, taken off the main
// thread. X11 cannot leave our windows out of a picture, so none is taken
// while one of our overlays is mapped: that capture ends without a picture.
// Main thread.
class LidScreenSnapshotter final : public QObject, public LidStillSource
{
    Q_OBJECT
public:
    LidScreenSnapshotter(platform::ScreenPicture &pictures, platform::LidScreens &screens,
                         std::function<bool()> overlayMapped, QObject *parent = nullptr);
    ~LidScreenSnapshotter() override;

    std::optional<LidPicture> picture() const override { return m_latest; }
    void dropPicture() override { m_latest.reset(); }
    void startRefresh(double interval) override;
    void stopRefresh() override { m_timer.stop(); }
    void reset() override;
    void capture(std::function<void()> done) override;
    void cancelCapture() override;
    // Nothing to build ahead on X11: the root window is read as it is.
    void prepareFilter() override {}

    bool isCapturing() const { return m_inFlight; }
    bool isRefreshing() const { return m_timer.isActive(); }
    int capturesStarted() const { return m_started; }

private:
    void start();
    void finish(int generation, const QImage &image, const platform::LidScreen &screen);

    platform::ScreenPicture &m_pictures;
    platform::LidScreens &m_screens;
    std::function<bool()> m_overlayMapped;
    std::optional<LidPicture> m_latest;
    std::vector<std::function<void()>> m_waiting;
    QThreadPool m_pool;
    QTimer m_timer;
    bool m_inFlight = false;
    int m_generation = 0;
    int m_started = 0;
};
