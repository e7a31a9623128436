/*
 * Wraps a line for zsh and folds the runner's signs of success into one status. A run stopped at
 * its limit with status 0 comes back as -1, and its output is passed on whatever the outcome.
 */
#include "foundation/RunZsh.h"

#include "foundation/CommandRunner.h"

ZshResult runZsh(const QString &line, const QStringList &arguments, double timeout)
{
    // zsh -c LINE NAME ARG...: NAME becomes $0, the arguments $1 onwards.
    QStringList shellArguments{QStringLiteral("-c"), line, QStringLiteral("zsh")};
    shellArguments << arguments;
    const ProcessOutput output =
        CommandRunner::run(QStringLiteral("/bin/zsh"), shellArguments, timeout, CommandRunner::defaultOutputLimit);
    ZshResult result;
    result.out = output.out;
    if (output.launched && !output.timedOut && output.status == 0)
        result.status = 0;
    else
        result.status = output.status == 0 ? -1 : output.status;
    return result;
}
