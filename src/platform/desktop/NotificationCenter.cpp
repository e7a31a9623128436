/*
 * Sends notifications over D-Bus and relays the service's signals as Qt signals. The constructor
 * picks the bus, subscribes to both signals and asks for the service's capabilities; the answer
 * arrives later and decides whether `notify` escapes the body. An empty `m_connectionName` stands
 * for the shared session bus, so each method looks the connection up again by that rule.
 */
#include "platform/desktop/NotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUuid>
#include <QVariantMap>

namespace platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

NotificationCenter::NotificationCenter(const QString &busAddress, QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!busAddress.isEmpty()) {
        // Qt keeps connections in a table by name, so a random suffix gives each object a
        // connection of its own.
        m_connectionName = QStringLiteral("vesk-notifications-") + QUuid::createUuid().toString(QUuid::Id128);
        bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    }
    if (!bus.isConnected())
        return;
    // The slots are found by their signature text, so the argument types must match those the
    // D-Bus signals carry.
    bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
    auto *capabilities = new QDBusPendingCallWatcher(
        bus.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"))),
        this);
    // On an error `m_bodyMarkup` stays unset, and `notify` goes on escaping as if markup were
    // read.
    connect(capabilities, &QDBusPendingCallWatcher::finished, this, [this, capabilities] {
        const QDBusPendingReply<QStringList> reply = *capabilities;
        if (!reply.isError())
            m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        capabilities->deleteLater();
    });
}

NotificationCenter::~NotificationCenter()
{
    // Only a private connection is closed here; the session bus is shared with the rest of the
    // process.
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

NotificationCenter &NotificationCenter::system()
{
    // Allocated once and not deleted, so no destructor runs for it at exit.
    static NotificationCenter *instance = new NotificationCenter;
    return *instance;
}

bool NotificationCenter::hasBus() const
{
    return (m_connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connectionName))
        .isConnected();
}

void NotificationCenter::notify(const QString &title, const QString &body, const QList<Action> &actions,
                                QObject *context, std::function<void(uint)> done)
{
    QDBusConnection bus =
        m_connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connectionName);
    if (!bus.isConnected()) {
        QMetaObject::invokeMethod(
            context, [done] { done(0); }, Qt::QueuedConnection);
        return;
    }
    QStringList actionList;
    // The protocol wants one flat list of alternating keys and titles: (default, Open) and (reply,
    // Reply) become default, Open, reply, Reply.
    for (const Action &action : actions)
        actionList << action.key << action.title;
    const QVariantMap hints{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The name the notification shows as its sender: the one the user knows
    // (the program's own name stays in its folders and settings).
    const QString shownBody = m_bodyMarkup.value_or(true) ? body.toHtmlEscaped() : body;
    // The order and integer types follow the Notify signature, hence the casts. The 0 replaces no
    // earlier notification and the -1 leaves the display time to the service. With escaping, a
    // body of "a<b" is sent as "a&lt;b".
    call << QStringLiteral("Pemmo") << uint(0) << QStringLiteral("vesk") << title << shownBody << actionList << hints
         << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [done, watcher] {
        const QDBusPendingReply<uint> reply = *watcher;
        // Errors become 0, which the service does not use as an id.
        done(reply.isError() ? 0 : reply.value());
        watcher->deleteLater();
    });
}

void NotificationCenter::onActionInvoked(uint id, const QString &actionKey)
{
    emit actionInvoked(id, actionKey);
}

void NotificationCenter::onClosed(uint id, uint)
{
    emit closed(id);
}

} // namespace platform

#include "moc_NotificationCenter.cpp"
