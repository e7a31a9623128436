#pragma once

#include "platform/processes/AdminShellBackend.h"

namespace platform {

// The administrator shell of this host: the application's own confirmation
// (see setAdminConfirmation) asks the user, then polkit's pkexec runs
// "/bin/sh -s" as root with the script on its standard input, so a script of
// any length needs one authorisation and never meets the limit on the size of
// one argument. pkexec itself may ask for the password through the desktop's
// polkit agent. Everything happens on the application's main thread, driven
// by QProcess signals; nothing waits.
class PkexecAdminShell : public AdminShellBackend
{
public:
    QFuture<AdminResult> run(const AdminRequest &request) override;

    // How pkexec's exit status and error output read: 126 is a dismissed
    // dialog, 127 an authentication that failed or could not be asked for.
    static AdminResult interpret(int exitCode, const QByteArray &errorOutput);
};

} // namespace platform
