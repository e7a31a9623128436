/*
 * Turns desktop entries into application records and answers what the uninstaller needs to know
 * about them: who removes an application, which files are its own, how large it is and where data
 * is kept. Entries are read from the real location of their folder but carry a logical path, and
 * the tests for home, Flatpak and system compare that path. Each record is built first without
 * asking the package records; one later pass looks up the system entries together, as the lookup
 * reads many file lists. Whether a record is marked as system managed then decides the own files,
 * the measured files and the note. Nothing is cached between calls.
 */
#include "apps/DesktopApps.h"

#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/apps/DesktopEntries.h"
#include "platform/apps/PackageDatabase.h"
#include "platform/files/SpotlightMetadata.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace DesktopApps {

namespace {

const QString kSystemFlatpakRoot = QStringLiteral("/var/lib/flatpak");

// Programs that start something else (Flatpak, shells, interpreters): their
// names say nothing about the application and must never match its files.
bool isLauncher(const QString &programName)
{
    // The match is exact and on a bare file name, so callers cut off the folder first.
    static const QSet<QString> launchers{
        QStringLiteral("flatpak"),  QStringLiteral("env"),  QStringLiteral("sh"),     QStringLiteral("bash"),
        QStringLiteral("dash"),     QStringLiteral("zsh"),  QStringLiteral("python"), QStringLiteral("python3"),
        QStringLiteral("perl"),     QStringLiteral("java"), QStringLiteral("snap"),   QStringLiteral("gjs"),
        QStringLiteral("electron"), QStringLiteral("wine"), QStringLiteral("mono"),   QStringLiteral("xdg-open"),
    };
    return launchers.contains(programName);
}

// Compares text only and resolves no links. The slash keeps "/home/ab/x" out of "/home/a", and a
// folder doesn't count as inside itself.
bool isInside(const QString &path, const QString &folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

// The application folders in the desktop's order of lookup: the user's own
// entries first, then Flatpak's for the user, then the system's.
QStringList lookupOrder(const platform::HostPlaces &places)
{
    QStringList folders = places.applicationFolders();
    // Only the split between home and elsewhere is ordered. The stable sort keeps the given order
    // within each group, so the user's own folder still comes before Flatpak's if it was listed
    // so.
    std::stable_sort(folders.begin(), folders.end(), [&](const QString &a, const QString &b) {
        return isInside(a, places.home()) && !isInside(b, places.home());
    });
    return folders;
}

// The application of one listed entry (`url` its logical path); which
// package placed a system entry is left to the caller, which looks all of
// them up at once.
AppInfo appOf(const platform::DesktopEntry &entry, const QString &url, const platform::HostPlaces &places)
{
    AppInfo app;
    app.url = url;
    app.name = entry.name;
    app.bundleID = entry.flatpakId.isEmpty() ? entry.id : entry.flatpakId;
    const QString programName = entry.program.section(QLatin1Char('/'), -1);
    // For a launcher the name stays empty: an entry that runs "python3 tool.py" must not claim
    // files named after python3.
    if (!programName.isEmpty() && !isLauncher(programName))
        app.executableName = programName;
    // Only an absolute path names a file whose last use can be read; a bare command name would
    // first have to be searched for.
    if (entry.program.startsWith(QLatin1Char('/')) && !isLauncher(programName))
        app.lastUsed = platform::programLastUsedDate(entry.program);
    // Flatpak is tested first because its exported entries lie outside the user's own applications
    // folder and would otherwise fall into the system case. Setting the command here also keeps
    // them out of the package lookup later.
    if (!entry.flatpakId.isEmpty()) {
        app.systemManaged = true;
        app.removalCommand = (isInside(url, places.home()) ? QStringLiteral("flatpak uninstall --user ")
                                                           : QStringLiteral("flatpak uninstall "))
                             + entry.flatpakId;
    } else if (!isInside(url, places.dataHome() + QStringLiteral("/applications"))) {
        // No command yet: a managed record with an empty command is what addRemovalCommands looks
        // for.
        app.systemManaged = true;
    }
    return app;
}

bool isListed(const platform::DesktopEntry &entry)
{
    // NoDisplay keeps an entry out of the list only; read() still accepts such an entry when it is
    // asked for by path.
    return entry.type == QLatin1String("Application") && !entry.hidden && !entry.noDisplay;
}

// The package manager's line for each system entry among `apps`, every list read once.
void addRemovalCommands(QList<AppInfo> &apps, const platform::HostPlaces &places)
{
    QSet<QString> systemEntries;
    for (const AppInfo &app : std::as_const(apps)) {
        if (app.systemManaged && app.removalCommand.isEmpty())
            systemEntries.insert(app.url);
    }
    // Without system entries the package records are not read at all.
    if (systemEntries.isEmpty())
        return;
    const QHash<QString, QString> packages = platform::packagesOwning(places.installerRecordsFolder(), systemEntries);
    for (AppInfo &app : apps) {
        const auto package = packages.constFind(app.url);
        // The owner may carry an architecture after a colon, which is cut: "vim:amd64" becomes
        // "vim". An entry no package owns keeps its empty command, and managedNote then words its
        // text without one.
        if (package != packages.constEnd())
            app.removalCommand = QStringLiteral("sudo apt remove ") + package->section(QLatin1Char(':'), 0, 0);
    }
}

} // namespace

bool applies()
{
    return platform::HostPlaces::forHome(FS::home()).isXdg();
}

namespace {

// Builds the list for both public variants. The flag decides only whether the costly package
// lookup runs; the order and all other fields are the same.
QList<AppInfo> listed(bool removalCommands)
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    const platform::DesktopEntries entries(lookupOrder(places));

    QList<AppInfo> apps;
    for (const platform::DesktopEntry &entry : entries.entries()) {
        if (!isListed(entry))
            continue;
        // The entry as the rest of the product names it: the logical path for
        // the system's folders, the real one in the home.
        QString url = entry.file;
        // Swaps the real folder for the logical one: if "/usr/share/applications" is really at
        // "/host/usr/share/applications", then "/host/usr/share/applications/vim.desktop" becomes
        // "/usr/share/applications/vim.desktop". Without this the home tests and the package
        // lookup would compare the wrong paths. A file under none of the folders keeps its path.
        for (const QString &folder : places.applicationFolders()) {
            const QString real = platform::systemLocation(folder) + QLatin1Char('/');
            if (entry.file.startsWith(real))
                url = folder + QLatin1Char('/') + entry.file.mid(real.size());
        }
        apps.append(appOf(entry, url, places));
    }
    if (removalCommands)
        addRemovalCommands(apps, places);

    // The C locale has no language to sort by, so US English stands in for it.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                          : QLocale());
    // Numbers inside names compare by value, so "Tool 2" comes before "Tool 10". Names that
    // compare equal stay in the order the entries came.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(),
                     [&](const AppInfo &a, const AppInfo &b) { return collator.compare(a.name, b.name) < 0; });
    return apps;
}

} // namespace

QList<AppInfo> installedApps()
{
    return listed(true);
}

QList<AppInfo> listedApps()
{
    return listed(false);
}

std::optional<AppInfo> read(const QString &url)
{
    if (!url.endsWith(QLatin1String(".desktop")))
        return std::nullopt;
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    std::optional<platform::DesktopEntry> entry = platform::DesktopEntries::read(platform::systemLocation(url));
    if (!entry || entry->type != QLatin1String("Application") || entry->hidden)
        return std::nullopt;
    // An entry of an application folder's subfolder is named by its path
    // there, as the list names it.
    for (const QString &folder : places.applicationFolders()) {
        // Skips the folder and its slash, drops the 8 characters of ".desktop" and joins the rest
        // with dashes: "kde/foo.desktop" gives "kde-foo". An entry outside all application folders
        // keeps the id it was read with.
        if (isInside(url, folder))
            entry->id = url.mid(folder.size() + 1).chopped(8).replace(QLatin1Char('/'), QLatin1Char('-'));
    }
    // A list of one, so that the lookup for the whole list serves here too; it adds and removes
    // nothing, so first() is always there.
    QList<AppInfo> apps{appOf(*entry, url, places)};
    addRemovalCommands(apps, places);
    return apps.first();
}

QHash<QString, qint64> packageSizes(const QStringList &urls)
{
    QHash<QString, qint64> sizes;
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    // Each system entry with the program it starts: the two may come with
    // different packages (Vim's entry with vim-common, its program with vim).
    QHash<QString, QString> programs;
    QSet<QString> paths;
    for (const QString &url : urls) {
        if (!url.endsWith(QLatin1String(".desktop")) || isInside(url, places.home()))
            continue;
        // The entry's path is looked up even when the entry itself can't be read; only its program
        // is then left out.
        paths.insert(url);
        const std::optional<platform::DesktopEntry> entry =
            platform::DesktopEntries::read(platform::systemLocation(url));
        if (!entry)
            continue;
        const QString &program = entry->program;
        // A launcher is left out because its package, an interpreter for example, would add its
        // size to each application it starts.
        if (program.startsWith(QLatin1Char('/')) && !isInside(program, places.home())
            && !isLauncher(program.section(QLatin1Char('/'), -1))) {
            programs.insert(url, program);
            paths.insert(program);
        }
    }
    if (paths.isEmpty())
        return sizes;
    const QString records = places.installerRecordsFolder();
    const QHash<QString, QString> owners = platform::packagesOwning(records, paths);
    if (owners.isEmpty())
        return sizes;
    const QHash<QString, qint64> installed = platform::installedSizes(records);
    for (const QString &url : urls) {
        // A set, so that a package owning both entry and program counts once. With sizes of 1500
        // for vim-common and 4000 for vim, an entry from the first and a program from the second
        // give 5500; if vim owns both, the total is 4000.
        QSet<QString> packages;
        for (const QString &path : {url, programs.value(url)}) {
            const auto owner = owners.constFind(path);
            // programs.value() gives an empty path when no program was recorded, and that must not
            // count as a file.
            if (!path.isEmpty() && owner != owners.constEnd())
                packages.insert(*owner);
        }
        qint64 total = 0;
        bool known = false;
        for (const QString &package : std::as_const(packages)) {
            const auto size = installed.constFind(package);
            if (size != installed.constEnd()) {
                total += *size;
                known = true;
            }
        }
        // Tells a recorded size of 0 from no record at all: the first is reported, the second
        // leaves the application out.
        if (known)
            sizes.insert(url, total);
    }
    return sizes;
}

QSet<QString> installedIDs()
{
    // Ids are lowered here, so a caller has to lower its own before looking one up.
    QSet<QString> ids;
    for (const AppInfo &app : installedApps())
        ids.insert(app.bundleID.toLower());
    return ids;
}

QStringList ownFiles(const AppInfo &app)
{
    // The package manager owns these files, so none may be offered for removal; measuredFiles also
    // reads the empty list as "managed".
    if (app.systemManaged)
        return {};
    const QString home = FS::home();
    QStringList files{app.url};
    // The path is read as it stands, since appOf leaves only entries in the home unmarked. If the
    // entry can't be read, the entry file alone is returned.
    if (const std::optional<platform::DesktopEntry> entry = platform::DesktopEntries::read(app.url)) {
        // A program of its own in the home (an AppImage, a program in
        // ~/.local/bin); a shared program folder's or the system's never.
        const QString program = entry->program;
        if (isInside(program, home) && !isLauncher(program.section(QLatin1Char('/'), -1)))
            files.append(program);
    }
    return files;
}

QStringList measuredFiles(const AppInfo &app)
{
    const QStringList own = ownFiles(app);
    if (!own.isEmpty())
        return own;
    // An entry Flatpak exported, "<root>/exports/share/applications/<id>.desktop":
    // the application itself is in "<root>/app/<id>".
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    const QString exported = QStringLiteral("/exports/share/applications");
    // The user's installation is tried before the system's; the root that holds the exported entry
    // also holds the application.
    for (const QString &root : {places.dataHome() + QStringLiteral("/flatpak"), kSystemFlatpakRoot}) {
        // The id becomes part of a path, so one with a slash or a leading dot is refused, as it
        // could lead out of the "app" folder.
        // "/var/lib/flatpak/exports/share/applications/org.gimp.GIMP.desktop" gives
        // "/var/lib/flatpak/app/org.gimp.GIMP".
        if (isInside(app.url, root + exported) && !app.bundleID.isEmpty() && !app.bundleID.contains(QLatin1Char('/'))
            && !app.bundleID.startsWith(QLatin1Char('.')))
            return {root + QStringLiteral("/app/") + app.bundleID};
    }
    return {app.url};
}

QList<Place> dataPlaces()
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    // The folders are named without checking that they exist, so a caller has to allow for missing
    // ones.
    return {
        {places.configHome(), ItemKind::appSupport},
        {places.dataHome(), ItemKind::appSupport},
        {places.cacheHome(), ItemKind::cache},
        {places.stateHome(), ItemKind::logs},
        {places.containersRoot(), ItemKind::container},
        {places.userStartupFolder(), ItemKind::launchItem},
        {places.userServiceFolder(), ItemKind::launchItem},
    };
}

QString managedNote(const AppInfo &app)
{
    if (!app.systemManaged)
        return QString();
    // Both wordings say that the package manager removes the application; only the second can name
    // the command.
    if (app.removalCommand.isEmpty())
        return Lang::pick(
                   QStringLiteral(
                       "「%1」是给整个系统装的，要用系统的软件包管理器卸载。这里可以清掉它在你的主目录里留下的文件。"),
                   QStringLiteral("“%1” is installed for the whole system and is removed with the system's "
                                  "package manager. Here you can clear what it keeps in your home folder."))
            .arg(app.name);
    // Both values go into one arg() call, which fills the places in a single pass: a "%2" within
    // the application's name stays text and isn't replaced by the command.
    return Lang::pick(
               QStringLiteral("「%1」由软件包管理器安装，也要用它卸载：%2。这里可以清掉它在你的主目录里留下的文件。"),
               QStringLiteral("“%1” was installed by the package manager, which removes it: %2. Here you can "
                              "clear what it keeps in your home folder."))
        .arg(app.name, app.removalCommand);
}

} // namespace DesktopApps
