#include "platform/desktop/FileViewer.h"

#include "platform/system/SystemLocations.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

namespace platform {
namespace {
QMutex handlerMutex;
std::function<void(const QString &)> revealHandler;
} // namespace

void revealInFileManager(const QString &path)
{
    {
        QMutexLocker lock(&handlerMutex);
        if (revealHandler) {
            revealHandler(path);
            return;
        }
    }
    const QString openable = openablePath(path);
    const auto openFolder = [openable] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(openable).absolutePath()));
    };
    // The desktop's file manager selects the item when it answers on the
    // session bus; without one (or on an error) the containing folder opens.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(openable).toString()} << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [openFolder](QDBusPendingCallWatcher *w) {
        if (QDBusPendingReply<>(*w).isError())
            openFolder();
        w->deleteLater();
    });
}

void setRevealHandler(std::function<void(const QString &)> handler)
{
    QMutexLocker lock(&handlerMutex);
    revealHandler = std::move(handler);
}

} // namespace platform
