#include "foundation/NotchActionHost.h"

#include <QFuture>

namespace {

// Not owned, and shared() dereferences it, so a host must be replaced or reset with
// install(nullptr) before it is destroyed.
NotchActionHost *installed = nullptr;

} // namespace

NotchActionHost &NotchActionHost::shared()
{
    static NotchActionHost none;
    return installed ? *installed : none;
}

void NotchActionHost::install(NotchActionHost *host)
{
    installed = host;
}

QFuture<void> NotchActionHost::quickClean()
{
    return QtFuture::makeReadyFuture();
}

void NotchActionHost::showRelease() {}

void NotchActionHost::showMainWindow() {}

void NotchActionHost::openPage(const QString &) {}

QFuture<void> NotchActionHost::runCheckup()
{
    return QtFuture::makeReadyFuture();
}

QFuture<void> NotchActionHost::captureRegion()
{
    return QtFuture::makeReadyFuture();
}

void NotchActionHost::toggleClipboardPanel() {}

void NotchActionHost::toggleQuickTool(const QString &) {}

bool NotchActionHost::isQuickToolOn(const QString &) const
{
    return false;
}

void NotchActionHost::refreshQuickTools() {}

QFuture<std::pair<int, QString>> NotchActionHost::fileScreenshots()
{
    return QtFuture::makeReadyFuture(std::pair{0, QString()});
}

void NotchActionHost::processInWorkbench(const QList<QUrl> &) {}

#include "moc_NotchActionHost.cpp"
