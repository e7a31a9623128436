/*
 * Hands a path to an installed handler or, without one, opens its parent folder as a file URL on
 * the desktop.
 */
#include "platform/FileViewer.h"

#include "platform/SystemLocations.h"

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
        // The handler runs with this non-recursive mutex held, so it must not call
        // setRevealHandler or revealInFileManager itself.
        QMutexLocker lock(&handlerMutex);
        if (revealHandler) {
            revealHandler(path);
            return;
        }
    }
    const QString folder = QFileInfo(openablePath(path)).absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void setRevealHandler(std::function<void(const QString &)> handler)
{
    QMutexLocker lock(&handlerMutex);
    revealHandler = std::move(handler);
}

} // namespace platform
