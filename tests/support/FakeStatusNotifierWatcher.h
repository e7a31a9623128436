#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

// A tray's watcher on a test bus: owns org.kde.StatusNotifierWatcher on the
// connection it is given, takes registrations and lists them, as a desktop's
// tray host does: a service name as it is, an object path after the unique
// name of the connection that sent it. Gone (name released) when the object
// goes.
class FakeStatusNotifierWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registered)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    // `keepsPaths` false: a registration by path is listed as the sender's
    // unique name alone, as some trays' watchers do.
    explicit FakeStatusNotifierWatcher(QDBusConnection bus, bool keepsPaths = true);
    ~FakeStatusNotifierWatcher() override;

    // The name and the object are on the bus.
    bool isUp() const { return m_up; }
    QStringList registered() const { return m_registered; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service);
    void RegisterStatusNotifierHost(const QString &) {}

private:
    QDBusConnection m_bus;
    bool m_keepsPaths;
    QStringList m_registered;
    bool m_up = false;
};
