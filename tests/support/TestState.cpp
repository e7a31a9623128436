#include "support/TestState.h"

#include "foundation/BootClock.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Telemetry.h"
#include "platform/apps/InstalledApplications.h"
#include "platform/desktop/AppleScriptRunner.h"
#include "platform/desktop/DesktopSwitches.h"
#include "platform/desktop/FileManagerMenuRegistry.h"
#include "platform/desktop/ForeignDefaults.h"
#include "platform/desktop/LanguageModel.h"
#include "platform/desktop/SaveFilePanel.h"
#include "platform/desktop/ScreenSaver.h"
#include "platform/desktop/SharingService.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/CloudItems.h"
#include "platform/media/MediaSessions.h"
#include "platform/processes/RunningApplications.h"
#include "platform/sensors/MachineInfo.h"
#include "platform/sensors/MachineSensors.h"
#include "platform/sensors/MemoryPressureSource.h"
#include "platform/sensors/MemoryStats.h"
#include "platform/session/IdleTime.h"
#include "platform/session/SessionLock.h"
#include "platform/session/SessionResume.h"
#include "platform/volumes/ExternalVolumes.h"
#include "platform/volumes/Volumes.h"
#include "platform/windows/FrontmostApplication.h"
#include "platform/windows/KeyboardGrab.h"
#include "platform/windows/WindowList.h"

#include <gtest/gtest.h>

namespace {

class ResetListener : public ::testing::EmptyTestEventListener
{
    // Runs before the fixture of the test is constructed.
    void OnTestStart(const ::testing::TestInfo &) override { TestState::reset(); }
};

// The start-up disk a test reads unless it installs figures of its own: a
// roomy 500 GB with 300 GB free, whatever the machine running the tests has
// left. On a nearly full one the program's low-space alert would otherwise
// put its toast over the window of any test that shows it.
class RoomyVolumes : public platform::Volumes
{
public:
    platform::VolumeCapacity capacity(const QString &) const override
    {
        platform::VolumeCapacity capacity;
        capacity.ok = true;
        capacity.total = 500'000'000'000;
        capacity.available = 300'000'000'000;
        return capacity;
    }
};

} // namespace

namespace TestState {

void reset()
{
    // A test that stopped early (a failed ASSERT) may have left its fake
    // installed, pointing at an object that is gone: the real ones return.
    Clock::install(nullptr);
    BootClock::install(nullptr);
    Telemetry::install(nullptr);
    platform::CloudItems::install(nullptr);
    platform::ExternalVolumes::install(nullptr);
    platform::InstalledApplications::install(nullptr);
    platform::MachineSensors::install(nullptr);
    platform::MediaSessions::install(nullptr);
    platform::LanguageModel::install(nullptr);
    platform::MachineInfo::install(nullptr);
    platform::MemoryPressureSource::install(nullptr);
    platform::MemoryStats::install(nullptr);
    platform::RunningApplications::install(nullptr);
    platform::SaveFilePanel::install(nullptr);
    platform::SharingService::install(nullptr);
    static const RoomyVolumes roomy;
    platform::Volumes::install(&roomy);
    platform::Workspace::install(nullptr);
    platform::FrontmostApplication::setForTesting(nullptr);
    platform::IdleTime::setForTesting(nullptr);
    platform::SessionResume::setForTesting(nullptr);
    platform::ForeignDefaults::install(nullptr);
    platform::ScreenSaver::install(nullptr);
    platform::SessionLock::install(nullptr);
    platform::DesktopSwitches::install(nullptr);
    platform::AppleScriptRunner::install(nullptr);
    platform::KeyboardGrab::install(nullptr);
    platform::WindowList::setForTesting(nullptr);
    platform::FileManagerMenuRegistry::setProgramForTesting(QString());
    // Last: the switch announces every key that changes, and the models still
    // listening (the shared page models) work again at once, reading the
    // clock and the running applications; by now those are the real ones.
    Defaults::useMemoryBackend();
}

void resetBeforeEachTest()
{
    reset();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
}

} // namespace TestState
