#include "platform/desktop/SystemSettings.h"

#include <QCoreApplication>

namespace platform {

bool openSystemSettings(const QString &)
{
    return false;
}

bool hasSystemSettingsPanes()
{
    return false;
}

QString bundlePath()
{
    return QCoreApplication::applicationFilePath();
}

bool runsFromAppBundle()
{
    return true;
}

} // namespace platform
