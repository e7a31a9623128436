/*
 * Answers yes to screen access on behalf of the host unless another object is installed. The
 * installed pointer is plain, not atomic, so install() and shared() belong on one thread.
 */
#include "platform/sensors/ScreenRecordingAccess.h"

namespace platform {

namespace {

class X11ScreenRecordingAccess final : public ScreenRecordingAccess
{
public:
    bool preflight() const override { return true; }
    void request() override {}
};

ScreenRecordingAccess *g_installed = nullptr;

} // namespace

ScreenRecordingAccess &ScreenRecordingAccess::shared()
{
    if (g_installed)
        return *g_installed;
    static X11ScreenRecordingAccess host;
    return host;
}

void ScreenRecordingAccess::install(ScreenRecordingAccess *access)
{
    g_installed = access;
}

} // namespace platform
