#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

// Runs one shell command line with administrator rights after the user
// agreed. The host's backend is chosen here; tests put a scripted one in its
// place.
class AdminShellBackend
{
public:
    virtual ~AdminShellBackend() = default;

    // Asks the user with `prompt`; when they agree, runs `commandLine` through
    // /bin/sh with administrator rights. True only when the line ran and
    // exited with status 0; every other outcome (declined, authentication
    // failed, the line failed) is false. Blocks the calling thread.
    virtual bool run(const QString &commandLine, const QString &prompt) = 0;

    // The backend in use: the host's own unless a test installed another.
    static std::shared_ptr<AdminShellBackend> current();
    // Installs `backend` in place of the host's (null restores the host's).
    static void setCurrent(std::shared_ptr<AdminShellBackend> backend);
};

// How a backend that has no system dialog of its own asks the user: given
// the prompt and the command line, true when the user agrees. The
// application installs its confirmation dialog here; with none installed the
// answer is no, so nothing privileged ever runs unasked.
using AdminConfirmation = std::function<bool(const QString &prompt, const QString &commandLine)>;
void setAdminConfirmation(AdminConfirmation confirmation);
AdminConfirmation adminConfirmation();

} // namespace platform
