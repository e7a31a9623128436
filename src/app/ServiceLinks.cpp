#include "app/ServiceLinks.h"

#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Telemetry.h"

namespace ServiceLinks {

void reportPageView(const QString &pageID)
{
    // The telemetry drops a page equal to the last one it sent.
    Telemetry::shared().pageView(pageID);
}

bool probeFullDiskAccess()
{
    return FS::probeFullDiskAccess();
}

void storeFullDiskAccess(bool granted)
{
    FS::setHasFullDiskAccess(granted);
}

QString formatBytes(qint64 bytes)
{
    return ::formatBytes(bytes);
}

} // namespace ServiceLinks
