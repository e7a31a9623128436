/*
 * Answers idle-time questions from two cached session properties that D-Bus traffic keeps filled.
 * The constructor asks logind which session this process belongs to; the reply's path leads to
 * sessionFound, which subscribes to changes and fetches the current values. The snapshot and the
 * later signals both end in apply, and idleSeconds computes from the cache alone. Replies and
 * signals arrive through the event loop, so the answer stays unknown until that loop has run.
 */
#include "platform/IdleTime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDateTime>
#include <unistd.h>

namespace platform {

namespace {

IdleTime *g_testing = nullptr;

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

IdleTime &IdleTime::shared()
{
    // Checked before the static below, so a fake set early enough keeps the logind object from
    // being built at all.
    if (g_testing)
        return *g_testing;
    static LogindIdleTime host;
    return host;
}

void IdleTime::setForTesting(IdleTime *idle)
{
    g_testing = idle;
}

LogindIdleTime::LogindIdleTime(QObject *parent)
    : IdleTime(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogind, kManagerPath, kManager, QStringLiteral("GetSessionByPID"));
    call << quint32(::getpid());
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (!reply.isError())
            sessionFound(reply.value().path());
    });
}

void LogindIdleTime::sessionFound(const QString &path)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Subscribed before GetAll is sent, so a change that falls between the snapshot and the
    // subscription is not lost.
    bus.connect(kLogind, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, path, kProperties, QStringLiteral("GetAll"));
    call << kSession;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *w;
        if (!reply.isError())
            apply(reply.value());
    });
}

void LogindIdleTime::propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    if (interface == kSession)
        apply(changed);
}

void LogindIdleTime::apply(const QVariantMap &properties)
{
    // A change signal may carry just one of the two properties; the other then keeps its cached
    // value.
    if (properties.contains(QStringLiteral("IdleHint")))
        m_idle = properties.value(QStringLiteral("IdleHint")).toBool();
    if (properties.contains(QStringLiteral("IdleSinceHint")))
        m_idleSinceUsec = properties.value(QStringLiteral("IdleSinceHint")).toLongLong();
}

std::optional<double> LogindIdleTime::idleSeconds() const
{
    if (!m_idle)
        return std::nullopt;
    if (!*m_idle)
        return 0.0;
    if (m_idleSinceUsec <= 0)
        return std::nullopt;
    // The hint is wall-clock time in microseconds: at 1,000,000 ms now and 940,000,000 us since,
    // 1000 - 940 gives 60 seconds. A clock set back would give a negative span, which the next
    // line raises to 0.
    const double seconds = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - double(m_idleSinceUsec) / 1e6;
    return qMax(0.0, seconds);
}

} // namespace platform
