#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

// The desktop's screenshot portal as a test scripts it, on a bus of the
// test's own: each Screenshot call answers on the request object the caller
// expects (its unique name and handle token) with `code` and, for 0, `uri`.
class FakeScreenshotPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    uint code = 0;
    QString uri;
    // Answers on a path of its own, as portals before the handle token did.
    bool ownPath = false;
    QVariantMap lastOptions;

    explicit FakeScreenshotPortal(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

public slots:
    QDBusObjectPath Screenshot(const QString &, const QVariantMap &options, const QDBusMessage &message)
    {
        lastOptions = options;
        const QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/')
            + (ownPath ? QStringLiteral("old") : options.value(QStringLiteral("handle_token")).toString());
        QTimer::singleShot(ownPath ? 200 : 10, this, [this, path] {
            QDBusMessage response = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                               QStringLiteral("Response"));
            QVariantMap results;
            if (!uri.isEmpty())
                results.insert(QStringLiteral("uri"), uri);
            response << code << results;
            m_bus.send(response);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
};
