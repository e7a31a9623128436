/*
 * Finds what can be cleaned and sorts it into categories. baseSpecs() describes the places; scan()
 * runs each spec on a pool thread, where enumerate() lists candidate paths and annotate() measures
 * them and decides what is preselected, while another unit looks for orphans. deepAnalysis() adds
 * further categories, and assemble() merges a list of categories so that no path is offered twice
 * and no outer folder can be cleaned over an item listed elsewhere. The units of a scan share one
 * counter for progress and one set of measurements.
 */
#include "cleaning/JunkScanner.h"

#include "cleaning/AISpace.h"
#include "cleaning/DeepScanner.h"
#include "cleaning/JunkCategoryTexts.h"
#include "cleaning/Leftovers.h"
#include "cleaning/OwnerChecks.h"
#include "cleaning/OwnerTables.h"
#include "cleaning/ScanMeasurements.h"
#include "foundation/Clock.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/ItemOwners.h"
#include "foundation/Lang.h"
#include "foundation/NamedColor.h"
#include "foundation/RunningApps.h"
#include "foundation/ScanFolder.h"
#include "foundation/Task.h"
#include "foundation/UserTrash.h"
#include "platform/files/LogFiles.h"
#include "platform/processes/ProcessInfo.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QHash>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace JunkScanner {
namespace {

QString lib(const QString &relative)
{
    return FS::userLibrary(relative);
}
QString home(const QString &relative)
{
    return FS::home() + QLatin1Char('/') + relative;
}
QString sys(const QString &relative)
{
    return platform::systemLocation(QStringLiteral("/Library/") + relative);
}
// An application's cache folder: ~/Library/Caches/<relative> on a Mac-layout
// home, in the XDG cache folder on a Linux home.
QString cache(const QString &relative)
{
    // Takes the first cache root, so the host's list must hold at least one.
    return QDir::cleanPath(platform::HostPlaces::forHome(FS::home()).userCacheRoots().constFirst() + QLatin1Char('/')
                           + relative);
}

// The byte form for the POSIX calls below; a path handed to them without this step could name
// another place than the one meant.
QByteArray native(const QString &path)
{
    return QFile::encodeName(platform::openablePath(path));
}

// A folder of its own at the path: a link to one does not count.
bool isDirectory(const QString &path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Looks at the entry itself, so a link whose target is gone still counts as existing.
bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0;
}

// Opens a folder for listing as every scan does: never through a link at its
// place (or, in the home, at any folder above it). nullptr with errno set.
DIR *openFolder(const QString &path)
{
    const int fd = FS::openScanFolder(platform::openablePath(path));
    if (fd < 0)
        return nullptr;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        // close() may overwrite errno, and callers tell a closed folder from an absent one by it.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    // From here on the stream owns the descriptor; closedir() releases both.
    return dir;
}

// True when the folder is there but closed to this program: listing it would
// need more access. A link or anything else at its place is not such a folder.
bool closedToUs(const QString &path)
{
    DIR *dir = openFolder(path);
    if (dir) {
        ::closedir(dir);
        return false;
    }
    // Relies on errno as openFolder() left it. ENOENT or ELOOP, for example, gives false: nothing
    // is there that more access would open.
    return errno == EACCES || errno == EPERM;
}

// Whether the folder open as `dirFd` holds a socket among its own entries:
// a running program (an agent, a terminal multiplexer, a sound server) is
// listening there.
bool holdsSocket(int dirFd, const char *name)
{
    // Opened relative to the listed folder and without following links, so an entry replaced by a
    // link since it was listed is not entered.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that cannot be opened counts as holding no socket.
    if (fd < 0)
        return false;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool found = false;
    while (const dirent *entry = ::readdir(dir)) {
        unsigned char type = entry->d_type;
        // Some file systems do not give the type in the listing, so the entry's own status is
        // asked for instead.
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(st.st_mode))
                type = DT_SOCK;
        }
        if (type == DT_SOCK) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Whether an entry of a temporary folder (`st` its status) stays out of the
// Temporary Files: one a running program is using (a socket or pipe, a
// folder holding a socket, a service's private folder), or, in a folder every
// account shares (sticky or writable by all, as /tmp), one this account's own
// session did not make. There only the account's own entries are its own; for
// root they cannot be told from those of the system's services, which keep
// theirs there as root too, so root is offered none.
bool passedOverInTemp(int dirFd, const char *name, const struct stat &st, bool sharedFolder)
{
    // For an account with uid 501, an entry of uid 501 in a shared folder goes on to the checks
    // below, while one of uid 0 or 502 is passed over.
    if (sharedFolder && (st.st_uid != ::geteuid() || ::geteuid() == 0))
        return true;
    // Regular files, folders and links remain; sockets, pipes and devices stay out.
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode))
        return true;
    // The length 16 covers the whole prefix with its last hyphen, so any name that starts with it
    // matches. The socket search goes one level deep.
    if (S_ISDIR(st.st_mode))
        return std::strncmp(name, "systemd-private-", 16) == 0 || holdsSocket(dirFd, name);
    return false;
}

// "/a/b" gives "/a", and "/a" gives "/". The root is its own parent, and so is the answer for a
// text without a slash, so loops that walk upwards must test for it.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Carries over the look and the two strictness flags. The items and scan results are filled in by
// annotate().
JunkCategory categoryFrom(const Spec &spec)
{
    JunkCategory c;
    c.id = spec.id;
    c.title = spec.title;
    c.subtitle = spec.subtitle;
    c.symbol = spec.symbol;
    c.color = spec.color;
    c.alwaysPermanent = spec.alwaysPermanent;
    c.review = spec.review;
    return c;
}

} // namespace

// Returns the value after counting, so the first unit to finish gets 1, and units finishing at the
// same moment on different threads get different numbers.
int Counter::next()
{
    QMutexLocker lock(&m_lock);
    return ++m_n;
}

// Compared with the names of the direct children of a cache root. A folder that another category
// takes but that is not named here is found twice and left for assemble() to merge.
const QSet<QString> &coveredCacheNames()
{
    // The browsers' caches, and those the developer and video editing
    // categories take.
    static const QSet<QString> names =
        OwnerTables::browserCacheNames()
        + QSet<QString>{QStringLiteral("Homebrew"), QStringLiteral("pip"),      QStringLiteral("CocoaPods"),
                        QStringLiteral("Yarn"),     QStringLiteral("go-build"), QStringLiteral("org.swift.swiftpm"),
                        QStringLiteral("pnpm"),     QStringLiteral("node-gyp"), QStringLiteral("com.apple.FinalCut")};
    return names;
}

// The prefixes must be lower case, since orphansCategory() compares them with a lower-cased name.
// The final dot keeps them to whole name parts: "com.openai." matches "com.openai.chat" but not
// "com.openaix".
const QStringList &aiBundlePrefixes()
{
    static const QStringList prefixes{QStringLiteral("com.openai."), QStringLiteral("com.anthropic."),
                                      QStringLiteral("com.todesktop."), QStringLiteral("com.exafunction."),
                                      QStringLiteral("com.trae.")};
    return prefixes;
}

// Collects the existing cache folders of a fixed set of applications from two tables: full paths,
// and folder names under Application Support that are combined with the shared list of cache
// folder names. A group is left out as a whole while one of its owners runs, and protected or
// user-excluded paths are dropped at the end. The answer holds for the moment of the call, as
// applications can start afterwards.
QStringList cnAppCacheFolders()
{
    struct FixedGroup
    {
        QStringList owners;
        QStringList paths;
    };
    struct SupportGroup
    {
        QStringList owners;
        QStringList folders;
    };
    // Two application folders with three subfolders each make six paths, such as
    // Movies/CapCut/User Data/Log.
    QStringList capcut;
    for (const char *app : {"JianyingPro", "CapCut"})
        for (const char *sub : {"Cache", "Log", "Crash"})
            capcut << home(QStringLiteral("Movies/%1/User Data/%2").arg(QLatin1String(app), QLatin1String(sub)));
    const QList<FixedGroup> fixed{
        {{QStringLiteral("com.lemon.lvpro")}, capcut},
        {{QStringLiteral("com.netease.163music")},
         {lib(QStringLiteral("Containers/com.netease.163music/Data/Caches/online_play_cache")),
          lib(QStringLiteral("Containers/com.netease.163music/Data/Library/Caches/online_play_cache"))}},
    };
    const QList<SupportGroup> support{
        {{QStringLiteral("com.bytedance.lark"), QStringLiteral("com.bytedance.macos.feishu"),
          QStringLiteral("com.electron.lark")},
         {QStringLiteral("LarkShell"), QStringLiteral("Feishu"), QStringLiteral("Lark")}},
        {{QStringLiteral("com.alibaba.DingTalkMac")}, {QStringLiteral("DingTalk"), QStringLiteral("DingTalkMac")}},
        {{QStringLiteral("com.baidu.BaiduNetdisk-mac")},
         {QStringLiteral("BaiduNetdisk"), QStringLiteral("baidunetdisk")}},
        {{QStringLiteral("com.quark.desktop"), QStringLiteral("com.alibaba.quark")},
         {QStringLiteral("Quark"), QStringLiteral("quark-cloud-drive")}},
        {{QStringLiteral("com.bytedance.douyin.desktop")}, {QStringLiteral("douyin"), QStringLiteral("Douyin")}},
        {{QStringLiteral("com.tencent.meeting")}, {QStringLiteral("WeMeet"), QStringLiteral("TencentMeeting")}},
    };
    // The ids in a group are alternatives for one application, so a single running one is enough.
    const auto anyRunning = [](const QStringList &owners) {
        return std::any_of(owners.begin(), owners.end(), [](const QString &id) { return RunningApps::isRunning(id); });
    };

    QStringList taken;
    for (const FixedGroup &group : fixed) {
        if (anyRunning(group.owners))
            continue;
        for (const QString &path : group.paths)
            if (exists(path))
                taken << path;
    }
    for (const SupportGroup &group : support) {
        if (anyRunning(group.owners))
            continue;
        for (const QString &folder : group.folders) {
            const QString base = lib(QStringLiteral("Application Support/") + folder);
            // A link in place of the application's folder is passed over, so its cache folders are
            // not looked up through it.
            if (!isDirectory(base))
                continue;
            for (const QString &sub : AISpace::cacheFolderNames()) {
                const QString path = base + QLatin1Char('/') + sub;
                if (exists(path))
                    taken << path;
            }
        }
    }

    // Read once and handed to the check of each path.
    const QStringList exclusions = DeletionEngine::userExclusions();
    QStringList out;
    for (const QString &path : taken)
        if (!DeletionEngine::isProtected(path, exclusions))
            out << path;
    return out;
}

namespace {

// A category with its names and look; its places and rules are set after.
Spec spec(const QString &id, const QString &symbol, const QColor &color)
{
    Spec made;
    made.id = id;
    made.title = JunkCategoryTexts::title(id);
    made.subtitle = JunkCategoryTexts::subtitle(id);
    made.symbol = symbol;
    made.color = color;
    return made;
}

} // namespace

// Describes the categories of the basic scan. This is more than a table: cnAppCacheFolders() looks
// at the disk and at running applications, so the specs should be built shortly before they are
// used. The order matters, because scan() numbers its results by position and assemble() keeps the
// first copy of a duplicate. In a spec, `roots` are folders whose children become items, while
// `singles` are items themselves.
QList<Spec> baseSpecs()
{
    QList<Spec> specs;
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());

    Spec userCache = spec(QStringLiteral("userCache"), QStringLiteral("archivebox.fill"), NamedColor::orange());
    userCache.roots = places.userCacheRoots();
    userCache.selected = true;
    userCache.exclude = coveredCacheNames();
    // The AI applications' folders stay out of the general cache, as they have the aiCache
    // category below.
    for (const QString &id : AISpace::allBundleIDs())
        userCache.exclude.insert(id);
    // Only the first folder below the cache home is excluded, because enumerate() compares the
    // names of direct children. A browser at <cacheHome>/vendor/browser excludes "vendor" as a
    // whole.
    if (places.isXdg()) {
        // Each folder of the cache folder is one application's cache; the
        // browsers' ones are their own category, downloaded models are not
        // rebuilt in a moment.
        for (const platform::BrowserPlaces &b : places.browsers())
            userCache.exclude.insert(b.cacheRoot.mid(places.cacheHome().size() + 1).section(QLatin1Char('/'), 0, 0));
        userCache.exclude.insert(QStringLiteral("huggingface"));
    }
    specs << userCache;

    Spec aiCache = spec(QStringLiteral("aiCache"), QStringLiteral("brain"), NamedColor::blue());
    aiCache.singles = AISpace::cacheFolders();
    aiCache.selected = true;
    specs << aiCache;

    Spec browser = spec(QStringLiteral("browser"), QStringLiteral("safari.fill"), NamedColor::blue());
    // These are relative to the user's library, whereas the places below come as full paths.
    for (const QString &cache : OwnerTables::browserCaches())
        browser.singles << lib(cache);
    for (const platform::BrowserPlaces &b : places.browsers())
        browser.singles << b.cacheRoot;
    browser.selected = true;
    specs << browser;

    Spec cnApps = spec(QStringLiteral("cnApps"), QStringLiteral("square.stack.3d.down.right.fill"), NamedColor::red());
    cnApps.singles = cnAppCacheFolders();
    cnApps.selected = true;
    specs << cnApps;

    Spec videoEdit = spec(QStringLiteral("videoEdit"), QStringLiteral("film.stack"), NamedColor::purple());
    videoEdit.singles = {cache(QStringLiteral("com.apple.FinalCut")), home(QStringLiteral("Movies/CacheClip")),
                         lib(QStringLiteral("Application Support/Adobe/Common/Media Cache Files")),
                         lib(QStringLiteral("Application Support/Adobe/Common/Media Cache")),
                         lib(QStringLiteral("Application Support/Adobe/Common/Peak Files"))};
    // Besides marking the category, this makes it strict in assemble(): a duplicate found here
    // takes the preselection away from the copy kept elsewhere.
    videoEdit.review = true;
    specs << videoEdit;

    Spec offlineVideo =
        spec(QStringLiteral("offlineVideo"), QStringLiteral("play.rectangle.on.rectangle"), NamedColor::pink());
    offlineVideo.roots = {home(QStringLiteral("Movies/bilibili"))};
    offlineVideo.review = true;
    specs << offlineVideo;

    Spec logs = spec(QStringLiteral("logs"), QStringLiteral("doc.text.fill"), NamedColor::brown());
    logs.roots = {lib(QStringLiteral("Logs")), sys(QStringLiteral("Logs"))};
    logs.selected = true;
    // The reports inside that folder are the items of the crash category below; without this the
    // whole folder would be offered here too.
    logs.exclude = {QStringLiteral("DiagnosticReports")};
    if (places.isXdg()) {
        // A Linux home's state folder holds state beside its logs: only the
        // log files are taken.
        logs.roots = {sys(QStringLiteral("Logs"))};
        logs.singles = platform::findLogFiles(places.logRoots());
    }
    specs << logs;

    Spec crash = spec(QStringLiteral("crash"), QStringLiteral("exclamationmark.triangle.fill"), NamedColor::red());
    // Listed as roots, so each report becomes an item of its own.
    crash.roots = {lib(QStringLiteral("Logs/DiagnosticReports")), sys(QStringLiteral("Logs/DiagnosticReports"))};
    crash.selected = true;
    specs << crash;

    Spec xcode = spec(QStringLiteral("xcode"), QStringLiteral("hammer.fill"), NamedColor::indigo());
    // Each folder inside these is offered separately, so one project's build data can go while
    // another's stays. The two singles below are offered whole.
    xcode.roots = {lib(QStringLiteral("Developer/Xcode/DerivedData")),
                   lib(QStringLiteral("Developer/Xcode/iOS DeviceSupport")),
                   lib(QStringLiteral("Developer/Xcode/watchOS DeviceSupport"))};
    xcode.singles = {lib(QStringLiteral("Developer/CoreSimulator/Caches")),
                     cache(QStringLiteral("com.apple.dt.Xcode"))};
    xcode.selected = true;
    specs << xcode;

    Spec archives = spec(QStringLiteral("xcodeArchives"), QStringLiteral("shippingbox.fill"), NamedColor::purple());
    archives.roots = {lib(QStringLiteral("Developer/Xcode/Archives"))};
    archives.review = true;
    specs << archives;

    Spec dev = spec(QStringLiteral("dev"), QStringLiteral("terminal.fill"), NamedColor::teal());
    // Offered whole or not at all. The names placed in the cache folder also appear in
    // coveredCacheNames(), and the two lists have to be changed together.
    dev.singles = {cache(QStringLiteral("Homebrew")),
                   home(QStringLiteral(".npm/_cacache")),
                   cache(QStringLiteral("pip")),
                   cache(QStringLiteral("CocoaPods")),
                   cache(QStringLiteral("Yarn")),
                   home(QStringLiteral(".gradle/caches")),
                   cache(QStringLiteral("go-build")),
                   cache(QStringLiteral("org.swift.swiftpm")),
                   cache(QStringLiteral("pnpm")),
                   cache(QStringLiteral("node-gyp")),
                   home(QStringLiteral(".cache/huggingface/xet"))};
    dev.selected = true;
    specs << dev;

    Spec temp = spec(QStringLiteral("temp"), QStringLiteral("clock.arrow.circlepath"), NamedColor::pink());
    // Without a temporary folder the category keeps no root and simply comes out empty.
    const QStringList tempRoots = FS::userTempRoots();
    if (!tempRoots.isEmpty())
        temp.roots = {tempRoots.first()};
    temp.selected = true;
    // Three days are 259,200,000 ms; enumerate() passes over whatever was modified within them.
    temp.olderThanDays = 3;
    specs << temp;

    Spec mail = spec(QStringLiteral("mail"), QStringLiteral("envelope.fill"), NamedColor::mint());
    mail.roots = {lib(QStringLiteral("Containers/com.apple.mail/Data/Library/Mail Downloads"))};
    mail.review = true;
    specs << mail;

    // enumerate() recognises "trash" and "temp" by their ids and treats them by rules of their
    // own, so these ids cannot be changed in one place alone.
    Spec trash = spec(QStringLiteral("trash"), QStringLiteral("trash.fill"), NamedColor::gray());
    trash.roots = {UserTrash::folder()};
    // What already lies in the Trash cannot be moved there, so cleaning it means deleting for
    // good.
    trash.alwaysPermanent = true;
    trash.review = true;
    specs << trash;

    return specs;
}

// Lists the candidate paths of a spec without measuring them. Roots give their children and
// singles give themselves; both then pass the same protection filter. A place that is absent is
// skipped silently, while one that exists but cannot be read is reported in `unreadable`, so that
// the page can tell an empty category from an unchecked one.
Found enumerate(const Spec &spec)
{
    Found found;
    std::optional<qint64> cutoffMs;
    // Widened before multiplying: 30 days are 2,592,000,000 ms, more than a 32-bit int holds.
    if (spec.olderThanDays)
        cutoffMs = Clock::shared().now().toMSecsSinceEpoch() - qint64(*spec.olderThanDays) * 86400 * 1000;
    const bool isTrash = spec.id == QLatin1String("trash");
    const bool isTemp = spec.id == QLatin1String("temp");

    for (const QString &root : spec.roots) {
        // Without full disk access the container is not even opened; it is reported as needing it.
        if (FS::isInContainers(root) && !FS::hasFullDiskAccess()) {
            found.unreadable << root;
            found.needsFDA = true;
            continue;
        }
        // A link at the root (or above it in the home) is never walked: the
        // entries it leads to are not this category's.
        DIR *dir = openFolder(root);
        if (!dir) {
            // Saved at once, since later calls may change errno.
            const int error = errno;
            // Nothing there, not a folder, or a link: there is nothing of this category to report.
            if (error == ENOENT || error == ENOTDIR || error == ELOOP)
                continue;
            found.unreadable << root;
            if (error == EACCES || error == EPERM)
                found.needsFDA = true;
            continue;
        }
        struct stat rootStatus;
        // Either bit is enough: mode 1777 counts as shared, 0700 does not. The status comes from
        // the open folder, so it belongs to the one being listed.
        const bool sharedFolder =
            isTemp && ::fstat(dirfd(dir), &rootStatus) == 0 && (rootStatus.st_mode & (S_ISVTX | S_IWOTH)) != 0;
        QStringList children;
        while (dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (name[0] == '.' && !isTrash)
                continue; // hidden files are left alone except in the Trash
            const QString childName = QFile::decodeName(name);
            // Compares the bare name, so an exclusion applies to direct children of the root and
            // not to anything deeper.
            if (spec.exclude.contains(childName))
                continue;
            if (childName == QLatin1String(".DS_Store") && !isTrash)
                continue;
            if (cutoffMs || isTemp) {
                struct stat st;
                // Reads the entry itself and not a link's target, so a link is judged by its own
                // age.
                if (::fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                    const qint64 modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
                    // For a folder this is its own time, which changes when entries directly
                    // inside it come or go, not when a file deeper down is written.
                    if (cutoffMs && modifiedMs > *cutoffMs)
                        continue; // changed within the window: still in use
                    if (isTemp && passedOverInTemp(dirfd(dir), name, st, sharedFolder))
                        continue;
                } else if (isTemp) {
                    continue; // gone meanwhile, or not ours to look at
                }
            }
            const QString child = root + QLatin1Char('/') + childName;
            if (!FS::nameRoundTrips(name)) {
                // The decoded path would name other bytes than the entry's:
                // listed as not checked rather than offered under it.
                found.unreadable << child;
                found.reasons.insert(child, ScanCoverage::nameNotTextReason());
                continue;
            }
            children << child;
        }
        ::closedir(dir);
        // readdir() promises no order. Sorting here also decides the order of equally large items,
        // since annotate() sorts stably.
        children.sort(); // a stable order, as the platform's listing gives
        found.paths << children;
    }

    for (const QString &single : spec.singles) {
        if (!exists(single)) {
            const QString parent = parentOf(single);
            // A closed parent folder can make an existing item look absent. The item is then
            // reported as unchecked instead of being taken for missing.
            if (exists(parent) && closedToUs(parent)) {
                found.unreadable << single;
                found.needsFDA = true;
            }
            continue;
        }
        // Tried by really opening the folder, as permission bits alone do not show that the system
        // refuses access.
        if (isDirectory(single) && closedToUs(single)) {
            found.unreadable << single;
            found.needsFDA = true;
            continue;
        }
        if (::access(native(single).constData(), R_OK) == 0) {
            found.paths << single;
        } else {
            found.unreadable << single;
            found.needsFDA = true;
        }
    }

    // The filter runs over roots' children and singles alike, and nothing is measured or offered
    // before it has passed. Entries already in `unreadable` are not touched by it.
    const QStringList exclusions = DeletionEngine::userExclusions();
    const QString ownID = platform::ownBundleIdentifier();
    const DeepScanner::KeptAIData keptAIData;
    FS::CanonicalCache keys; // each parent folder resolved once
    QStringList kept;
    for (const QString &path : found.paths) {
        const QString key = keys.canonical(path);
        // Tests the path as written and with its links resolved, so a protected place is also
        // recognised when it is reached under another spelling.
        if (DeletionEngine::isProtectedPlace(FS::normalizePath(path), key, exclusions))
            continue;
        const QString clean = QDir::cleanPath(path);
        // The resolved key is reused when cleaning left the path as it was, which saves a second
        // lookup.
        if (keptAIData.contains(clean, clean == path ? key : keys.canonical(clean)))
            continue;
        // This program's own folder is never offered. Without an own identifier there is nothing
        // to compare with.
        if (!ownID.isEmpty() && FS::lastComponent(path) == ownID)
            continue;
        kept << path;
    }
    found.paths = kept;
    return found;
}

// Turns the listed paths into items: measures them, finds their owners, chooses a note and decides
// on the preselection. `measurements` may be null, in which case the sizes are taken directly.
JunkCategory annotate(const Spec &spec, const Found &found, ScanMeasurements *measurements)
{
    JunkCategory category = categoryFrom(spec);
    category.needsFDA = found.needsFDA;
    category.scanCancelled = Task::isCancelled();
    QStringList unreadable = found.unreadable;

    // Seen from when its measuring began: a folder deleted for good must hold
    // nothing written since, also what was written while it was measured.
    const QDateTime now = Clock::shared().now();
    const QHash<QString, FS::Measurement> sizes =
        measurements ? measurements->measureAll(found.paths, 6) : FS::measureAll(found.paths, 6);
    FS::CanonicalCache keys; // each parent folder resolved once
    // The notes in the current language, chosen once for all items.
    const QString incomplete = JunkCategoryTexts::note(JunkCategoryTexts::Note::incomplete);
    const QString offline = JunkCategoryTexts::note(JunkCategoryTexts::Note::offline);
    const QString running = JunkCategoryTexts::note(JunkCategoryTexts::Note::running);
    const QString needsAdmin = JunkCategoryTexts::note(JunkCategoryTexts::Note::needsAdmin);
    for (const QString &path : found.paths) {
        const auto it = sizes.constFind(path);
        // A path without a measurement, or with no bytes to free, does not become an item.
        if (it == sizes.constEnd() || it->bytes < 1)
            continue;
        const FS::Measurement &m = *it;
        // Parts that could not be read inside an item are reported along with the unreadable
        // places themselves.
        unreadable << m.coverage.unchecked;
        if (m.coverage.cancelled)
            category.scanCancelled = true;

        FileItem item;
        item.url = path;
        item.size = m.bytes;
        item.kind = ItemKind::cache;
        item.stoppedOwnerIDs = ownerBundleIDsOfCanonical(keys.canonical(path));
        // One running owner among several is enough.
        const bool ownerRunning = std::any_of(item.stoppedOwnerIDs.begin(), item.stoppedOwnerIDs.end(),
                                              [](const QString &id) { return RunningApps::isRunning(id); });
        const bool admin = needsAdminToDelete(path);
        const bool complete = m.status == FS::Measurement::Status::complete;
        // Only one note fits, so the first that applies wins: an incomplete measurement comes
        // before offline data, that before a running owner, and the need for an administrator
        // last.
        if (!complete)
            item.note = incomplete;
        else if (m.containsOfflineData)
            item.note = offline;
        else if (ownerRunning)
            item.note = running;
        else if (admin)
            item.note = needsAdmin;
        // What the item would get if no owner were running. An offered item is then either
        // selected or held for its owner, never both; an item that is not offered is neither. A
        // complete item in a selected category whose owner runs is thus held, but with offline
        // data inside it is not even that.
        const bool offered = spec.selected && !admin && complete && !m.containsOfflineData;
        item.selected = offered && !ownerRunning;
        item.heldForRunningOwner = offered && ownerRunning;
        item.snapshot = FileSnapshot::capture(path);
        item.scannedAt = ScanMeasurements::seenFrom(measurements, path, now);
        category.items << item;
    }
    // Largest first; items of equal size keep the order in which enumerate() listed them.
    std::stable_sort(category.items.begin(), category.items.end(),
                     [](const FileItem &a, const FileItem &b) { return a.size > b.size; });
    // The same path can be reported by more than one measured item, so repeats are removed before
    // sorting.
    unreadable.removeDuplicates();
    unreadable.sort();
    category.unchecked = unreadable;
    category.uncheckedReasons = found.reasons;
    return category;
}

// One unit of a scan: the listing, with its protection filter, comes before any measuring.
JunkCategory scanSpec(const Spec &spec, ScanMeasurements *measurements)
{
    return annotate(spec, enumerate(spec), measurements);
}

// Builds the category for leftovers of removed applications from items that were found elsewhere.
// AI data that is to be kept and folders with an AI application's prefix are left out.
JunkCategory orphansCategory(const QList<FileItem> &items)
{
    JunkCategory c;
    c.id = QStringLiteral("orphans");
    c.title = JunkCategoryTexts::title(c.id);
    c.subtitle = JunkCategoryTexts::subtitle(c.id);
    c.symbol = QStringLiteral("puzzlepiece.extension.fill");
    c.color = NamedColor::purple();
    const DeepScanner::KeptAIData keptAIData;
    FS::CanonicalCache keys; // each parent folder resolved once
    for (const FileItem &item : items) {
        const QString clean = QDir::cleanPath(item.url);
        if (keptAIData.contains(clean, keys.canonical(clean)))
            continue;
        // Lower-cased to match the prefixes, so "com.OpenAI.chat" is recognised as well.
        const QString name = FS::lastComponent(item.url).toLower();
        if (std::any_of(aiBundlePrefixes().begin(), aiBundlePrefixes().end(),
                        [&](const QString &prefix) { return name.startsWith(prefix); }))
            continue;
        c.items << item;
    }
    return c;
}

namespace {

// One pool for the units of a scan, wide enough that every unit runs at once
// while their measurements wait on the shared I/O budget.
QThreadPool &scanPool()
{
    // Never deleted: the destructor of a QThreadPool waits for its threads, which would hold up
    // the program's exit.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        // The 14 specs of baseSpecs() and the orphans make 15 units, which stays below this limit.
        p->setMaxThreadCount(24);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

} // namespace

// Runs each spec and the orphan search as a unit of its own and returns the categories with their
// positions, in order. `total` comes from the caller and has to count one unit per spec, one for
// the orphans and any other work that shares the counter, such as deepAnalysis(). `progress` is
// called on pool threads, possibly several at once, so it must cope with that and with numbers
// arriving out of order.
QList<std::pair<int, JunkCategory>> scan(const QList<Spec> &specs, const Progress &progress, Counter &counter,
                                         int total)
{
    QList<QFuture<std::pair<int, JunkCategory>>> children;
    // Taken on the calling thread and passed on, so the units belong to the caller's task and
    // share its cancellation.
    const Task::Token parent = Task::current();
    // Lives until every child has returned (the results are awaited below).
    ScanMeasurements measurements;
    for (int i = 0; i < specs.size(); ++i) {
        const Spec spec = specs.at(i);
        // The spec, its position and the callback are copied into the unit; the counter and the
        // measurements are shared by reference, so this function must not return before the units
        // have.
        children << QtConcurrent::run(&scanPool(), Task::inherit(parent, [=, &counter, &measurements]() {
            JunkCategory category = scanSpec(spec, &measurements);
            const int done = counter.next();
            if (progress)
                progress(done, total, category.title);
            return std::make_pair(i, category);
        }));
    }
    children << QtConcurrent::run(&scanPool(), Task::inherit(parent, [=, &counter, &measurements]() {
        JunkCategory category = orphansCategory(scanOrphans(&measurements));
        const int done = counter.next();
        if (progress)
            progress(done, total, category.title);
        // Puts the orphans behind the specs, whose positions start at 0, as long as there are
        // fewer than 999 of them.
        return std::make_pair(999, category);
    }));

    QList<std::pair<int, JunkCategory>> results;
    // result() blocks until the unit is done, which also keeps the objects shared by reference
    // alive long enough.
    for (auto &child : children)
        results << child.result();
    std::sort(results.begin(), results.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return results;
}

// Counts as one unit of progress, however many categories it returns, and reports just once, after
// the work is finished.
QList<JunkCategory> deepAnalysis(const Progress &progress, Counter &counter, int total)
{
    QList<JunkCategory> categories = DeepScanner::scanAll();
    const int done = counter.next();
    if (progress)
        progress(done, total, Lang::pick("深度分析", "Deep analysis"));
    return categories;
}

QString canonicalKey(const QString &path)
{
    return FS::canonicalPath(path);
}

// Gives one key per path, in the same order, and resolves each parent folder once. For /a/b/x and
// /a/b/y the first is resolved in full and the parent of its key is remembered; the second is that
// parent plus "y". The shortcut relies on canonicalPath() keeping a path's last component.
QStringList canonicalKeys(const QStringList &paths)
{
    QHash<QString, QString> resolvedParents; // normalised parent -> its resolved form
    QStringList keys;
    keys.reserve(paths.size());
    for (const QString &path : paths) {
        const QString n = FS::normalizePath(path);
        // The root has no last component to put behind a parent.
        if (n == QLatin1String("/")) {
            keys << n;
            continue;
        }
        const QString parent = parentOf(n);
        const auto it = resolvedParents.constFind(parent);
        if (it == resolvedParents.constEnd()) {
            const QString key = canonicalKey(n);
            resolvedParents.insert(parent, parentOf(key));
            keys << key;
            continue;
        }
        // The root as parent already ends in a slash, so adding another would give "//name".
        const QString &base = *it;
        keys << FS::normalizePath(base == QLatin1String("/") ? QLatin1Char('/') + FS::lastComponent(n)
                                                             : base + QLatin1Char('/') + FS::lastComponent(n));
    }
    return keys;
}

// Joins the categories of several scans in three steps: give each item a key, merge items with the
// same key, then block outer items that contain an item of another category. The steps need this
// order, since blocking works on the positions left after merging. Where copies disagree, the more
// cautious state wins.
QList<JunkCategory> assemble(QList<JunkCategory> categories)
{
    // Keys once per item; parents resolved once per folder.
    QStringList urls;
    for (const JunkCategory &c : categories)
        for (const FileItem &item : c.items)
            urls << item.url;
    const QStringList allKeys = canonicalKeys(urls);
    QList<QStringList> keys;
    qsizetype next = 0;
    for (const JunkCategory &c : categories) {
        // Cuts the flat list back into one list per category: with 3 and 2 items, these are keys 0
        // to 2 and 3 to 4. After this keys[c][i] belongs to items[i] of category c, which the code
        // below depends on.
        keys << allKeys.mid(next, c.items.size());
        next += c.items.size();
    }

    // Exact duplicates: the first item seen with a key stays; later ones merge into it.
    struct Where
    {
        int category;
        int item;
    };
    QHash<QString, Where> first;
    // Duplicates are only marked in this pass. Removing them at once would shift the positions
    // stored in `first`.
    QList<QSet<int>> removed(categories.size());
    for (int c = 0; c < categories.size(); ++c) {
        for (int i = 0; i < categories[c].items.size(); ++i) {
            const QString &key = keys[c][i];
            const auto it = first.constFind(key);
            if (it == first.constEnd()) {
                first.insert(key, {c, i});
                continue;
            }
            const FileItem &dup = categories[c].items[i];
            FileItem &kept = categories[it->category].items[it->item];
            const bool dupCategoryStrict = categories[c].review || categories[c].alwaysPermanent;
            // Held back for a running owner only while neither copy has another reason.
            const bool keptOffered = kept.selected || kept.heldForRunningOwner;
            // Like keptOffered, worked out before the selection changes below. If the kept copy
            // was selected and the duplicate is held for its running owner, the result is
            // unselected but held; if the duplicate sits in a strict category, it is neither.
            const bool dupOffered = (dup.selected || dup.heldForRunningOwner) && !dupCategoryStrict;
            if (!dup.selected || dupCategoryStrict) {
                kept.selected = false;
                // The duplicate's note takes over when it explains why that copy is not selected,
                // or when the kept one has none.
                if (dup.note && (!kept.note || !dup.selected))
                    kept.note = dup.note;
            }
            kept.heldForRunningOwner = keptOffered && dupOffered && !kept.selected;
            // The first reason found stays.
            if (!kept.blockReason)
                kept.blockReason = dup.blockReason;
            // The owners of both copies count, so an application known from one copy alone is not
            // lost.
            QStringList owners = kept.stoppedOwnerIDs + dup.stoppedOwnerIDs;
            owners.removeDuplicates();
            owners.sort();
            kept.stoppedOwnerIDs = owners;
            removed[c].insert(i);
        }
    }
    for (int c = 0; c < categories.size(); ++c) {
        if (removed[c].isEmpty())
            continue;
        QList<FileItem> items;
        QStringList k;
        for (int i = 0; i < categories[c].items.size(); ++i) {
            if (removed[c].contains(i))
                continue;
            items << categories[c].items[i];
            k << keys[c][i];
        }
        // Every find kept in another category: this one found things, they
        // are only listed there.
        categories[c].foundElsewhere = items.isEmpty();
        categories[c].items = items;
        // Shortened together with the items, so that both lists still match by position.
        keys[c] = k;
    }

    // Nested items: an item of one category inside an item of another makes
    // the outer one unselectable as a whole.
    QHash<QString, Where> byKey;
    // Built anew, because merging has moved items to other positions. Each key now belongs to one
    // item.
    for (int c = 0; c < categories.size(); ++c)
        for (int i = 0; i < categories[c].items.size(); ++i)
            byKey.insert(keys[c][i], {c, i});
    const QString text = Lang::pick("里面有需要单独确认或受保护的项目，不能整个清理；请在对应分类里逐项选择",
                                    "Contains items that need separate review or are protected — choose them "
                                    "individually instead");
    // Climbs from each item through its parent folders. An item /u/Caches/App/models in one
    // category blocks /u/Caches/App in another, even if the inner one is selected itself. The
    // climb goes on after a match, so outer items further up are blocked too.
    for (int c = 0; c < categories.size(); ++c) {
        for (int i = 0; i < categories[c].items.size(); ++i) {
            QString current = keys[c][i];
            while (true) {
                const QString parent = parentOf(current);
                // Ends at the root, whose path is a single character.
                if (parent.size() < 2 || parent == current)
                    break;
                current = parent;
                const auto it = byKey.constFind(current);
                // An item nested in another of the same category does not block it.
                if (it == byKey.constEnd() || it->category == c)
                    continue;
                FileItem &outer = categories[it->category].items[it->item];
                outer.selected = false;
                outer.heldForRunningOwner = false;
                // Replaces any reason or note the item had from the scan or the merging.
                outer.blockReason = text;
                outer.note = text;
            }
        }
    }
    return categories;
}

} // namespace JunkScanner
