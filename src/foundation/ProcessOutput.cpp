/*
 * Picks the message from the earliest failure on: no start, then timeout, then up to 200
 * characters of trimmed standard error, with the exit code as fallback when that is blank.
 */
#include "foundation/ProcessOutput.h"

#include "foundation/Lang.h"

QString ProcessOutput::failureText() const
{
    if (!launched)
        return Lang::pick("无法启动命令", "Couldn't start the command");
    if (timedOut)
        return Lang::pick("命令超时，已停止", "Timed out");
    const QString trimmed = err.trimmed();
    if (!trimmed.isEmpty())
        return trimmed.left(200);
    const QString code = QString::number(status);
    return Lang::isEnglish() ? QStringLiteral("Failed (exit ") + code + QLatin1Char(')')
                             : QStringLiteral("命令失败（退出码 ") + code + QStringLiteral("）");
}
