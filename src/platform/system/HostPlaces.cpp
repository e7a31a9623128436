/*
 * Turns a home folder into the paths that each role has there. forHome() cleans the path, takes
 * the layout from layoutOf() and hands both, with the environment's overrides where they apply, to
 * the constructor, which settles four base folders. The role methods then branch on the layout and
 * build paths from those bases, without checking that anything exists. The user's own folders are
 * the exception to resolving once: user-dirs.dirs is read again on each request. The only state
 * shared between instances is the table of decided layouts, guarded by a mutex, and the process's
 * real home.
 */
#include "platform/system/HostPlaces.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

namespace platform {

namespace {

// An unset, empty or relative value comes back empty, which orDefault() later replaces with the
// folder inside the home. An absolute one is normalised: "/x/../cache/" becomes "/cache".
QString absoluteOrEmpty(const QByteArray &value)
{
    const QString path = QFile::decodeName(value);
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// The folder a line of user-dirs.dirs gives for `key` ("XDG_DESKTOP_DIR"):
// a double-quoted "$HOME/…" or absolute path, backslash escapes undone.
// Empty when the line is not for `key` or its value is not such a path.
QString userDirectory(QStringView line, QStringView key, const QString &home)
{
    line = line.trimmed();
    // The "=" must follow the key at once, so "XDG_DESKTOP_DIR_OLD=" does not match
    // "XDG_DESKTOP_DIR", and a line starting with "#" matches no key.
    if (!line.startsWith(key) || !line.mid(key.size()).startsWith(u'='))
        return {};
    const QStringView value = line.mid(key.size() + 1).trimmed();
    // The size check keeps a lone quotation mark from counting as both the opening and the closing
    // one.
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return {};
    QString path;
    const QStringView quoted = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        // Skips the backslash and takes the next character as it is, so an escaped quote or
        // backslash stays in the path. A backslash at the very end has nothing to escape and is
        // kept.
        if (quoted[i] == u'\\' && i + 1 < quoted.size())
            ++i;
        path += quoted[i];
    }
    // Dropping five characters removes "$HOME" but keeps the slash: with home "/home/a",
    // "$HOME/Desk" becomes "/home/a/Desk". A bare "$HOME" has no slash, so it falls to the branch
    // below and gives an empty result.
    if (path.startsWith(QLatin1String("$HOME/")))
        path = home + path.mid(5);
    else if (!path.startsWith(u'/'))
        return {};
    // Cleaning comes before the comparison so that "$HOME/", expanded to "/home/a/", is recognised
    // as the home itself.
    path = QDir::cleanPath(path);
    // "$HOME" alone switches the folder off: the home is no desktop to sort.
    return path == QDir::cleanPath(home) ? QString() : path;
}

// The folders user-dirs.dirs in `configHome` names, by key; the last line
// for a key wins, as when the shell reads the file.
QHash<QString, QString> userDirectories(const QString &configHome, const QString &home)
{
    static const char *const keys[] = {"XDG_DESKTOP_DIR",   "XDG_DOCUMENTS_DIR", "XDG_DOWNLOAD_DIR",
                                       "XDG_MUSIC_DIR",     "XDG_PICTURES_DIR",  "XDG_PUBLICSHARE_DIR",
                                       "XDG_TEMPLATES_DIR", "XDG_VIDEOS_DIR"};
    QHash<QString, QString> found;
    QFile file(configHome + QStringLiteral("/user-dirs.dirs"));
    // A missing or unreadable file is not an error: the empty table makes callers use the usual
    // folder names.
    if (!file.open(QIODevice::ReadOnly))
        return found;
    // Reads at most 64 KiB, so lines past that are not seen. The views in the loop below point
    // into this string, which must outlive them.
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    for (const QStringView line : QStringView(text).split(u'\n')) {
        for (const char *key : keys) {
            const QString name = QString::fromLatin1(key);
            // An empty result is not stored, because callers rely on a key being absent to get
            // their fallback from value().
            if (const QString folder = userDirectory(line, name, home); !folder.isEmpty())
                found.insert(name, folder);
        }
    }
    return found;
}

} // namespace

HostPlaces::Environment HostPlaces::Environment::fromProcess()
{
    Environment env;
    env.cacheHome = absoluteOrEmpty(qgetenv("XDG_CACHE_HOME"));
    env.configHome = absoluteOrEmpty(qgetenv("XDG_CONFIG_HOME"));
    env.dataHome = absoluteOrEmpty(qgetenv("XDG_DATA_HOME"));
    env.stateHome = absoluteOrEmpty(qgetenv("XDG_STATE_HOME"));
    return env;
}

HomeLayout HostPlaces::layoutOf(const QString &home)
{
    // Decided once per home: a folder appearing later does not move the
    // places under a running scan.
    static QMutex lock;
    // Keyed by the exact string passed in. forHome() cleans the path first, so "/home/a/" and
    // "/home/a" share one entry there. Entries stay for the life of the process.
    static QHash<QString, HomeLayout> decided;
    // Held through the stat() call as well, so two threads asking about the same new home cannot
    // reach different answers.
    QMutexLocker locker(&lock);
    if (const auto it = decided.constFind(home); it != decided.constEnd())
        return *it;
    struct stat st;
    // stat() follows links, so a link to a folder counts as a "Library" folder. A plain file of
    // that name, or a failed call for whatever reason, leads to the XDG layout.
    const QByteArray library = QFile::encodeName(home + QStringLiteral("/Library"));
    const HomeLayout layout =
        ::stat(library.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? HomeLayout::macLibrary : HomeLayout::xdg;
    decided.insert(home, layout);
    return layout;
}

HostPlaces HostPlaces::forHome(const QString &home)
{
    const QString clean = QDir::cleanPath(home);
    // Taken at the first call and kept, so a later change of HOME in the process does not alter
    // which home counts as the real one.
    static const QString real = QDir::cleanPath(QDir::homePath());
    // An empty Environment makes the constructor place all four bases inside the given home, so a
    // temporary home never reaches the real user's folders through XDG variables.
    return HostPlaces(clean, layoutOf(clean), clean == real ? Environment::fromProcess() : Environment{});
}

HostPlaces::HostPlaces(QString home, HomeLayout layout, const Environment &env)
    : m_home(std::move(home))
    , m_layout(layout)
{
    // Each base falls back on its own. With home "/home/a" and only XDG_CACHE_HOME=/big set, the
    // cache is "/big" while the data folder stays "/home/a/.local/share". The four are filled for
    // a Mac-layout home too, although the role methods below use them only on an XDG one.
    m_cache = orDefault(env.cacheHome, m_home + QStringLiteral("/.cache"));
    m_config = orDefault(env.configHome, m_home + QStringLiteral("/.config"));
    m_data = orDefault(env.dataHome, m_home + QStringLiteral("/.local/share"));
    m_state = orDefault(env.stateHome, m_home + QStringLiteral("/.local/state"));
}

QStringList HostPlaces::userCacheRoots() const
{
    if (!isXdg())
        return {m_home + QStringLiteral("/Library/Caches")};
    return {m_cache};
}

QString HostPlaces::thumbnailCache() const
{
    return isXdg() ? m_cache + QStringLiteral("/thumbnails") : QString();
}

QStringList HostPlaces::logRoots() const
{
    if (!isXdg())
        return {m_home + QStringLiteral("/Library/Logs")};
    return {m_state};
}

QStringList HostPlaces::applicationSupportRoots() const
{
    // The XDG layout splits what the Mac keeps in one folder, so callers must walk both the
    // configuration and the data folder.
    if (!isXdg())
        return {m_home + QStringLiteral("/Library/Application Support")};
    return {m_config, m_data};
}

QString HostPlaces::containersRoot() const
{
    return isXdg() ? m_home + QStringLiteral("/.var/app") : m_home + QStringLiteral("/Library/Containers");
}

QString HostPlaces::trashRoot() const
{
    // Follows the data folder, so XDG_DATA_HOME moves the trash on an XDG home.
    return isXdg() ? m_data + QStringLiteral("/Trash") : m_home + QStringLiteral("/.Trash");
}

QList<BrowserPlaces> HostPlaces::browsers() const
{
    if (!isXdg())
        return {};
    // The Chromium family keeps profiles under the configuration folder and
    // the caches, under the same name, in the cache folder.
    const auto chromium = [this](const char *name, QStringList owners, const char *folder) {
        // May hold more than one path level: "BraveSoftware/Brave-Browser" gives
        // ~/.config/BraveSoftware/Brave-Browser for profiles and
        // ~/.cache/BraveSoftware/Brave-Browser for caches. The family is left at its default,
        // chromium.
        const QString sub = QString::fromLatin1(folder);
        return BrowserPlaces{QString::fromLatin1(name), std::move(owners), m_config + QLatin1Char('/') + sub,
                             m_cache + QLatin1Char('/') + sub};
    };
    // Firefox is spelled out because its two roots do not share a name: the profiles sit in the
    // home itself and ignore XDG_CONFIG_HOME, while the cache follows XDG_CACHE_HOME.
    return {
        chromium("Chromium", {QStringLiteral("chromium")}, "chromium"),
        chromium("Google Chrome", {QStringLiteral("google-chrome")}, "google-chrome"),
        chromium("Microsoft Edge", {QStringLiteral("microsoft-edge")}, "microsoft-edge"),
        chromium("Brave", {QStringLiteral("brave-browser")}, "BraveSoftware/Brave-Browser"),
        {QStringLiteral("Firefox"),
         {QStringLiteral("firefox"), QStringLiteral("firefox-esr")},
         m_home + QStringLiteral("/.mozilla/firefox"),
         m_cache + QStringLiteral("/mozilla/firefox"),
         BrowserFamily::firefox},
    };
}

QList<ChatPlaces> HostPlaces::chats() const
{
    // Returning early also spares a Mac-layout home the downloads lookup below, which on an XDG
    // home reads user-dirs.dirs at each call.
    if (!isXdg())
        return {};
    // Telegram's packages name their entry after its application id. Telegram
    // Desktop keeps each account's media cache in user_data*/media_cache
    // beside its other cache, and saves received files in a folder of its
    // own in the downloads folder.
    return {
        {QStringLiteral("Telegram"),
         {QStringLiteral("org.telegram.desktop"), QStringLiteral("telegram-desktop")},
         m_data + QStringLiteral("/TelegramDesktop"),
         {userFolder(UserFolder::downloads) + QStringLiteral("/Telegram Desktop")},
         {QStringLiteral("media_cache")}},
        {QStringLiteral("Slack"), {QStringLiteral("slack")}, m_config + QStringLiteral("/Slack")},
        {QStringLiteral("Discord"), {QStringLiteral("discord")}, m_config + QStringLiteral("/discord")},
        {QStringLiteral("WeChat"), {QStringLiteral("wechat")}, m_home + QStringLiteral("/Documents/xwechat_files")},
    };
}

QString HostPlaces::recentlyUsedList() const
{
    return isXdg() ? m_data + QStringLiteral("/recently-used.xbel") : QString();
}

QStringList HostPlaces::shellHistories() const
{
    if (!isXdg())
        return {m_home + QStringLiteral("/.zsh_history")};
    return {m_home + QStringLiteral("/.bash_history"), m_home + QStringLiteral("/.zsh_history")};
}

QStringList HostPlaces::applicationFolders() const
{
    if (!isXdg())
        return {QStringLiteral("/Applications"), m_home + QStringLiteral("/Applications")};
    // Flatpak exports its desktop entries to folders of their own, one per user and one for the
    // system, so both are listed beside the ordinary ones.
    return {QStringLiteral("/usr/share/applications"), m_data + QStringLiteral("/applications"),
            m_data + QStringLiteral("/flatpak/exports/share/applications"),
            QStringLiteral("/var/lib/flatpak/exports/share/applications")};
}

QString HostPlaces::userStartupFolder() const
{
    return isXdg() ? m_config + QStringLiteral("/autostart") : m_home + QStringLiteral("/Library/LaunchAgents");
}

QStringList HostPlaces::systemStartupFolders() const
{
    if (!isXdg())
        return {QStringLiteral("/Library/LaunchAgents"), QStringLiteral("/Library/LaunchDaemons")};
    return {QStringLiteral("/etc/xdg/autostart")};
}

QString HostPlaces::userServiceFolder() const
{
    return isXdg() ? m_config + QStringLiteral("/systemd/user") : QString();
}

QString HostPlaces::installerRecordsFolder() const
{
    // These are system-wide paths: only the layout of the home decides between them, not where the
    // home lies.
    return isXdg() ? QStringLiteral("/var/lib/dpkg/info") : QStringLiteral("/private/var/db/receipts");
}

QStringList HostPlaces::installerPackageExtensions() const
{
    if (!isXdg())
        return {};
    // Written without the leading dot and in lowercase, so a file's extension must be brought to
    // that form before it is compared.
    return {QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("appimage"), QStringLiteral("flatpak"),
            QStringLiteral("snap")};
}

namespace {

// Ties a role to its key and its default names, so that userFolder() and userFolders() share one
// source.
struct UserFolderNames
{
    UserFolder role;
    const char *key;   // in user-dirs.dirs
    const char *name;  // the usual folder
    const char *onMac; // the usual folder of a Mac-layout home
};

// The row order is the order of userFolders()'s result. A new role needs a row here and its key in
// userDirectories(), or a folder the user has renamed would never be found.
constexpr UserFolderNames kUserFolders[] = {
    {UserFolder::desktop, "XDG_DESKTOP_DIR", "Desktop", "Desktop"},
    {UserFolder::documents, "XDG_DOCUMENTS_DIR", "Documents", "Documents"},
    {UserFolder::downloads, "XDG_DOWNLOAD_DIR", "Downloads", "Downloads"},
    {UserFolder::music, "XDG_MUSIC_DIR", "Music", "Music"},
    {UserFolder::pictures, "XDG_PICTURES_DIR", "Pictures", "Pictures"},
    {UserFolder::publicShare, "XDG_PUBLICSHARE_DIR", "Public", "Public"},
    {UserFolder::templates, "XDG_TEMPLATES_DIR", "Templates", "Templates"},
    {UserFolder::videos, "XDG_VIDEOS_DIR", "Videos", "Movies"},
};

} // namespace

QString HostPlaces::userFolder(UserFolder role) const
{
    for (const UserFolderNames &folder : kUserFolders) {
        if (folder.role != role)
            continue;
        if (!isXdg())
            return m_home + QLatin1Char('/') + QLatin1String(folder.onMac);
        // Reading at each call means an edited user-dirs.dirs takes effect without a new
        // HostPlaces. With home "/home/a", a line XDG_DOWNLOAD_DIR="$HOME/DL" gives "/home/a/DL",
        // and without such a line the result is "/home/a/Downloads".
        return userDirectories(m_config, m_home)
            .value(QString::fromLatin1(folder.key), m_home + QLatin1Char('/') + QLatin1String(folder.name));
    }
    // Reached only for a role that has no row in the table.
    return {};
}

QStringList HostPlaces::userFolders() const
{
    if (!isXdg())
        return {};
    // One read serves all the roles, where calling userFolder() for each would open the file every
    // time. Two keys naming the same folder give that path twice.
    const QHash<QString, QString> named = userDirectories(m_config, m_home);
    QStringList result;
    for (const UserFolderNames &folder : kUserFolders)
        result.append(
            named.value(QString::fromLatin1(folder.key), m_home + QLatin1Char('/') + QLatin1String(folder.name)));
    return result;
}

QStringList HostPlaces::protectedFolders() const
{
    if (!isXdg())
        return {};
    const QString trash = trashRoot();
    // Parents are listed beside their children because the bases can move: with
    // XDG_DATA_HOME=/data, m_data no longer lies under ~/.local, yet that folder still needs its
    // own entry. The trash's "files" and "info" are named separately so that emptying it removes
    // their contents and not the folders themselves.
    return QStringList{m_cache,
                       m_config,
                       m_data,
                       m_state,
                       m_home + QStringLiteral("/.local"),
                       m_home + QStringLiteral("/.var"),
                       containersRoot(),
                       m_home + QStringLiteral("/.mozilla"),
                       trash,
                       trash + QStringLiteral("/files"),
                       trash + QStringLiteral("/info"),
                       m_config + QStringLiteral("/autostart"),
                       m_config + QStringLiteral("/systemd"),
                       m_data + QStringLiteral("/applications"),
                       m_data + QStringLiteral("/keyrings"),
                       m_home + QStringLiteral("/.ssh"),
                       m_home + QStringLiteral("/.gnupg")}
           + userFolders();
}

} // namespace platform
