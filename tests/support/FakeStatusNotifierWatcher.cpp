/*
 * Plays a tray's watcher by exporting this object on the given bus and noting each distinct
 * registration once.
 */
#include "support/FakeStatusNotifierWatcher.h"

#include <QDBusMessage>

namespace {
const QString name = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString path = QStringLiteral("/StatusNotifierWatcher");
} // namespace

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(QDBusConnection bus, bool keepsPaths)
    : m_bus(std::move(bus))
    , m_keepsPaths(keepsPaths)
{
    // The object goes up before the name, so whoever sees the name finds the object.
    m_up = m_bus.registerObject(path, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
           && m_bus.registerService(name);
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher()
{
    m_bus.unregisterService(name);
    m_bus.unregisterObject(path);
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString &service)
{
    QString entry = service;
    // With paths kept, "/Item" sent by ":1.42" is listed as ":1.42/Item".
    if (service.startsWith(QLatin1Char('/')) && calledFromDBus())
        entry = m_keepsPaths ? message().service() + service : message().service();
    if (!m_registered.contains(entry))
        m_registered.append(entry);
}
