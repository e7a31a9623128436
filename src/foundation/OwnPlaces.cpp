/*
 * Chooses the program's data, log and cache folders by the layout of the user's home, which is
 * examined again on every call, so nothing is cached here.
 */
#include "foundation/OwnPlaces.h"

#include "foundation/FS.h"
#include "platform/system/HostPlaces.h"

namespace OwnPlaces {

QString dataFolder()
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    if (places.isXdg())
        return places.dataHome() + QStringLiteral("/Vesk");
    return FS::userLibrary(QStringLiteral("Application Support/Vesk"));
}

QString logFolder(const QString &name)
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    // Logs share the XDG data folder under "Vesk/Logs", while the Mac layout puts them straight
    // under "Logs", without a "Vesk" level.
    if (places.isXdg())
        return places.dataHome() + QStringLiteral("/Vesk/Logs/") + name;
    return FS::userLibrary(QStringLiteral("Logs/") + name);
}

QString cacheFolder()
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    if (places.isXdg())
        return places.cacheHome() + QStringLiteral("/Vesk");
    return FS::userLibrary(QStringLiteral("Caches/Vesk"));
}

} // namespace OwnPlaces
