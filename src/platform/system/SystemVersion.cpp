/*
 * Builds a three-part version from the distribution's release number, and answers a fixed one for
 * macOS comparisons.
 */
#include "platform/system/SystemVersion.h"

#include <QStringList>
#include <QSysInfo>

namespace platform {

QString systemVersion()
{
    // The distribution's release number: "12", "24.04" or "" (rolling releases).
    QStringList parts = QSysInfo::productVersion().split(u'.');
    // A numeric part keeps its text: "24.04" ends as "24.04.0", and "" as "0.0.0".
    for (QString &part : parts) {
        bool numeric = false;
        part.toInt(&numeric);
        if (!numeric)
            part = QStringLiteral("0");
    }
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    return parts.mid(0, 3).join(u'.');
}

QString macSystemVersion()
{
    return QStringLiteral("14.0.0");
}

} // namespace platform
