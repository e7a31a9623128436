/*
 * Finds one source of idle time and keeps it for the life of the program. choose() tries the X
 * server first and logind second, with a source that knows nothing as the last resort. The logind
 * source looks up its session, subscribes to property changes and asks for the current values;
 * apply() stores what arrives and idleSeconds() computes from that without touching the bus.
 */
#include "platform/session/IdleTime.h"

#include "platform/session/LogindBus.h"
#include "platform/session/X11IdleTime.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QGuiApplication>

namespace platform {

namespace {

IdleTime *g_testing = nullptr;

// Says "unknown" to every question.
class NoIdleTime final : public IdleTime
{
public:
    std::optional<double> idleSeconds() const override { return std::nullopt; }
    bool canAnswer() const override { return false; }
};

} // namespace

std::unique_ptr<IdleTime> IdleTime::choose(const std::vector<Candidate> &candidates)
{
    for (const Candidate &make : candidates) {
        std::unique_ptr<IdleTime> source = make();
        // A source that cannot answer is destroyed before the next candidate is made.
        if (source && source->canAnswer())
            return source;
    }
    return std::make_unique<NoIdleTime>();
}

IdleTime &IdleTime::shared()
{
    if (g_testing)
        return *g_testing;
    static const std::unique_ptr<IdleTime> host = choose({
        // Only the X server the windows are on sees the user's input: an X
        // server beside a Wayland session (Xwayland) sees only its own clients'.
        []() -> std::unique_ptr<IdleTime> {
            if (QGuiApplication::platformName() != QLatin1String("xcb"))
                return nullptr;
            return std::make_unique<X11IdleTime>();
        },
        [] { return std::make_unique<LogindIdleTime>(); },
    });
    return *host;
}

void IdleTime::setForTesting(IdleTime *idle)
{
    g_testing = idle;
}

LogindIdleTime::LogindIdleTime(const QString &busAddress, QObject *parent)
    : IdleTime(parent)
    , m_bus(std::make_unique<LogindBus>(busAddress))
{
    m_bus->findSession(this, [this](const QString &path) { sessionFound(path); });
}

LogindIdleTime::~LogindIdleTime() = default;

bool LogindIdleTime::canAnswer() const
{
    return m_bus->isConnected();
}

void LogindIdleTime::sessionFound(const QString &path)
{
    QDBusConnection bus = m_bus->connection();
    // Subscribing comes before GetAll, so a change made while that answer is on its way is not
    // lost.
    bus.connect(LogindBus::service, path, LogindBus::propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage call = QDBusMessage::createMethodCall(LogindBus::service, path, LogindBus::propertiesInterface,
                                                       QStringLiteral("GetAll"));
    call << LogindBus::sessionInterface;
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
    if (interface == LogindBus::sessionInterface)
        apply(changed);
}

void LogindIdleTime::apply(const QVariantMap &properties)
{
    // A change signal may carry just one of the two properties, so one that is missing keeps its
    // earlier value.
    if (properties.contains(QStringLiteral("IdleHint")))
        m_idle = properties.value(QStringLiteral("IdleHint")).toBool();
    if (properties.contains(QStringLiteral("IdleSinceHint")))
        m_idleSinceUsec = properties.value(QStringLiteral("IdleSinceHint")).toLongLong();
}

std::optional<double> LogindIdleTime::idleSeconds() const
{
    // Unset means no hint has arrived yet, which differs from a hint of false.
    if (!m_idle)
        return std::nullopt;
    if (!*m_idle)
        return 0.0;
    if (m_idleSinceUsec <= 0)
        return std::nullopt;
    // The hint is wall-clock time in microseconds: now at 100000 ms and a hint of 40000000 give
    // 100 - 40 = 60 seconds. If the clock was set back the difference can be negative, hence the
    // floor of 0.
    const double seconds = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - double(m_idleSinceUsec) / 1e6;
    return qMax(0.0, seconds);
}

} // namespace platform

#include "moc_IdleTime.cpp"
