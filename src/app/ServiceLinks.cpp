#include "app/ServiceLinks.h"

#include "foundation/FS.h"
#include "foundation/Format.h"

namespace ServiceLinks {

void reportPageView(const QString &pageID)
{
    // The usage telemetry has no page-view report yet; it drops a page equal
    // to the last one it sent once it does.
    Q_UNUSED(pageID);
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
