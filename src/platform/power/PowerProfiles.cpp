/*
 * Asks the power profiles daemon over D-Bus for its active profile, trying the names in kDaemons
 * in order and blocking until one answers or none is left.
 */
#include "platform/power/PowerProfiles.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QUuid>

namespace platform {

namespace {

// The daemon's name on older and newer systems; both answer the same property.
const struct
{
    const char *service;
    const char *path;
} kDaemons[] = {
    {"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles"},
    {"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles"},
};

} // namespace

PowerProfiles::PowerProfiles(QString busAddress)
    : m_address(std::move(busAddress))
{
}

bool PowerProfiles::powerSaver() const
{
    // Connections are registered by name across the process, so a random name keeps overlapping
    // calls from sharing, and then closing, the same one.
    const QString name = QStringLiteral("vesk-power-profiles-") + QUuid::createUuid().toString(QUuid::Id128);
    const QDBusConnection bus =
        m_address.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection::connectToBus(m_address, name);
    bool saver = false;
    if (bus.isConnected()) {
        for (const auto &daemon : kDaemons) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QString::fromLatin1(daemon.service), QString::fromLatin1(daemon.path),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            // The service name doubles as the interface name for both daemons.
            call << QString::fromLatin1(daemon.service) << QStringLiteral("ActiveProfile");
            // Waits at most 2 s per daemon, so about 4 s if neither answers.
            const QDBusReply<QDBusVariant> reply = bus.call(call, QDBus::Block, 2000);
            if (reply.isValid()) {
                saver = reply.value().variant().toString() == QLatin1String("power-saver");
                break;
            }
        }
    }
    // Closes just the private connection; the system bus connection is shared by the process.
    if (!m_address.isEmpty())
        QDBusConnection::disconnectFromBus(name);
    return saver;
}

} // namespace platform
