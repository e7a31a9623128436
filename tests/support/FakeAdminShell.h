#pragma once

#include "platform/AdminShellBackend.h"

#include <QStringList>
#include <memory>

// An administrator shell for tests: accepts or declines as told, runs an
// accepted line through /bin/sh as the current user, and records every line
// and prompt it was given.
class FakeAdminShell : public platform::AdminShellBackend
{
public:
    bool accept = true;   // the scripted answer of the user
    QStringList lines;    // every line asked to run, accepted or not
    QStringList prompts;  // the prompt of each call

    bool run(const QString &commandLine, const QString &prompt) override;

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

    private:
        std::shared_ptr<FakeAdminShell> m_fake;
    };
};
