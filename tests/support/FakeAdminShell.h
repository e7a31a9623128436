#pragma once

#include "platform/processes/AdminShellBackend.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <memory>
#include <optional>

// An administrator shell for tests: answers as told, runs an accepted script
// through /bin/sh as the current user (from a file, so its size is not
// limited), and records every request. It answers from a worker thread,
// after `delayMs` when set, like a user taking time over the dialog.
class FakeAdminShell : public platform::AdminShellBackend
{
public:
    bool accept = true; // the scripted answer of the user
    int delayMs = 0;    // how long the "user" takes to answer
    // When set, the answer given after an accepted run instead of the
    // script's own (e.g. authentication failed).
    std::optional<platform::AdminResult::Status> forcedStatus;
    QStringList lines;   // every script asked to run, accepted or not
    QStringList prompts; // the prompt of each call
    QList<platform::AdminRequest> requests;

    QFuture<platform::AdminResult> run(const platform::AdminRequest &request) override;

    // Runs a script synchronously as the current user, as the fake does.
    static platform::AdminResult runScript(const QString &script);

    // Installs a fresh fake for the lifetime of the returned guard.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        FakeAdminShell &operator*() const { return *m_fake; }
        FakeAdminShell *operator->() const { return m_fake.get(); }
        std::shared_ptr<FakeAdminShell> get() const { return m_fake; }

    private:
        std::shared_ptr<FakeAdminShell> m_fake;
    };

private:
    QMutex m_mutex;
};
