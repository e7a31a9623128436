#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// How a home folder is laid out. A home with a "Library" folder is laid out
// like a Mac's, and every place keeps its Mac path; any other home follows the
// XDG base directories of a Linux desktop.
enum class HomeLayout {
    macLibrary,
    xdg,
};

// How a browser lays out its profiles: the Chromium family's "Default" and
// "Profile …" folders, or Firefox's profile folders.
enum class BrowserFamily {
    chromium,
    firefox,
};

// One browser's places on this host: where its profiles live and the folders
// that hold only its rebuildable caches.
struct BrowserPlaces
{
    QString name;         // "Firefox", "Google Chrome", …
    QStringList ownerIds; // the applications (desktop entry ids) that block a clean while they run
    QString profileRoot;  // the folder of its profiles
    QString cacheRoot;    // its cache folder (everything inside is rebuilt)
    BrowserFamily family = BrowserFamily::chromium;
};

// One chat application's data folder on this host.
struct ChatPlaces
{
    QString name;
    QStringList ownerIds; // the applications (desktop entry ids) that block a clean while they run
    QString dataRoot;
    // Folders outside the data folder where the application saves the files
    // it receives, walked after it.
    QStringList receivedFiles = {};
    // Names of folders below the data folder that hold only caches although
    // their names hold no "cache" folder word.
    QStringList cacheFolders = {};
};

// The user's own folders, as xdg-user-dirs names their roles.
enum class UserFolder { desktop, documents, downloads, music, pictures, publicShare, templates, videos };

// The host's places for each role the product's rules use (user caches, logs,
// application support, containers, the Trash, browsers, chat applications,
// applications, start-up items and installer records), resolved once for one
// home. On a Mac-layout home the places are the Mac's ones under ~/Library;
// on a Linux home they follow the XDG base directories, Flatpak, desktop
// entries, XDG autostart, systemd user units and dpkg. The paths are the real
// ones, as shown to the user.
class HostPlaces
{
public:
    // Reads the environment's XDG base directories; relative or empty values
    // are ignored, as the XDG rules say.
    struct Environment
    {
        QString cacheHome;  // XDG_CACHE_HOME
        QString configHome; // XDG_CONFIG_HOME
        QString dataHome;   // XDG_DATA_HOME
        QString stateHome;  // XDG_STATE_HOME
        static Environment fromProcess();
    };

    // The places of `home`, its layout decided once per home. The XDG
    // variables of the process count only for the user's real home; any other
    // home (a test's temporary one) uses the defaults inside it.
    static HostPlaces forHome(const QString &home);
    // The layout of `home`: macLibrary when it holds a "Library" folder.
    static HomeLayout layoutOf(const QString &home);

    HostPlaces(QString home, HomeLayout layout, const Environment &env = {});

    HomeLayout layout() const { return m_layout; }
    bool isXdg() const { return m_layout == HomeLayout::xdg; }
    const QString &home() const { return m_home; }

    QString cacheHome() const { return m_cache; }
    QString configHome() const { return m_config; }
    QString dataHome() const { return m_data; }
    QString stateHome() const { return m_state; }

    // Folders each of whose entries is one application's cache.
    QStringList userCacheRoots() const;
    // The desktop's thumbnail cache; empty on a Mac-layout home.
    QString thumbnailCache() const;
    // Folders holding log files.
    QStringList logRoots() const;
    // Folders each of whose entries is one application's support data.
    QStringList applicationSupportRoots() const;
    // The folder of sandboxed applications' containers (~/Library/Containers,
    // Flatpak's ~/.var/app).
    QString containersRoot() const;
    // The user's Trash folder on the home's volume.
    QString trashRoot() const;
    // The browsers whose places this host knows.
    QList<BrowserPlaces> browsers() const;
    // The chat applications whose places this host knows.
    QList<ChatPlaces> chats() const;
    // The desktop's list of recently used files (recently-used.xbel in the
    // data folder); empty on a Mac-layout home, whose lists are the system's.
    QString recentlyUsedList() const;
    // The shells' command histories of the home: zsh's on a Mac-layout home,
    // bash's and zsh's on a Linux home.
    QStringList shellHistories() const;
    // Folders where applications are found: .app bundles on a Mac-layout
    // home, desktop entries on a Linux home.
    QStringList applicationFolders() const;
    // The folder of the user's own start-up entries (LaunchAgents, XDG
    // autostart) and the system-wide ones.
    QString userStartupFolder() const;
    QStringList systemStartupFolders() const;
    // The folder of the user's systemd units; empty on a Mac-layout home.
    QString userServiceFolder() const;
    // The folder of the installer's records (receipts, dpkg's lists).
    QString installerRecordsFolder() const;
    // The file types (lowercase extensions) of the installer packages users
    // of this host download, beyond the disk images and packages every home
    // knows: Debian and RPM packages, AppImages, Flatpak bundles and snaps on
    // a Linux home; none on a Mac-layout home.
    QStringList installerPackageExtensions() const;
    // The user's own folder for `role`: on a Linux home the one xdg-user-dirs
    // names in user-dirs.dirs (a desktop set up in Chinese is ~/桌面), else,
    // and when that file names none, the folder of its usual name (~/Videos
    // on a Linux home, ~/Movies on a Mac-layout one).
    QString userFolder(UserFolder role) const;
    QString desktopFolder() const { return userFolder(UserFolder::desktop); }
    // The user's own folders of a Linux home, every role's; none on a
    // Mac-layout home.
    QStringList userFolders() const;
    // Folders of the home that are never removed whole, beyond the ones the
    // product's rules name for every home: on a Linux home its own folders
    // and the user's folders under the names they have there.
    QStringList protectedFolders() const;

private:
    QString m_home;
    HomeLayout m_layout;
    QString m_cache;
    QString m_config;
    QString m_data;
    QString m_state;
};

} // namespace platform
