#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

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

    // Whether the service reads markup in a notification's body, once it has
    // said so (asked as the centre starts); none until then.
    std::optional<bool> readsBodyMarkup() const { return m_bodyMarkup; }

    // Shows a notification now, with the desktop's default message sound.
    // `done` runs later on `context`'s thread with the notification's id, or
    // 0 when no service took it. Never waits. The body is shown as written:
    // for a service that reads markup in it (most do, and one that has not
    // said yet counts as one) its "<", ">" and "&" are escaped, so a name
    // from outside such as "<b>x</b> <img src=…>" is not drawn as markup.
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
    std::optional<bool> m_bodyMarkup;
};

} // namespace platform
