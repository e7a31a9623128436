#pragma once

#include "platform/processes/AdminShellBackend.h"

#include <QList>
#include <QMutex>

// An administrator shell that asks the way the host's backend does: the
// installed confirmation is called on the main thread, and only on yes is the
// script run, as the current user (FakeAdminShell::runScript) on a worker
// thread. Records every request.
class ConfirmingAdminShell : public platform::AdminShellBackend
{
public:
    QFuture<platform::AdminResult> run(const platform::AdminRequest &request) override;
    QList<platform::AdminRequest> requests() const;

    // Installs a fresh one for the lifetime of the returned guard.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        ConfirmingAdminShell *operator->() const { return m_shell.get(); }

    private:
        std::shared_ptr<ConfirmingAdminShell> m_shell;
    };

private:
    mutable QMutex m_mutex;
    QList<platform::AdminRequest> m_requests;
};
