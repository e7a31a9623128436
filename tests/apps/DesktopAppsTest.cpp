// The uninstaller's applications on a Linux home: desktop entries of the
// user's, Flatpak's and the system's folders, which of them the package
// manager installed, and what each one keeps in the home.
#include "apps/DesktopApps.h"
#include "apps/InstalledApps.h"
#include "apps/LeftoverFinder.h"
#include "apps/UninstallerModel.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "platform/apps/DesktopEntries.h"
#include "platform/files/FileIcons.h"
#include "support/Await.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace {

// The temporary folder of the test's own, for the life of the fixture: the
// machine's shared one may hold anything another program left there.
class OwnTemporaryFolder
{
public:
    explicit OwnTemporaryFolder(const QString &folder)
        : m_had(qEnvironmentVariableIsSet("TMPDIR"))
        , m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~OwnTemporaryFolder() { m_had ? qputenv("TMPDIR", m_previous) : qunsetenv("TMPDIR"); }

private:
    bool m_had;
    QByteArray m_previous;
};

class DesktopAppsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // The system's entries, one of them placed by a dpkg package.
        system("/usr/share/applications/gedit.desktop",
               "[Desktop Entry]\nType=Application\nName=Gedit\nExec=gedit %U\n");
        system("/usr/share/applications/unlisted.desktop",
               "[Desktop Entry]\nType=Application\nName=Unlisted\nExec=unlisted\n");
        system("/usr/share/applications/helper.desktop",
               "[Desktop Entry]\nType=Application\nName=Helper\nExec=helper\nNoDisplay=true\n");
        system("/usr/share/applications/hidden.desktop", "[Desktop Entry]\nType=Application\nName=Hidden\nExec=h\n");
        system("/var/lib/dpkg/status",
               "Package: gedit\nStatus: install ok installed\nVersion: 43\nInstalled-Size: 3500\n\n"
               "Package: unlisted\nStatus: install ok installed\nVersion: 1\n");
        system("/var/lib/dpkg/info/gedit.list", "/.\n/usr/bin/gedit\n/usr/share/applications/gedit.desktop\n");
        system("/var/lib/dpkg/info/unlisted.list", "/.\n/usr/bin/unlisted\n");
        // The user's own application with its program in the home, a user
        // entry that hides a system one, and a Flatpak for the user.
        home.makeFile(".local/bin/tool", 5000);
        user(".local/share/applications/tool.desktop",
             "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + home.filePath(".local/bin/tool").toUtf8() + "\n");
        user(".local/share/applications/hidden.desktop", "[Desktop Entry]\nName=Hidden\nHidden=true\n");
        user(".local/share/flatpak/exports/share/applications/com.example.Chat.desktop",
             "[Desktop Entry]\nType=Application\nName=Chat\nExec=/usr/bin/flatpak run com.example.Chat\n"
             "X-Flatpak=com.example.Chat\n");
        // What they keep in the home.
        home.makeFile(".config/gedit/accels", 100);
        home.makeFile(".cache/gedit/state", 100);
        home.makeFile(".config/tool/settings", 100);
        home.makeFile(".local/state/tool/log", 100);
        home.makeFile(".var/app/com.example.Chat/data/db", 100);
        home.makeFile(".local/share/flatpak/repo/config", 100);
        home.makeFile(".config/autostart/tool.desktop", 10);
    }
    void system(const QString &logical, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(home.systemPath(logical)).path());
        QFile f(home.systemPath(logical));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void user(const QString &relative, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(home.filePath(relative)).path());
        QFile f(home.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    AppInfo app(const QString &name) const
    {
        for (const AppInfo &a : InstalledApps::installedApps(false))
            if (a.name == name)
                return a;
        ADD_FAILURE() << "no application " << name.toStdString();
        return {};
    }
    // The found items as paths below the home ("~/…") with their kinds.
    QList<std::pair<QString, ItemKind>> found(const AppInfo &a) const
    {
        QList<std::pair<QString, ItemKind>> out;
        for (const FileItem &item : LeftoverFinder::find(a, InstalledApps::installedBundleIDs()).result()) {
            QString path = item.url;
            if (path.startsWith(home.path() + '/'))
                path = "~" + path.mid(home.path().size());
            out.append({path, item.kind});
        }
        return out;
    }

    TempHome home{TempHome::LinuxLayout{}};
    OwnTemporaryFolder temporary{home.makeDir(QStringLiteral("tmp"))};
};

} // namespace

TEST_F(DesktopAppsTest, ApplicationsComeFromTheDesktopEntries)
{
    struct Case
    {
        const char *name;
        const char *bundleID;
        bool systemManaged;
        const char *removalCommand;
    } cases[] = {
        {"Chat", "com.example.Chat", true, "flatpak uninstall --user com.example.Chat"},
        {"Gedit", "gedit", true, "sudo apt remove gedit"},
        {"Tool", "tool", false, ""},
        {"Unlisted", "unlisted", true, ""},
    };
    const QList<AppInfo> apps = InstalledApps::installedApps(false);
    ASSERT_EQ(apps.size(), std::size(cases)); // hidden, NoDisplay and overridden entries left out
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(apps[i].name, QString::fromLatin1(c.name));
        EXPECT_EQ(apps[i].bundleID, QString::fromLatin1(c.bundleID)) << c.name;
        EXPECT_EQ(apps[i].systemManaged, c.systemManaged) << c.name;
        EXPECT_EQ(apps[i].removalCommand, QString::fromLatin1(c.removalCommand)) << c.name;
    }
    EXPECT_EQ(app("Gedit").url, "/usr/share/applications/gedit.desktop");
    EXPECT_FALSE(app("Chat").executableName.has_value()); // flatpak starts it: never a name to match
    EXPECT_EQ(app("Tool").executableName, "tool");
    EXPECT_TRUE(InstalledApps::installedBundleIDs().contains("com.example.chat"));

    // What the application watcher knows: the same applications under the
    // same paths, without the package manager's line (every package's file
    // list read for it).
    const QList<AppInfo> watched = InstalledApps::listedDesktopApps();
    ASSERT_EQ(watched.size(), apps.size());
    for (qsizetype i = 0; i < apps.size(); ++i) {
        EXPECT_EQ(watched[i].url, apps[i].url);
        EXPECT_EQ(watched[i].bundleID, apps[i].bundleID);
        EXPECT_EQ(watched[i].name, apps[i].name);
        EXPECT_EQ(watched[i].executableName, apps[i].executableName);
    }
    EXPECT_TRUE(watched[1].removalCommand.isEmpty()); // Gedit
}

// An application the package manager placed is as large as its package;
// the user's own entry and an entry no package lists are measured as files.
TEST_F(DesktopAppsTest, ThePackageManagersApplicationsAreAsLargeAsTheirPackages)
{
    const AppInfo gedit = app("Gedit");
    const AppInfo tool = app("Tool");
    const AppInfo unlisted = app("Unlisted");
    const QHash<QString, qint64> sizes = InstalledApps::measureSizes({gedit.url, tool.url, unlisted.url}, 6).result();
    EXPECT_EQ(sizes.value(gedit.url), 3500 * 1024);
    EXPECT_GT(sizes.value(tool.url), 0);
    EXPECT_LT(sizes.value(tool.url), 64 * 1024);
    EXPECT_GT(sizes.value(unlisted.url), 0);
    EXPECT_LT(sizes.value(unlisted.url), 64 * 1024);
}

// An entry and the program it starts may come with two packages (an editor's
// entry with its "-common" package, its program with the editor's own): the
// application is as large as both.
TEST_F(DesktopAppsTest, AnApplicationIsAsLargeAsThePackagesOfItsEntryAndItsProgram)
{
    system("/usr/share/applications/editorx.desktop",
           "[Desktop Entry]\nType=Application\nName=EditorX\nExec=/usr/bin/editorx-not-here %F\n");
    system("/var/lib/dpkg/status",
           "Package: gedit\nStatus: install ok installed\nVersion: 43\nInstalled-Size: 3500\n\n"
           "Package: editorx\nStatus: install ok installed\nVersion: 9\nInstalled-Size: 3650\n\n"
           "Package: editorx-common\nStatus: install ok installed\nVersion: 9\nInstalled-Size: 245\n");
    system("/var/lib/dpkg/info/editorx-common.list", "/.\n/usr/share/applications/editorx.desktop\n");
    system("/var/lib/dpkg/info/editorx.list", "/.\n/usr/bin/editorx-not-here\n");
    const AppInfo editor = app("EditorX");
    const AppInfo gedit = app("Gedit");
    const QHash<QString, qint64> sizes = InstalledApps::measureSizes({editor.url, gedit.url}, 6).result();
    EXPECT_EQ(sizes.value(editor.url), (3650 + 245) * 1024);
    EXPECT_EQ(sizes.value(gedit.url), 3500 * 1024); // its program comes with no other package
}

// The list shows an application of the user's own as large as its entry and
// its program together: the program is most of it. A Flatpak is as large as
// its installed folder, which its exported entry only links into.
TEST_F(DesktopAppsTest, TheListMeasuresTheUsersApplicationWithItsProgram)
{
    const QString flatpak = home.filePath(".local/share/flatpak/app/com.example.Chat");
    home.makeFile(".local/share/flatpak/app/com.example.Chat/x86_64/stable/abc/files/bin/chat", 90000);
    QFile::link("abc", flatpak + "/x86_64/stable/active");
    UninstallAppControl control;
    control.isRunning = [](const QString &) { return false; };
    control.quit = [](const QString &) { return QtFuture::makeReadyFuture(true); };
    UninstallerModel model(control);
    model.loadApps(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sizesMeasured(); }, 10000));
    const QString program = home.filePath(".local/bin/tool");
    const AppInfo tool = app("Tool");
    const QHash<QString, qint64> parts = InstalledApps::measureSizes({tool.url, program}, 6).result();
    ASSERT_GT(parts.value(program), 0);
    QHash<QString, qint64> listed;
    for (const AppInfo &a : model.apps())
        listed.insert(a.name, a.size);
    EXPECT_EQ(listed.value("Tool"), parts.value(tool.url) + parts.value(program));
    EXPECT_EQ(listed.value("Gedit"), 3500 * 1024); // the package, as before
    const qint64 installed = InstalledApps::measureSizes({flatpak}, 6).result().value(flatpak);
    EXPECT_GE(installed, 90000);
    EXPECT_EQ(listed.value("Chat"), installed);
}

TEST_F(DesktopAppsTest, ThePackageManagersApplicationsOfferOnlyTheirFilesInTheHome)
{
    home.makeFile(".config/systemd/user/tool.service", 10); // its service, started at login
    using Found = QList<std::pair<QString, ItemKind>>;
    EXPECT_EQ(found(app("Gedit")),
              (Found{{"~/.config/gedit", ItemKind::appSupport}, {"~/.cache/gedit", ItemKind::cache}}));
    EXPECT_EQ(found(app("Chat")), (Found{{"~/.var/app/com.example.Chat", ItemKind::container}}));
    EXPECT_EQ(found(app("Tool")), (Found{{"~/.local/share/applications/tool.desktop", ItemKind::app},
                                         {"~/.local/bin/tool", ItemKind::app},
                                         {"~/.config/tool", ItemKind::appSupport},
                                         {"~/.local/state/tool", ItemKind::logs},
                                         {"~/.config/autostart/tool.desktop", ItemKind::launchItem},
                                         {"~/.config/systemd/user/tool.service", ItemKind::launchItem}}));

    const QString note = DesktopApps::managedNote(app("Gedit"));
    EXPECT_TRUE(note.contains("package manager")) << note.toStdString();
    EXPECT_TRUE(note.contains("sudo apt remove gedit")) << note.toStdString();
    EXPECT_TRUE(DesktopApps::managedNote(app("Unlisted")).contains("whole system"));
    EXPECT_EQ(DesktopApps::managedNote(app("Tool")), QString());
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_TRUE(DesktopApps::managedNote(app("Gedit")).contains("软件包管理器"));
}

// Another listed application's folders are never offered with this one's,
// however much its name resembles: a suite's edition ("sketch-pro" beside
// "sketch"), a Flatpak whose id extends this one's, a native build of a
// Flatpak's program. A folder no listed application is named by is still
// offered when it resembles, for the user to check.
TEST_F(DesktopAppsTest, AnotherListedApplicationsFoldersAreNeverOffered)
{
    for (const char *id : {"sketch", "sketch-pro", "chathelper"})
        home.makeFile(QStringLiteral(".local/bin/%1").arg(QLatin1String(id)), 10);
    const auto entry = [&](const QString &id, const QString &name) {
        user(".local/share/applications/" + id + ".desktop",
             "[Desktop Entry]\nType=Application\nName=" + name.toUtf8()
                 + "\nExec=" + home.filePath(".local/bin/" + id).toUtf8() + "\n");
    };
    entry("sketch", "Sketch");
    entry("sketch-pro", "Sketch Pro");
    user(".local/share/flatpak/exports/share/applications/com.example.ChatHelper.desktop",
         "[Desktop Entry]\nType=Application\nName=Chat Helper\nExec=/usr/bin/flatpak run com.example.ChatHelper\n"
         "X-Flatpak=com.example.ChatHelper\n");
    entry("chathelper", "Chat Helper Native");
    home.makeFile(".config/sketch/prefs", 10);
    home.makeFile(".config/sketch-pro/prefs", 10);
    home.makeFile(".cache/sketch-pro.db", 10);
    home.makeFile(".config/sketch-old/prefs", 10); // no application's: resembles, offered to check
    home.makeFile(".var/app/com.example.ChatHelper/data", 10);
    home.makeFile(".cache/chathelper/x", 10);

    struct Case
    {
        const char *app;
        std::vector<const char *> offered; // below the home, after the application's own files
        std::vector<const char *> never;
    } cases[] = {
        {"Sketch", {"~/.config/sketch", "~/.config/sketch-old"}, {"~/.config/sketch-pro", "~/.cache/sketch-pro.db"}},
        {"Sketch Pro", {"~/.config/sketch-pro", "~/.cache/sketch-pro.db"}, {"~/.config/sketch"}},
        {"Chat", {"~/.var/app/com.example.Chat"}, {"~/.var/app/com.example.ChatHelper"}},
        {"Chat Helper", {"~/.var/app/com.example.ChatHelper"}, {"~/.cache/chathelper"}},
    };
    for (const Case &c : cases) {
        QStringList paths;
        for (const auto &[path, kind] : found(app(QString::fromLatin1(c.app))))
            if (kind != ItemKind::app)
                paths << path;
        for (const char *path : c.offered)
            EXPECT_TRUE(paths.contains(QLatin1String(path))) << c.app << ": " << path << " missing";
        for (const char *path : c.never)
            EXPECT_FALSE(paths.contains(QLatin1String(path))) << c.app << " offers " << path;
    }
}

// Uninstalling an application whose user unit was enabled takes the unit's
// links in its targets' folders to the Trash with the unit, and the undo
// puts them back as the same links. A link to another unit, a same-named
// link to another file and the system's link of that name stay.
TEST_F(DesktopAppsTest, AnEnabledUnitsLinksGoWithItsUninstallAndComeBackByItsUndo)
{
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
    CleanHistory::attachTo(CleanRecords::shared());
    const QString units = home.filePath(".config/systemd/user");
    home.makeFile(".config/systemd/user/tool.service", 10);
    home.makeFile(".config/systemd/user/other.service", 10);
    const QString packaged = home.systemPath("/usr/lib/systemd/user/tool.service");
    const QString elsewhere = home.makeFile("opt/tool/tool.service", 10); // another file of the unit's name
    QDir().mkpath(QFileInfo(packaged).path());
    QFile(packaged).open(QIODevice::WriteOnly);
    using Links = std::vector<std::pair<QString, QString>>; // (path, what it reads)
    const auto makeLinks = [](const Links &links) {
        for (const auto &[path, target] : links) {
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
        }
    };
    const auto reads = [](const QString &path) {
        std::error_code error;
        return QString::fromStdString(std::filesystem::read_symlink(path.toStdString(), error).string());
    };
    const QString system = home.systemPath("/etc/systemd/user/default.target.wants/tool.service");
    struct Case
    {
        const char *name;
        Links own;  // made by enabling tool.service: offered and trashed
        Links kept; // beside them, never offered
    } cases[] = {
        {"enabled at log-in", {{units + "/default.target.wants/tool.service", "../tool.service"}}, {}},
        {"wanted and required by two targets",
         {{units + "/default.target.wants/tool.service", "../tool.service"},
          {units + "/graphical-session.target.requires/tool.service", units + "/tool.service"}},
         {}},
        {"a same-named link to another file",
         {{units + "/default.target.wants/tool.service", "../tool.service"}},
         {{units + "/timers.target.wants/tool.service", packaged},
          {units + "/sockets.target.wants/tool.service", elsewhere}}},
    };
    UninstallAppControl control;
    control.isRunning = [](const QString &) { return false; };
    control.quit = [](const QString &) { return QtFuture::makeReadyFuture(true); };
    UninstallerModel model(control);
    for (const Case &c : cases) {
        Links kept = c.kept;
        kept.push_back({units + "/default.target.wants/other.service", "../other.service"});
        kept.push_back({system, "../tool.service"});
        makeLinks(c.own);
        makeLinks(kept);
        model.backToList(false);
        model.open(app("Tool").url, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == UninstallerModel::Phase::review; }, 10000)) << c.name;
        QStringList offered;
        for (const FileItem &item : model.items())
            if (item.url.startsWith(units + '/'))
                offered << item.url;
        QStringList expected{units + "/tool.service"};
        for (const auto &[path, target] : c.own)
            expected << path;
        EXPECT_EQ(offered, expected) << c.name;
        const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
        ASSERT_TRUE(request) << c.name;
        awaitFinished(model.execute(*request, false));
        ASSERT_TRUE(model.lastResult() && model.lastResult()->recordID) << c.name;
        for (const auto &[path, reason] : model.lastResult()->failed + model.lastResult()->skipped)
            ADD_FAILURE() << c.name << ": " << path.toStdString() << ": " << reason.toStdString();
        QHash<QString, QString> trashed;
        for (const UndoPair &pair : model.lastResult()->trashed)
            trashed.insert(pair.original, pair.trashed);
        for (const auto &[path, target] : c.own) {
            EXPECT_FALSE(QFileInfo(path).isSymLink()) << c.name << ": " << path.toStdString();
            EXPECT_TRUE(trashed.contains(path)) << c.name << ": " << path.toStdString();
            EXPECT_EQ(reads(trashed.value(path)), target) << c.name << ": " << path.toStdString();
        }
        for (const auto &[path, target] : kept)
            EXPECT_EQ(reads(path), target) << c.name << ": " << path.toStdString();

        awaitFinished(CleanHistory::undoClean(*model.lastResult()->recordID));
        EXPECT_TRUE(QFileInfo::exists(units + "/tool.service")) << c.name;
        for (const auto &[path, target] : c.own) {
            EXPECT_TRUE(QFileInfo(path).isSymLink()) << c.name << ": " << path.toStdString();
            EXPECT_EQ(reads(path), target) << c.name << ": " << path.toStdString();
        }
        for (const auto &[path, target] : c.own)
            QFile::remove(path);
        for (const auto &[path, target] : kept)
            QFile::remove(path);
    }
    CleanHistory::detachFrom(CleanRecords::shared());
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
}

// Picking an application of the list opens its review: the list's entries
// are desktop entries, not bundles. A file that is no entry is refused with
// words for this home.
TEST_F(DesktopAppsTest, AListedApplicationOpensForItsReview)
{
    UninstallAppControl control;
    control.isRunning = [](const QString &) { return false; };
    control.quit = [](const QString &) { return QtFuture::makeReadyFuture(true); };
    UninstallerModel model(control);
    struct Case
    {
        const char *name;
        UninstallerModel::Mode mode;
        const char *firstItem; // below the home
        const char *removalCommand;
    } cases[] = {
        {"Tool", UninstallerModel::Mode::uninstall, "/.local/share/applications/tool.desktop", ""},
        {"Gedit", UninstallerModel::Mode::reset, "/.config/gedit", "sudo apt remove gedit"},
    };
    for (const Case &c : cases) {
        const AppInfo listed = app(QString::fromLatin1(c.name));
        model.backToList(false);
        model.open(listed.url, false);
        EXPECT_FALSE(model.error().has_value()) << c.name << ": " << model.error().value_or(QString()).toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == UninstallerModel::Phase::review; }, 10000)) << c.name;
        ASSERT_TRUE(model.target().has_value());
        EXPECT_EQ(model.target()->name, QString::fromLatin1(c.name));
        EXPECT_EQ(model.target()->bundleID, listed.bundleID);
        EXPECT_EQ(model.target()->removalCommand, QString::fromLatin1(c.removalCommand));
        EXPECT_EQ(model.mode(), c.mode) << c.name;
        ASSERT_FALSE(model.items().isEmpty()) << c.name;
        EXPECT_EQ(model.items().first().url, home.path() + QString::fromLatin1(c.firstItem)) << c.name;
    }

    model.backToList(false);
    const QString notes = home.makeFile(QStringLiteral("notes.txt"), 10);
    model.open(notes, false);
    EXPECT_EQ(model.phase(), UninstallerModel::Phase::idle);
    ASSERT_TRUE(model.error().has_value());
    EXPECT_TRUE(model.error()->contains(QStringLiteral(".desktop"))) << model.error()->toStdString();
    // An entry marked deleted is no application either.
    model.open(home.filePath(QStringLiteral(".local/share/applications/hidden.desktop")), false);
    EXPECT_EQ(model.phase(), UninstallerModel::Phase::idle);
}

// A program named in double quotes, blanks and all (an AppImage kept in a
// folder of the user's with a blank in its name), is the application's own.
TEST_F(DesktopAppsTest, AQuotedProgramWithBlanksIsTheApplicationsOwn)
{
    const QString program = home.makeFile(QStringLiteral("My Apps/Note Pad.AppImage"), 20000);
    user(".local/share/applications/notepad.desktop",
         "[Desktop Entry]\nType=Application\nName=Note Pad\nExec=\"" + program.toUtf8() + "\" --new-window %U\n");
    using Found = QList<std::pair<QString, ItemKind>>;
    EXPECT_EQ(found(app("Note Pad")), (Found{{"~/.local/share/applications/notepad.desktop", ItemKind::app},
                                             {"~/My Apps/Note Pad.AppImage", ItemKind::app}}));
    EXPECT_EQ(app("Note Pad").executableName, "Note Pad.AppImage");
}

// Entries in subfolders of the application folders are listed too, named
// by their path there ("wine/Programs/x.desktop" is "wine-Programs-x"), as
// Wine leaves them for the programs it installed; the user's entry of an id
// still hides the system's one.
TEST_F(DesktopAppsTest, EntriesInSubfoldersAreListed)
{
    user(".local/share/applications/wine/Programs/Notepad++.desktop",
         "[Desktop Entry]\nType=Application\nName=Notepad++\nExec=env WINEPREFIX=\"" + home.filePath(".wine").toUtf8()
             + "\" wine C:\\\\notepad++.lnk\n");
    system("/usr/share/applications/kde/viewer.desktop",
           "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer\n");
    system("/usr/share/applications/kde/gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nExec=gone\n");
    user(".local/share/applications/kde-gone.desktop", "[Desktop Entry]\nName=Gone\nHidden=true\n");

    const AppInfo notepad = app("Notepad++");
    EXPECT_EQ(notepad.bundleID, "wine-Programs-Notepad++");
    EXPECT_FALSE(notepad.systemManaged);
    EXPECT_FALSE(notepad.executableName.has_value());                       // wine starts it
    const std::optional<AppInfo> opened = InstalledApps::read(notepad.url); // what its review opens
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->bundleID, notepad.bundleID);
    using Found = QList<std::pair<QString, ItemKind>>;
    EXPECT_EQ(found(notepad), (Found{{"~/.local/share/applications/wine/Programs/Notepad++.desktop", ItemKind::app}}));
    EXPECT_EQ(app("Viewer").url, "/usr/share/applications/kde/viewer.desktop");
    EXPECT_EQ(app("Viewer").bundleID, "kde-viewer");
    for (const AppInfo &a : InstalledApps::installedApps(false))
        EXPECT_NE(a.name, "Gone");
}

// An application's name is the one its entry gives for the session's message
// language (as the desktop's menus show it), whatever language the product's
// own texts are in; Name= when the entry has none for that language.
TEST_F(DesktopAppsTest, AnApplicationsNameFollowsTheSessionsLanguage)
{
    static constexpr const char *variables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    // The process's own settings come back however the test ends.
    struct Saved
    {
        std::vector<std::optional<QByteArray>> values;
        Saved()
        {
            for (const char *variable : variables)
                values.push_back(qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt);
        }
        ~Saved()
        {
            for (size_t i = 0; i < std::size(variables); ++i)
                values[i] ? qputenv(variables[i], *values[i]) : qunsetenv(variables[i]);
        }
    } saved;
    user(".local/share/applications/org.gnome.seahorse.Application.desktop",
         "[Desktop Entry]\nType=Application\nName=Certificate and Key Storage\n"
         "Name[de]=Passw\xc3\xb6rter und Schl\xc3\xbcssel\nName[zh_CN]=\xe8\xaf\x81\xe4\xb9\xa6\xe5\x92\x8c\xe5\xaf\x86"
         "\xe9\x92\xa5\xe5\xad\x98\xe5\x82\xa8\nName[zh]=\xe5\xaf\x86\xe9\x92\xa5\nName[sr@latin]=Lozinke\n"
         "Name[sr]=\xd0\x9b\xd0\xbe\xd0\xb7\xd0\xb8\xd0\xbd\xd0\xba\xd0\xb5\nExec=seahorse\n");
    const QString english = QStringLiteral("Certificate and Key Storage");
    const QString chinese = QStringLiteral("证书和密钥存储");
    const struct
    {
        const char *lcAll, *lcMessages, *lang, *language;
        QString name;
    } cases[] = {
        {"", "", "C.UTF-8", "", english},
        {"", "", "zh_CN.UTF-8", "", chinese},
        {"", "zh_CN.UTF-8", "en_US.UTF-8", "", chinese}, // the message language decides
        {"de_DE.UTF-8", "zh_CN.UTF-8", "", "", QStringLiteral("Passwörter und Schlüssel")},
        {"", "", "zh_SG.UTF-8", "", QStringLiteral("密钥")}, // the language without its country
        {"", "", "sr_RS.UTF-8@latin", "", QStringLiteral("Lozinke")},
        {"", "", "sr_RS.UTF-8", "", QStringLiteral("Лозинке")},
        {"", "", "fr_FR.UTF-8", "de:zh_CN", QStringLiteral("Passwörter und Schlüssel")},
        {"", "", "C", "zh_CN", english}, // no translation in the C locale
        {"", "", "fr_FR.UTF-8", "", english},
    };
    for (const auto &c : cases) {
        const char *values[] = {c.lcAll, c.lcMessages, c.lang, c.language};
        for (size_t i = 0; i < std::size(variables); ++i)
            *values[i] ? qputenv(variables[i], values[i]) : qunsetenv(variables[i]);
        const std::optional<platform::DesktopEntry> entry = platform::DesktopEntries::read(
            home.filePath(".local/share/applications/org.gnome.seahorse.Application.desktop"));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, c.name) << c.lcAll << " " << c.lcMessages << " " << c.lang << " " << c.language;
    }
    qputenv("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(app(chinese).bundleID, QStringLiteral("org.gnome.seahorse.Application"));
}

// An application's card and review show the icon its desktop entry names
// (Icon=, here a file), as the desktop does, not the icon of a text file.
TEST_F(DesktopAppsTest, AnEntryShowsTheIconItNames)
{
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString png = home.filePath(QStringLiteral("Apps/red.png"));
    QDir().mkpath(QFileInfo(png).path());
    ASSERT_TRUE(red.save(png));
    const QString entry = home.filePath(QStringLiteral(".local/share/applications/red.desktop"));
    QDir().mkpath(QFileInfo(entry).path());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Red\nExec=red\nIcon=" + png.toUtf8() + "\n");
    file.close();

    const QImage icon = platform::fileIcon(entry, 32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixelColor(16, 16), QColor(Qt::red));
}
