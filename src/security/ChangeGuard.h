#pragma once

// The change guard: notices new background items, processor load and sudden
// loss of disk space. Only the count of unreviewed events exists so far; the
// guard itself arrives with the security subsystem and reports none until then.
class ChangeGuard
{
public:
    // How many of the guard's events the user has not reviewed yet.
    static int unseenEventCount();
};
