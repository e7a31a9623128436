/*
 * Packs a script and the words shown to the user into one request for the platform's shared
 * backend, and turns the result that comes back into a sentence for the user. The quoting helper
 * serves callers while they build the script, before run is called; run passes the script on as it
 * is.
 */
#include "foundation/AdminShell.h"

#include "foundation/Lang.h"

namespace AdminShell {

QFuture<Result> run(const QString &script, int itemCount, const QString &reason)
{
    platform::AdminRequest request;
    request.script = script;
    request.prompt = prompt();
    request.itemCount = itemCount;
    request.reason = reason;
    return platform::AdminShellBackend::shared()->run(request);
}

QString prompt()
{
    return Lang::pick("Pemmo需要管理员权限来完成此操作", "Pemmo needs administrator permission for this action");
}

QString quote(const QString &text)
{
    QString inner = text;
    // Nothing can be escaped inside single quotes, so the word is closed, a quote added and the
    // word reopened: it's becomes 'it'\''s'. Empty text still gives a word, ''.
    inner.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString failureText(const Result &result)
{
    switch (result.status) {
    case Status::ok:
        return QString();
    case Status::declined:
        return Lang::pick("需要管理员权限，已取消", "Administrator permission cancelled");
    case Status::authenticationFailed:
        return Lang::pick("管理员身份验证未通过，未做任何更改",
                          "Administrator authentication failed — nothing was changed");
    case Status::noAgent:
        return Lang::pick("这台电脑上没有可以询问管理员密码的程序（polkit 验证代理未运行），未做任何更改",
                          "No password prompt is available on this desktop (no polkit authentication agent is "
                          "running) — nothing was changed");
    case Status::noAuthority:
        return Lang::pick("这台电脑上没有运行 polkit 服务，无法询问管理员密码，未做任何更改",
                          "No password prompt is available on this computer (the polkit service is not running) — "
                          "nothing was changed");
    case Status::failed:
        // Leaves the switch for the general sentence below, the only one that carries the result's
        // own message.
        break;
    }
    const QString base = Lang::pick("管理员操作失败", "The administrator step failed");
    return result.message.isEmpty() ? base : base + QStringLiteral(": ") + result.message;
}

} // namespace AdminShell
