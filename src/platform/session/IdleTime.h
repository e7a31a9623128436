#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class LogindBus;

// How long the whole desktop session has seen no input of any kind (keys,
// pointer, touch), in seconds; empty when the host cannot tell, so that a
// caller never treats "unknown" as "idle".
class IdleTime : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::optional<double> idleSeconds() const = 0;
    // Whether this source can tell anything on this host at all.
    virtual bool canAnswer() const { return true; }

    // Makes one source; null when it does not apply here.
    using Candidate = std::function<std::unique_ptr<IdleTime>()>;
    // The first of `candidates` that can answer, made in order until one can;
    // one that always says "unknown" when none can.
    static std::unique_ptr<IdleTime> choose(const std::vector<Candidate> &candidates);

    // The host's idle time, chosen once: the X server's screen-saver counter
    // when the program shows its windows on X11, else logind's idle hint, else
    // unknown. Tests put a fake in its place (null restores).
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
    // On the system bus, or on a private bus at `busAddress` (tests).
    explicit LogindIdleTime(const QString &busAddress = QString(), QObject *parent = nullptr);
    ~LogindIdleTime() override;
    std::optional<double> idleSeconds() const override;
    bool canAnswer() const override;

private slots:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void sessionFound(const QString &path);
    void apply(const QVariantMap &properties);

    std::unique_ptr<LogindBus> m_bus;
    std::optional<bool> m_idle;
    qint64 m_idleSinceUsec = 0;
};

} // namespace platform
