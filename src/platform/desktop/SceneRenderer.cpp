/*
 * Chooses between software and OpenGL drawing from the environment first, then from the device
 * folder.
 */
#include "platform/desktop/SceneRenderer.h"

#include <QDir>

namespace platform {

bool prefersSoftwareRenderer(const QString &deviceFolder)
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return false;
    const QString forced = qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE").trimmed().toLower();
    if (!forced.isEmpty() && forced != QLatin1String("0") && forced != QLatin1String("false"))
        return true;
    // Device nodes are listed only with the System flag. A missing folder also gives an empty
    // list, hence true.
    return QDir(deviceFolder).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::AllEntries).isEmpty();
}

} // namespace platform
