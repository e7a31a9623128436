/*
 * Launches dbus-daemon in the caller's QProcess and returns the first line of its standard output,
 * trimmed, as the bus address.
 */
#include "support/PrivateBusDaemon.h"

std::optional<QString> startPrivateBusDaemon(QProcess &bus)
{
    bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    if (!bus.waitForStarted(5000) || !bus.waitForReadyRead(5000))
        return std::nullopt;
    return QString::fromUtf8(bus.readLine()).trimmed();
}
