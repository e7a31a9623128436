#pragma once

#include <QFuture>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// One privileged job: a shell script and what the user is told about it.
struct AdminRequest
{
    QString script;    // lines for /bin/sh, handed over on its standard input
    QString prompt;    // the question the user is asked
    int itemCount = 0; // how many items need the rights (0 when not about items)
    QString reason;    // why the rights are needed, in the user's language
};

// How a privileged job ended. The cases are told apart so that callers can
// say "you declined" rather than "it failed".
struct AdminResult
{
    enum class Status {
        ok,                   // the user agreed, the script ran and exited with status 0
        declined,             // the user said no: nothing ran
        authenticationFailed, // the password was wrong or authentication was refused
        noAgent,              // nothing on this desktop can ask for the password
        noAuthority,          // no polkit service on the machine to ask for it
        failed,               // the script ran and failed, or could not be started
    };
    Status status = Status::failed;
    QString message; // for the failures: what went wrong, ready to show

    bool ok() const { return status == Status::ok; }
};

// Runs scripts with administrator rights after the user agreed. The host's
// backend is chosen here; tests put a scripted one in its place.
class AdminShellBackend
{
public:
    virtual ~AdminShellBackend() = default;

    // Asks the user, and when they agree runs the request's script through
    // /bin/sh with administrator rights. Callable from any thread; never
    // blocks: the answer arrives through the future.
    virtual QFuture<AdminResult> run(const AdminRequest &request) = 0;

    // The backend in use: the host's own unless a test installed another.
    static std::shared_ptr<AdminShellBackend> shared();
    // Installs `backend` in place of the host's (null restores the host's).
    static void setCurrent(std::shared_ptr<AdminShellBackend> backend);
};

// How a backend that has no system dialog of its own asks the user. Called on
// the application's main thread; the future answers true when the user agrees.
// The application installs its confirmation dialog here; with none installed
// the answer is no, so nothing privileged ever runs unasked.
using AdminConfirmation = std::function<QFuture<bool>(const AdminRequest &request)>;
void setAdminConfirmation(AdminConfirmation confirmation);
AdminConfirmation adminConfirmation();

} // namespace platform
