// The host's parts of the lid depth controller.
#include "foundation/PowerManager.h"
#include "platform/sensors/LidSensorBackend.h"
#include "platform/sensors/LidSleepWatch.h"
#include "platform/sensors/ScreenRecordingAccess.h"
#include "sensors/LidDepth.h"
#include "sensors/LidDepthPorts.h"

namespace {

class NoStills final : public LidStillSource
{
public:
    std::optional<LidPicture> picture() const override { return std::nullopt; }
    void dropPicture() override {}
    void startRefresh(double) override {}
    void stopRefresh() override {}
    void reset() override {}
    void capture(std::function<void()>) override {}
    void cancelCapture() override {}
    void prepareFilter() override {}
};

class NoStream final : public LidLiveSource
{
public:
    void start() override {}
    void stop() override {}
    std::optional<QImage> takeNewestFrame() override { return std::nullopt; }
    void prepareFilter() override {}
    void clearFilter() override {}
};

class NoOverlay final : public LidDepthOverlayPort
{
public:
    QWindow *window() const override { return nullptr; }
    bool hasPicture() const override { return false; }
    void prepare() override {}
    bool showLive(const platform::LidScreen &, double, double, const LidDepthTuning &) override { return false; }
    bool showStill(const LidPicture &, double, double, const LidDepthTuning &) override { return false; }
    void setPicture(const QImage &) override {}
    void setLiveFrame(const QImage &) override {}
    void render(const LidDepthTuning &, double, double) override {}
    void hide(double) override {}
    void releaseLive() override {}
};

class NoFrames final : public LidFrameClock
{
public:
    void start(QWindow *, std::function<void()>) override {}
    void stop() override {}
};

} // namespace

LidDepthParts LidDepth::hostParts()
{
    static NoStills stills;
    static NoStream stream;
    static NoOverlay overlay;
    static NoFrames frames;
    return {
        .sensorBackend = [] { return platform::LidSensorBackend::create(); },
        .overlay = &overlay,
        .snapshotter = &stills,
        .streamer = &stream,
        .frameClock = &frames,
        .screens = &platform::LidScreens::shared(),
        .sleepWatch = &platform::LidSleepWatch::shared(),
        .access = &platform::ScreenRecordingAccess::shared(),
        .powerLevel = [] { return PowerManager::shared().level(); },
    };
}
