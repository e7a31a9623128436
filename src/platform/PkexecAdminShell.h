#pragma once

#include "platform/AdminShellBackend.h"

namespace platform {

// The administrator shell of this host: the application's own confirmation
// (see setAdminConfirmation) asks the user, then polkit's pkexec runs the line
// as "/bin/sh -c <line>" as root. pkexec itself may ask for the password.
class PkexecAdminShell : public AdminShellBackend
{
public:
    bool run(const QString &commandLine, const QString &prompt) override;
};

} // namespace platform
