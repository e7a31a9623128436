/*
 * Supplies the fixed GNU stat prefix for shell lines.
 */
#include "platform/ShellCommands.h"

namespace platform {

QString statIdentityCommand()
{
    return QStringLiteral("/usr/bin/stat -c %d:%i");
}

} // namespace platform
