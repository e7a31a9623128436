#pragma once

#include <QObject>
#include <optional>

namespace platform {

// How long the whole desktop session has seen no input of any kind (keys,
// pointer, touch), in seconds; empty when the host cannot tell, so that a
// caller never treats "unknown" as "idle".
class IdleTime : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::optional<double> idleSeconds() const = 0;

    // The host's idle time; tests put a fake in its place (null restores).
    static IdleTime &shared();
    static void setForTesting(IdleTime *idle);
};

// Idle time from systemd-logind: the session's IdleHint and IdleSinceHint,
// read once and then kept current from the session's property changes, so a
// question never waits on the bus. Unknown until the first answer arrives and
// where there is no logind session.
class LogindIdleTime final : public IdleTime
{
    Q_OBJECT
public:
    explicit LogindIdleTime(QObject *parent = nullptr);
    std::optional<double> idleSeconds() const override;

private:
    void sessionFound(const QString &path);
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void apply(const QVariantMap &properties);

    std::optional<bool> m_idle;
    qint64 m_idleSinceUsec = 0;
};

} // namespace platform
