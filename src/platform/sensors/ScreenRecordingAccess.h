#pragma once

namespace platform {

// Whether this program may take pictures of the screen, and the request for
// it. An X11 session lets every client read the screen, so the host's answer
// is always yes and the request does nothing. Main thread.
class ScreenRecordingAccess
{
public:
    virtual ~ScreenRecordingAccess() = default;
    virtual bool preflight() const = 0;
    // Asks the system for access; the answer is not awaited.
    virtual void request() = 0;

    static ScreenRecordingAccess &shared();
    static void install(ScreenRecordingAccess *access);
};

} // namespace platform
