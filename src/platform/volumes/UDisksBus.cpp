/*
 * Picks the D-Bus connection for UDisks2: the system bus unless the test override names an
 * address.
 */
#include "platform/volumes/UDisksBus.h"

#include "platform/processes/ProcessInfo.h"

namespace platform {

QDBusConnection udisksBus()
{
    const QString address = testValueOverride("VESK_TEST_SYSTEM_BUS");
    if (address.isEmpty())
        return QDBusConnection::systemBus();
    // Qt keeps connections by name, so repeated calls with one address share a connection.
    return QDBusConnection::connectToBus(address, QStringLiteral("vesk-test-system-bus ") + address);
}

} // namespace platform
