#pragma once

#include "foundation/AppQuit.h"

#include <atomic>
#include <memory>

// The quit request for one sampled process, pinned to it: the process is
// opened by number and checked to have started at `started` (seconds since
// 1970) before anything is sent, so a number that now names another process
// is never signalled; a start of 0 (unknown) is never signalled either. A
// program with windows is asked as its close button asks when `viaWindows`
// (it may ask to save); any other gets the terminate signal. Never killed.
// `signalled` turns true once a request was sent.
namespace ProcessQuit {

AppQuit::Opener opener(qint64 started, bool viaWindows, std::shared_ptr<std::atomic<bool>> signalled = {});

// How the quit of busy programs waits: 25 checks 200 ms apart.
inline constexpr AppQuit::Pace pace{25, 200};

} // namespace ProcessQuit
