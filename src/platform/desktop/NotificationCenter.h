#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// The desktop's notification service (org.freedesktop.Notifications) on a
// D-Bus bus: shows notifications with actions and a sound, and reports which
// action the user chose and when a notification went away. The service
// announces the choices of every application's notifications: callers keep
// the ids they were given and ignore the others.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    struct Action
    {
        QString key; // "default" is a click on the notification itself
        QString title;
    };

    // On the session bus, or on the bus at `busAddress` (a private bus).
    explicit NotificationCenter(const QString &busAddress = QString(), QObject *parent = nullptr);
    ~NotificationCenter() override;

    // The one on the session bus.
    static NotificationCenter &system();

    // A bus is connected (the service itself may still be missing).
    bool hasBus() const;

    // Shows a notification now, with the desktop's default message sound.
    // `done` runs later on `context`'s thread with the notification's id, or
    // 0 when no service took it. Never waits.
    void notify(const QString &title, const QString &body, const QList<Action> &actions, QObject *context,
                std::function<void(uint id)> done);

signals:
    void actionInvoked(uint id, const QString &actionKey);
    void closed(uint id);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onClosed(uint id, uint reason);

private:
    QString m_connectionName;
};

} // namespace platform
