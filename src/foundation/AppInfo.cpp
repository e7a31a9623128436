/*
 * Recognises a store-installed bundle by its receipt path, looked up through the platform's
 * system-location mapping.
 */
#include "foundation/AppInfo.h"

#include "platform/system/SystemLocations.h"

#include <QFileInfo>

bool AppInfo::isFromAppStore() const
{
    return QFileInfo::exists(platform::systemLocation(url + QStringLiteral("/Contents/_MASReceipt")));
}
