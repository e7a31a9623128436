#include "support/TestState.h"

#include "foundation/BootClock.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Telemetry.h"
#include "platform/AppleScriptRunner.h"
#include "platform/CloudItems.h"
#include "platform/DesktopSwitches.h"
#include "platform/ExternalVolumes.h"
#include "platform/FrontmostApplication.h"
#include "platform/IdleTime.h"
#include "platform/ForeignDefaults.h"
#include "platform/InstalledApplications.h"
#include "platform/KeyboardGrab.h"
#include "platform/MachineSensors.h"
#include "platform/MemoryPressureSource.h"
#include "platform/MemoryStats.h"
#include "platform/RunningApplications.h"
#include "platform/SessionResume.h"
#include "platform/LanguageModel.h"
#include "platform/MachineInfo.h"
#include "platform/SaveFilePanel.h"
#include "platform/ScreenSaver.h"
#include "platform/SessionLock.h"
#include "platform/SharingService.h"
#include "platform/Volumes.h"
#include "platform/Workspace.h"

#include <gtest/gtest.h>

namespace {

class ResetListener : public ::testing::EmptyTestEventListener
{
    // Runs before the fixture of the test is constructed.
    void OnTestStart(const ::testing::TestInfo &) override { TestState::reset(); }
};

} // namespace

namespace TestState {

void reset()
{
    Defaults::useMemoryBackend();
    // A test that stopped early (a failed ASSERT) may have left its fake
    // installed, pointing at an object that is gone: the real ones return.
    Clock::install(nullptr);
    BootClock::install(nullptr);
    Telemetry::install(nullptr);
    platform::CloudItems::install(nullptr);
    platform::ExternalVolumes::install(nullptr);
    platform::InstalledApplications::install(nullptr);
    platform::MachineSensors::install(nullptr);
    platform::LanguageModel::install(nullptr);
    platform::MachineInfo::install(nullptr);
    platform::MemoryPressureSource::install(nullptr);
    platform::MemoryStats::install(nullptr);
    platform::RunningApplications::install(nullptr);
    platform::SaveFilePanel::install(nullptr);
    platform::SharingService::install(nullptr);
    platform::Volumes::install(nullptr);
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
}

void resetBeforeEachTest()
{
    reset();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
}

} // namespace TestState
