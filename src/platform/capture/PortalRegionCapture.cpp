/*
 * Asks the desktop's screenshot portal over D-Bus to let the user pick a region, then copies the
 * picture it names to the caller's path. Every capture makes its own request object, which has no
 * parent and deletes itself. The call's reply only says where the answer will come; the result
 * arrives later as a Response signal. A reply error, that signal and the time limit all meet in
 * finish(), where the first one wins and the others find no callback left.
 */
#include "platform/capture/X11RegionCapture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace platform {

// One screenshot request of the portal, waiting for its Response signal.
class PortalScreenshotRequest final : public QObject
{
    Q_OBJECT
public:
    PortalScreenshotRequest(QDBusConnection bus, QString path, RegionCapture::Done done)
        : m_bus(std::move(bus))
        , m_path(std::move(path))
        , m_done(std::move(done))
    {
        m_timeout.setSingleShot(true);
        connect(&m_timeout, &QTimer::timeout, this, [this] { finish(RegionCaptureOutcome::timedOut); });
        m_timeout.start(RegionCapture::timeoutSeconds * 1000);
    }

    void start()
    {
        QDBusConnection &bus = m_bus;
        if (!bus.isConnected()) {
            // Queued, so that even without a bus the callback runs only after capture() has
            // returned.
            QMetaObject::invokeMethod(
                this, [this] { finish(RegionCaptureOutcome::refused); }, Qt::QueuedConnection);
            return;
        }
        const QString token = QStringLiteral("vesk") + QUuid::createUuid().toString(QUuid::Id128);
        // The portal derives the request path from the caller's unique bus name, without the colon
        // and with dots as underscores: ":1.42" gives ".../request/1_42/vesk<32 hex digits>".
        QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString handle =
            QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
        // Subscribed before the call goes out: a Response sent soon after the reply would
        // otherwise be missed.
        bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), handle,
                    QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                    SLOT(response(uint, QVariantMap)));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
        call << QString()
             << QVariantMap{{QStringLiteral("interactive"), true}, {QStringLiteral("handle_token"), token}};
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, handle](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply(*w);
            if (reply.isError()) {
                finish(RegionCaptureOutcome::refused);
                return;
            }
            // Portals before the handle token answer on a path of their own.
            const QString answered = reply.value().path();
            if (answered != handle)
                m_bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), answered,
                              QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                              SLOT(response(uint, QVariantMap)));
        });
    }

public slots:
    void response(uint code, const QVariantMap &results)
    {
        if (code == 1) {
            finish(RegionCaptureOutcome::none);
            return;
        }
        // A missing "uri" gives an empty URL, which is not a local file and so ends as refused.
        const QUrl uri(results.value(QStringLiteral("uri")).toString());
        if (code != 0 || !uri.isLocalFile()) {
            finish(RegionCaptureOutcome::refused);
            return;
        }
        // QFile::copy() does not overwrite, so a file already at the path has to go first.
        QFile::remove(m_path);
        const bool copied = QFile::copy(uri.toLocalFile(), m_path);
        finish(copied ? RegionCaptureOutcome::file : RegionCaptureOutcome::none);
    }

private:
    // The callback is taken out and cleared before it runs, so it is called at most once.
    // deleteLater() keeps the request alive until control is back in the event loop, as this runs
    // inside its own slots and timer.
    void finish(RegionCaptureOutcome outcome)
    {
        if (!m_done)
            return;
        RegionCapture::Done done = std::move(m_done);
        m_done = nullptr;
        deleteLater();
        done(outcome);
    }

    QDBusConnection m_bus;
    QString m_path;
    RegionCapture::Done m_done;
    QTimer m_timeout;
};

PortalRegionCapture::PortalRegionCapture(QString busAddress)
    : m_busAddress(std::move(busAddress))
{
}

void PortalRegionCapture::capture(const QString &path, Done done)
{
    QDBusConnection bus = m_busAddress.isEmpty()
                              ? QDBusConnection::sessionBus()
                              : QDBusConnection::connectToBus(m_busAddress, QStringLiteral("vesk-screenshot-portal"));
    auto *request = new PortalScreenshotRequest(bus, path, std::move(done));
    request->start();
}

} // namespace platform

#include "PortalRegionCapture.moc"
