#include "monitor/ProcessQuit.h"

#include "platform/processes/ProcessTable.h"
#include "platform/windows/WindowedPrograms.h"

namespace {

// A request that reached its process: alive as long as the pinned process runs.
class PinnedInstance : public AppQuit::Instance
{
public:
    explicit PinnedInstance(platform::ProcessHandle handle)
        : m_handle(std::move(handle))
    {
    }
    bool alive() const override { return m_handle.alive(); }

private:
    platform::ProcessHandle m_handle;
};

} // namespace

AppQuit::Opener ProcessQuit::opener(qint64 started, bool viaWindows, std::shared_ptr<std::atomic<bool>> signalled)
{
    return [started, viaWindows,
            signalled](const platform::RunningApplication &app) -> std::unique_ptr<AppQuit::Instance> {
        // Pinned first: the number may name another process by now.
        std::optional<platform::ProcessHandle> handle = platform::openProcessStartedAt(app.pid, started);
        if (!handle)
            return nullptr;
        const bool sent =
            (viaWindows && platform::WindowedPrograms::shared().closeWindows(app.pid)) || handle->terminate();
        if (!sent)
            return nullptr;
        if (signalled)
            signalled->store(true);
        return std::make_unique<PinnedInstance>(std::move(*handle));
    };
}
