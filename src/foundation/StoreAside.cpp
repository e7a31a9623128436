/*
 * Moves an unreadable file out of the way by renaming it to the first free name built from the
 * current time in seconds.
 */
#include "foundation/StoreAside.h"

#include "foundation/Clock.h"
#include "platform/files/FileOps.h"

#include <cerrno>

std::optional<QString> StoreAside::setAside(const QString &path)
{
    const QString base =
        path + QStringLiteral(".unreadable-") + QString::number(Clock::shared().now().toSecsSinceEpoch());
    QString aside = base;
    for (int n = 2; n < 1000; ++n) {
        const platform::FileError error = platform::renameNoReplace(path, aside);
        if (error.ok()) {
            qWarning("%s could not be read; kept as %s", qPrintable(path), qPrintable(aside));
            return aside;
        }
        // Only a taken name (EEXIST) leads on to the next suffix; any other error ends the search
        // at once.
        if (error.code != EEXIST)
            break;
        aside = base + QLatin1Char('.') + QString::number(n);
    }
    qWarning("%s could not be read nor kept aside; it is left alone", qPrintable(path));
    return std::nullopt;
}
