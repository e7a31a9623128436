#include "platform/apps/PermissionStore.h"

#include "platform/apps/DesktopEntries.h"
#include "platform/system/HostPlaces.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>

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

// Most entries hold "yes" or "no"; the location entry holds the accuracy the
// application may have ("NONE" to "EXACT") and when that was last asked.
bool granted(const QString &service, const QStringList &values)
{
    if (service == QLatin1String("location"))
        return !values.isEmpty() && !values.first().isEmpty() && values.first() != QLatin1String("NONE");
    return values.contains(QStringLiteral("yes"));
}

bool installed(const QStringList &folders, const QString &app)
{
    // The host's own programs have an empty identifier.
    if (app.isEmpty())
        return true;
    const QString entry = app + QStringLiteral(".desktop");
    return std::any_of(folders.cbegin(), folders.cend(),
                       [&entry](const QString &folder) { return QFileInfo::exists(folder + u'/' + entry); });
}

} // namespace

std::optional<QList<Grant>> read(const QString &home, const QString &busAddress)
{
    // A connection of this call's own: the read runs on a worker.
    const QString name = QStringLiteral("vesk-permissions-%1").arg(quintptr(QThread::currentThreadId()));
    QDBusConnection bus = busAddress.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                               : QDBusConnection::connectToBus(busAddress, name);
    const auto disconnect = qScopeGuard([&name] { QDBusConnection::disconnectFromBus(name); });
    if (!bus.isConnected())
        return std::nullopt;
    const QStringList folders = HostPlaces::forHome(home).applicationFolders();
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
        const QString service = QString::fromLatin1(entry.service);
        for (auto it = permissions.constBegin(); it != permissions.constEnd(); ++it)
            grants.append({service, it.key(), it.value(), granted(service, it.value()), installed(folders, it.key()),
                           DesktopEntries::nameOfApplication(it.key(), folders)});
    }
    if (!answered)
        return std::nullopt;
    return grants;
}

} // namespace platform::PermissionStore
