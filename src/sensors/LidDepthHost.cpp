// The host's parts of the lid depth controller.
#include "foundation/PowerManager.h"
#include "platform/sensors/LidSensorBackend.h"
#include "platform/sensors/LidSleepWatch.h"
#include "platform/sensors/ScreenRecordingAccess.h"
#include "platform/windows/ScreenPicture.h"
#include "sensors/LidDepth.h"
#include "sensors/LidDepthOverlay.h"
#include "sensors/LidScreenSnapshotter.h"
#include "sensors/LidScreenStreamer.h"

#include <QTimer>

namespace {

// The display link: a frame about every 16 ms while the overlay is up.
class LidFrameTimer final : public LidFrameClock
{
public:
    LidFrameTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(16);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_frame)
                m_frame();
        });
    }
    void start(QWindow *, std::function<void()> frame) override
    {
        m_frame = std::move(frame);
        m_timer.start();
    }
    void stop() override
    {
        m_timer.stop();
        m_frame = nullptr;
    }

private:
    QTimer m_timer;
    std::function<void()> m_frame;
};

} // namespace

LidDepthParts LidDepth::hostParts()
{
    // Made once and kept to the end of the process: windows and timers must
    // not outlive the application object in static destructors.
    platform::LidScreens &screens = platform::LidScreens::shared();
    static auto *noStream = new NoFrameSource;
    static auto *overlay = new LidDepthOverlay(screens, noStream->available());
    static auto *stills =
        new LidScreenSnapshotter(platform::ScreenPicture::shared(), screens, [] { return overlay->isMapped(); });
    static auto *stream = new LidScreenStreamer(*noStream, screens);
    static auto *frames = new LidFrameTimer;
    return {
        .sensorBackend = [] { return platform::LidSensorBackend::create(); },
        .overlay = overlay,
        .snapshotter = stills,
        .streamer = stream,
        .frameClock = frames,
        .screens = &screens,
        .sleepWatch = &platform::LidSleepWatch::shared(),
        .access = &platform::ScreenRecordingAccess::shared(),
        .powerLevel = [] { return PowerManager::shared().level(); },
    };
}
