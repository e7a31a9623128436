/*
 * Hands URLs to the desktop's handler, or to a replacement set through install. shared() looks the
 * replacement up on each call, so a reference obtained earlier does not follow a later install.
 */
#include "platform/Workspace.h"

#include <QDesktopServices>
#include <atomic>

namespace platform {

namespace {
std::atomic<const Workspace *> installed{nullptr};
}

bool Workspace::openURL(const QUrl &url) const
{
    // System Settings deep links name panes of another system.
    if (url.scheme().startsWith(QLatin1String("x-apple")))
        return false;
    return QDesktopServices::openUrl(url);
}

const Workspace &Workspace::shared()
{
    static const Workspace host;
    const Workspace *override = installed.load();
    return override ? *override : host;
}

void Workspace::install(const Workspace *workspace)
{
    // Only the address is kept, so the object must outlive its installation.
    installed.store(workspace);
}

bool openFullDiskAccessSettings()
{
    return Workspace::shared().openURL(
        QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles")));
}

} // namespace platform
