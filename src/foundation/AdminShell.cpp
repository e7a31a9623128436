#include "foundation/AdminShell.h"

#include "foundation/Lang.h"
#include "platform/AdminShellBackend.h"

namespace AdminShell {

bool run(const QString &command)
{
    return platform::AdminShellBackend::current()->run(command, prompt());
}

QString prompt()
{
    return Lang::pick("Pemmo需要管理员权限来完成此操作", "Pemmo needs administrator permission for this action");
}

QString quote(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

} // namespace AdminShell
