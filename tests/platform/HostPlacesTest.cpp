/*
 * Checks that the folders worked out for a home follow its layout, Mac-style or XDG, and that the
 * maintenance commands, the deletion protection and the program's own files use the same folders.
 * A test names a home or makes one on disk, puts the needed folders, variables or user-dirs.dirs
 * in place, then asks for the places and compares paths, mostly from a table of cases run in a
 * loop. Some tests state the layout directly; others let it be read from the home, and that answer
 * is kept per home path, so cases need homes of their own. The calls into OwnPlaces and
 * DeletionEngine pass no home: their answers depend on the TempHome alive at that moment.
 */
#include "platform/system/HostPlaces.h"
#include "foundation/DeletionProtection.h"
#include "foundation/OwnPlaces.h"
#include "platform/system/MaintenanceCommands.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

using platform::HomeLayout;
using platform::HostPlaces;

namespace {

// A place of the profile as a path below the home ("~" for the home itself).
QString underHome(const HostPlaces &places, const QString &path)
{
    // The slash belongs to the prefix, so with the home /home/u a sibling such as /home/u2/x is
    // not cut. /home/u/.cache loses its first 7 characters and becomes ~/.cache.
    if (path.startsWith(places.home() + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(places.home().size());
    // System folders such as /etc/xdg/autostart, and the empty string of a role the layout has no
    // place for, pass through as they are, so the tables can spell them out.
    return path;
}

// Keeps the order and the number of entries, so a comparison with a table row also checks the
// order in which the places are listed.
QStringList underHome(const HostPlaces &places, const QStringList &paths)
{
    QStringList out;
    for (const QString &p : paths)
        out << underHome(places, p);
    return out;
}

} // namespace

TEST(HostPlaces, TheLayoutIsDecidedOncePerHomeByItsLibraryFolder)
{
    // prepare gets an empty folder and shapes what is found at Library before the layout is asked
    // for the first time.
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> prepare;
        HomeLayout expected;
    } cases[] = {
        {"a Library folder", [](const QString &h) { QDir().mkpath(h + "/Library"); }, HomeLayout::macLibrary},
        {"no Library", [](const QString &) {}, HomeLayout::xdg},
        {"Library is a file",
         [](const QString &h) {
             // Something named Library is not enough: a plain file there leaves the home XDG. The
             // ASSERT leaves this lambda alone, which has to return void for it.
             QFile f(h + "/Library");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         HomeLayout::xdg},
        {"Library is a link to a folder",
         [](const QString &h) {
             // The link's target comes first, its own name second. A link counts as the folder it
             // leads to.
             QDir().mkpath(h + "/elsewhere");
             QFile::link(h + "/elsewhere", h + "/Library");
         },
         HomeLayout::macLibrary},
    };
    for (const Case &c : cases) {
        // A new folder for each case, because the layout is remembered by home path: a reused path
        // would answer with the previous case's layout.
        QTemporaryDir dir;
        c.prepare(dir.path());
        // This first question settles the layout; the folder made below comes too late to change
        // it.
        EXPECT_EQ(HostPlaces::layoutOf(dir.path()), c.expected) << c.name;
        // A folder appearing later does not move the home's places.
        QDir().mkpath(dir.path() + "/Library");
        // In the "no Library" case a real Library folder exists by now and the answer must still
        // be xdg. Places that moved while the program runs would split its data between two
        // layouts.
        EXPECT_EQ(HostPlaces::forHome(dir.path()).layout(), c.expected) << c.name;
    }
}

TEST(HostPlaces, EachRoleResolvesToTheHostsPlaces)
{
    TempHome mac;
    TempHome linuxHome{TempHome::LinuxLayout{}};
    const HostPlaces m = HostPlaces::forHome(mac.path());
    const HostPlaces l = HostPlaces::forHome(linuxHome.path());
    // Stops the test here if a layout is wrong, since nearly every row below would then fail for
    // that one reason.
    ASSERT_EQ(m.layout(), HomeLayout::macLibrary);
    ASSERT_EQ(l.layout(), HomeLayout::xdg);

    // One row asks the same question of both homes. Roles with a single folder are wrapped in a
    // list so that they compare like the others. A list holding one empty string means the role
    // has no place in that layout; an empty list means the query itself returned no entries.
    struct Role
    {
        const char *name;
        std::function<QStringList(const HostPlaces &)> places;
        QStringList mac;
        QStringList xdg;
    } roles[] = {
        {"user caches", [](const HostPlaces &p) { return p.userCacheRoots(); }, {"~/Library/Caches"}, {"~/.cache"}},
        {"thumbnails",
         [](const HostPlaces &p) { return QStringList{p.thumbnailCache()}; },
         {""},
         {"~/.cache/thumbnails"}},
        {"logs", [](const HostPlaces &p) { return p.logRoots(); }, {"~/Library/Logs"}, {"~/.local/state"}},
        {"application support",
         [](const HostPlaces &p) { return p.applicationSupportRoots(); },
         {"~/Library/Application Support"},
         {"~/.config", "~/.local/share"}},
        {"containers",
         [](const HostPlaces &p) { return QStringList{p.containersRoot()}; },
         {"~/Library/Containers"},
         {"~/.var/app"}},
        {"Trash",
         [](const HostPlaces &p) { return QStringList{p.trashRoot()}; },
         {"~/.Trash"},
         {"~/.local/share/Trash"}},
        {"applications",
         [](const HostPlaces &p) { return p.applicationFolders(); },
         {"/Applications", "~/Applications"},
         {"/usr/share/applications", "~/.local/share/applications", "~/.local/share/flatpak/exports/share/applications",
          "/var/lib/flatpak/exports/share/applications"}},
        {"start-up items",
         [](const HostPlaces &p) { return QStringList{p.userStartupFolder()} + p.systemStartupFolders(); },
         {"~/Library/LaunchAgents", "/Library/LaunchAgents", "/Library/LaunchDaemons"},
         {"~/.config/autostart", "/etc/xdg/autostart"}},
        {"user services",
         [](const HostPlaces &p) { return QStringList{p.userServiceFolder()}; },
         {""},
         {"~/.config/systemd/user"}},
        {"installer records",
         [](const HostPlaces &p) { return QStringList{p.installerRecordsFolder()}; },
         {"/private/var/db/receipts"},
         {"/var/lib/dpkg/info"}},
        {"browser caches",
         [](const HostPlaces &p) {
             // Collects one field of each browser entry. The profile row below expects the same
             // browsers in the same order, so the two rows together also pin which cache belongs
             // to which profile.
             QStringList out;
             for (const platform::BrowserPlaces &b : p.browsers())
                 out << b.cacheRoot;
             return out;
         },
         {},
         {"~/.cache/chromium", "~/.cache/google-chrome", "~/.cache/microsoft-edge",
          "~/.cache/BraveSoftware/Brave-Browser", "~/.cache/mozilla/firefox"}},
        {"browser profiles",
         [](const HostPlaces &p) {
             QStringList out;
             for (const platform::BrowserPlaces &b : p.browsers())
                 out << b.profileRoot;
             return out;
         },
         {},
         {"~/.config/chromium", "~/.config/google-chrome", "~/.config/microsoft-edge",
          "~/.config/BraveSoftware/Brave-Browser", "~/.mozilla/firefox"}},
        {"chat applications",
         [](const HostPlaces &p) {
             // The last entry expected here lies in Documents, so chat data is not limited to the
             // hidden XDG folders.
             QStringList out;
             for (const platform::ChatPlaces &c : p.chats())
                 out << c.dataRoot;
             return out;
         },
         {},
         {"~/.local/share/TelegramDesktop", "~/.config/Slack", "~/.config/discord", "~/Documents/xwechat_files"}},
        {"recently used files",
         [](const HostPlaces &p) { return QStringList{p.recentlyUsedList()}; },
         {""},
         {"~/.local/share/recently-used.xbel"}},
        {"shell histories",
         [](const HostPlaces &p) { return p.shellHistories(); },
         {"~/.zsh_history"},
         {"~/.bash_history", "~/.zsh_history"}},
    };
    // Both homes go through the same callable, so a row cannot ask different questions of the two
    // layouts.
    for (const Role &role : roles) {
        EXPECT_EQ(underHome(m, role.places(m)), role.mac) << role.name;
        EXPECT_EQ(underHome(l, role.places(l)), role.xdg) << role.name;
    }
    // The Mac layout adds no folders of its own to this list. For XDG it has to hold the cache
    // folder itself and the "files" folder inside the Trash, not just the Trash's root.
    EXPECT_TRUE(m.protectedFolders().isEmpty());
    EXPECT_TRUE(l.protectedFolders().contains(l.cacheHome()));
    EXPECT_TRUE(l.protectedFolders().contains(l.trashRoot() + "/files"));
}

// Sets a variable for one test and puts the earlier value back.
class ScopedVariable
{
public:
    // The members are initialised before the body runs, so the old state is saved before qputenv
    // overwrites it.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    // qgetenv gives an empty array both for an unset variable and for one set to nothing; m_had
    // tells them apart, so a variable that was unset is removed again rather than left set and
    // empty.
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not a copy: the name must outlive this object, as a string literal
    // does.
    const char *m_name;
    bool m_had;
    QByteArray m_previous;
};

TEST(HostPlaces, OnlyAbsoluteXdgFoldersCount)
{
    // An empty or relative value counts as not set and gives the default below the home. An
    // absolute one is taken, without its trailing slash: /srv/cache/ becomes /srv/cache.
    struct Case
    {
        const char *value;
        const char *expectedCache;
    } cases[] = {
        {"", "/home/u/.cache"},
        {"relative/cache", "/home/u/.cache"},
        {"/srv/cache/", "/srv/cache"},
    };
    for (const Case &c : cases) {
        // Has to stand before the places, because fromProcess reads the variable on the next line.
        // It is put back at the end of each round, so no case sees another's value.
        const ScopedVariable cache("XDG_CACHE_HOME", c.value);
        // The environment is handed over explicitly, so the variable is honoured for this made-up
        // home, and the stated layout means that no such folder has to exist.
        const HostPlaces places(QStringLiteral("/home/u"), HomeLayout::xdg, HostPlaces::Environment::fromProcess());
        EXPECT_EQ(places.cacheHome(), QString::fromLatin1(c.expectedCache)) << c.value;
        EXPECT_EQ(places.userCacheRoots(), QStringList{QString::fromLatin1(c.expectedCache)}) << c.value;
    }
    // Another home than the user's real one (a test's) never reads them.
    const ScopedVariable data("XDG_DATA_HOME", "/srv/data");
    // XDG_DATA_HOME is set before this home is made. If forHome honoured it, the Trash would leave
    // the temporary home and a test could touch folders outside it.
    TempHome linuxHome{TempHome::LinuxLayout{}};
    EXPECT_EQ(HostPlaces::forHome(linuxHome.path()).trashRoot(), linuxHome.filePath(".local/share/Trash"));
}

// The desktop reads its application and file-type databases in the data
// folder in use: the maintenance tools rebuild them there.
TEST(HostPlaces, MaintenanceRebuildsTheDatabasesOfTheDataFolderInUse)
{
    // Without an environment the places are the defaults below the home.
    const HostPlaces plain(QStringLiteral("/home/u"), HomeLayout::xdg);
    HostPlaces::Environment env;
    env.dataHome = QStringLiteral("/srv/data");
    const HostPlaces moved(QStringLiteral("/home/u"), HomeLayout::xdg, env);
    struct Case
    {
        // References, so both places must outlive the table; they are locals declared above it.
        const HostPlaces &places;
        const char *id;
        const char *folder;
        // The folder that must exist before the command runs. For file types it lies one level
        // below the argument: the command gets .../mime, while .../mime/packages is made.
        const char *madeFirst;
    } cases[] = {
        {plain, "openWithList", "/home/u/.local/share/applications", "/home/u/.local/share/applications"},
        {plain, "fileTypes", "/home/u/.local/share/mime", "/home/u/.local/share/mime/packages"},
        {moved, "openWithList", "/srv/data/applications", "/srv/data/applications"},
        {moved, "fileTypes", "/srv/data/mime", "/srv/data/mime/packages"},
    };
    for (const Case &c : cases) {
        const std::optional<platform::MaintenanceCommand> command = platform::maintenanceCommand(c.id, c.places);
        // The command is dereferenced next, so an unknown id has to end the test here.
        ASSERT_TRUE(command.has_value()) << c.id;
        EXPECT_EQ(command->arguments, QStringList{QString::fromLatin1(c.folder)}) << c.id;
        EXPECT_EQ(command->folderMadeFirst, QString::fromLatin1(c.madeFirst)) << c.id;
    }
}

// A Linux home's desktop is the folder xdg-user-dirs names; a desktop set up
// in another language has its own name.
TEST(HostPlaces, TheDesktopIsTheFolderUserDirsNames)
{
    // The key has to match in full, so XDG_DESKTOP_DIRS is not taken for XDG_DESKTOP_DIR. Escaped
    // quotes lose their backslash. A value of "$HOME/" alone, or one that is neither absolute nor
    // below $HOME, falls back to Desktop.
    struct Case
    {
        const char *name;
        QByteArray userDirs; // empty: no user-dirs.dirs at all
        QString expected;    // below the home
    } cases[] = {
        {"no file", {}, QStringLiteral("/Desktop")},
        {"a Chinese desktop",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n",
         QStringLiteral("/桌面")},
        {"escaped", "XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"\n", QStringLiteral("/My \"Desk\"")},
        {"switched off", "XDG_DESKTOP_DIR=\"$HOME/\"\n", QStringLiteral("/Desktop")},
        {"not a path", "XDG_DESKTOP_DIR=\"Desktop\"\n", QStringLiteral("/Desktop")},
        {"another key only", "XDG_DESKTOP_DIRS=\"$HOME/x\"\n", QStringLiteral("/Desktop")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case, so that "no file" cannot find the user-dirs.dirs of another
        // case.
        TempHome home{TempHome::LinuxLayout{}};
        if (!c.userDirs.isEmpty()) {
            QDir().mkpath(home.filePath(".config"));
            QFile file(home.filePath(".config/user-dirs.dirs"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file is closed, and its buffer written out, when it goes out of scope just
            // below, before the desktop is asked for.
            file.write(c.userDirs);
        }
        EXPECT_EQ(HostPlaces::forHome(home.path()).desktopFolder(), home.path() + c.expected);
    }
    // An absolute folder counts as it is; a Mac-layout home keeps ~/Desktop.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(".config"));
    QFile file(dir.filePath(".config/user-dirs.dirs"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("XDG_DESKTOP_DIR=\"/srv/desk\"\n");
    // This QFile lives on to the end of the test, so without the close the text could still sit in
    // its buffer when the file is read below.
    file.close();
    EXPECT_EQ(HostPlaces(dir.path(), HomeLayout::xdg).desktopFolder(), QStringLiteral("/srv/desk"));
    // The same user-dirs.dirs is present, so this shows that the Mac layout does not follow it.
    EXPECT_EQ(HostPlaces(dir.path(), HomeLayout::macLibrary).desktopFolder(), dir.path() + QStringLiteral("/Desktop"));
}

// The user's own folders of a Linux home are never removed whole, under the
// names xdg-user-dirs gave them (a desktop set up in Chinese) or their usual
// English ones, Videos and Templates among them.
TEST(HostPlaces, TheUsersFoldersAreProtectedUnderTheirNames)
{
    TempHome home{TempHome::LinuxLayout{}};
    QDir().mkpath(home.filePath(".config"));
    QFile file(home.filePath(".config/user-dirs.dirs"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("XDG_DESKTOP_DIR=\"$HOME/桌面\"\nXDG_DOWNLOAD_DIR=\"$HOME/下载\"\nXDG_MUSIC_DIR=\"$HOME\"\n");
    file.close();
    // Taken before the loop below makes the folders, so the list has to come from the names and
    // not from what it finds on disk.
    const QStringList folders = HostPlaces::forHome(home.path()).userFolders();
    // The first two names come from the file above; the rest are the usual English ones for keys
    // the file leaves out, and for music, whose value is the home itself.
    for (const char *name : {"桌面", "下载", "Documents", "Music", "Pictures", "Public", "Templates", "Videos"}) {
        const QString folder = home.path() + QLatin1Char('/') + QString::fromUtf8(name);
        QDir().mkpath(folder);
        EXPECT_TRUE(folders.contains(folder)) << name;
        EXPECT_TRUE(DeletionEngine::isProtected(folder, {})) << name;
    }
    // The protection covers the folder as a whole; a file inside it can still be deleted.
    const QString inside = home.makeFile(QStringLiteral("下载/setup.bin"), 10);
    EXPECT_FALSE(DeletionEngine::isProtected(inside, {}));

    // Each role's folder, as the searches of the user's folders start there.
    using platform::UserFolder;
    const HostPlaces linux = HostPlaces::forHome(home.path());
    // The same home read as Mac-style: the user-dirs.dirs written above must have no effect, and
    // videos are looked for in Movies.
    const HostPlaces mac(home.path(), HomeLayout::macLibrary);
    const struct
    {
        UserFolder role;
        const char *onLinux;
        const char *onMac;
    } roles[] = {
        {UserFolder::downloads, "下载", "Downloads"},
        {UserFolder::desktop, "桌面", "Desktop"},
        {UserFolder::music, "Music", "Music"}, // "$HOME" alone names none
        {UserFolder::videos, "Videos", "Movies"},
    };
    for (const auto &role : roles) {
        EXPECT_EQ(linux.userFolder(role.role), home.path() + '/' + QString::fromUtf8(role.onLinux));
        EXPECT_EQ(mac.userFolder(role.role), home.path() + '/' + QString::fromUtf8(role.onMac));
    }
    // Single roles still resolve on a Mac layout, as the loop has shown; the list as a whole is
    // empty there.
    EXPECT_TRUE(mac.userFolders().isEmpty());
}

// The program's own files follow the home's layout: a Linux home gets them
// under its XDG data folder and never a new ~/Library, which would make it
// read as Mac-laid-out on the next start.
TEST(OwnPlacesTest, OwnFilesFollowTheHomesLayout)
{
    {
        // The inner block ends this home before the Linux one is made, because OwnPlaces is given
        // no home and answers for the current one.
        TempHome mac;
        EXPECT_EQ(OwnPlaces::dataFolder(), mac.filePath("Library/Application Support/Vesk"));
        EXPECT_EQ(OwnPlaces::logFolder(QStringLiteral("Dravelin")), mac.filePath("Library/Logs/Dravelin"));
    }
    TempHome linuxHome{TempHome::LinuxLayout{}};
    EXPECT_EQ(OwnPlaces::dataFolder(), linuxHome.filePath(".local/share/Vesk"));
    EXPECT_EQ(OwnPlaces::logFolder(QStringLiteral("Dravelin")), linuxHome.filePath(".local/share/Vesk/Logs/Dravelin"));
    // Checked after both folders were asked for, so a Library made by either call would be caught.
    EXPECT_FALSE(QFileInfo::exists(linuxHome.filePath("Library")));
    EXPECT_EQ(HostPlaces::forHome(linuxHome.path()).layout(), HomeLayout::xdg);
}
