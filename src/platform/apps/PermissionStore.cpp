#include "platform/apps/PermissionStore.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMap>
#include <QStandardPaths>

namespace platform::PermissionStore {

namespace {

const QString kService = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
const QString kPath = QStringLiteral("/org/freedesktop/impl/portal/PermissionStore");

// The store's tables and the entries of each that are sensitive.
struct Entry
{
    const char *table;
    const char *id;
    const char *service;
};
const Entry kEntries[] = {
    {"devices", "camera", "camera"},
    {"devices", "microphone", "microphone"},
    {"location", "location", "location"},
    {"screenshot", "screenshot", "screenshot"},
    {"notifications", "notification", "notifications"},
    {"background", "background", "background"},
};

bool installed(const QString &app)
{
    // The host's own programs have an empty identifier.
    if (app.isEmpty())
        return true;
    return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, app + QStringLiteral(".desktop")).isEmpty();
}

} // namespace

std::optional<QList<Grant>> read()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QList<Grant> grants;
    bool answered = false;
    for (const Entry &entry : kEntries) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Lookup"));
        call << QString::fromLatin1(entry.table) << QString::fromLatin1(entry.id);
        const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            // A table or entry that was never written answers NotFound: the
            // store is there, nothing is granted.
            if (reply.errorName() == QLatin1String("org.freedesktop.portal.Error.NotFound"))
                answered = true;
            continue;
        }
        if (reply.arguments().isEmpty())
            continue;
        answered = true;
        QMap<QString, QStringList> permissions;
        const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
        argument >> permissions;
        for (auto it = permissions.constBegin(); it != permissions.constEnd(); ++it)
            grants.append({QString::fromLatin1(entry.service), it.key(), it.value(), installed(it.key())});
    }
    if (!answered)
        return std::nullopt;
    return grants;
}

} // namespace platform::PermissionStore
