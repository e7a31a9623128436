#include "support/FakeAdminShell.h"

#include "platform/ChildProcess.h"

bool FakeAdminShell::run(const QString &commandLine, const QString &prompt)
{
    lines.append(commandLine);
    prompts.append(prompt);
    if (!accept)
        return false;
    platform::ChildRequest request;
    request.path = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), commandLine};
    request.timeout = 60;
    const platform::ChildResult result = platform::runChild(request);
    return result.finished && !result.timedOut && result.status == 0;
}

FakeAdminShell::Scope::Scope() : m_fake(std::make_shared<FakeAdminShell>())
{
    platform::AdminShellBackend::setCurrent(m_fake);
}

FakeAdminShell::Scope::~Scope()
{
    platform::AdminShellBackend::setCurrent(nullptr);
}
