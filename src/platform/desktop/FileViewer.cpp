/*
 * Asks the desktop's file manager over D-Bus to show items, with opening a folder as the fallback.
 * The single-path overload wraps its path in a list, so both end in one function. There a handler,
 * if set, takes the paths and the desktop is left out; otherwise the call goes out asynchronously
 * and its reply decides on the fallback.
 */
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
    revealInFileManager(QStringList{path});
}

void revealInFileManager(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    {
        // The handler runs with this mutex held, so it must not call revealInFileManager or
        // setRevealHandler itself: QMutex is not recursive.
        QMutexLocker lock(&handlerMutex);
        if (revealHandler) {
            for (const QString &path : paths)
                revealHandler(path);
            return;
        }
    }
    QStringList uris;
    for (const QString &path : paths)
        uris << QUrl::fromLocalFile(openablePath(path)).toString();
    const QString first = openablePath(paths.first());
    const auto openFolder = [first] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(first).absolutePath()));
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
    call << uris << QString();
    // The reply comes after this function has returned, so the watcher lives on the heap and
    // deletes itself, and openFolder carries its own copy of the path.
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
