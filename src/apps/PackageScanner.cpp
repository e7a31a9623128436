/*
 * Lists installed packages together with what vanished products left on disk. scan takes one of
 * two ways: where the host has its own package manager, that manager's records become installed
 * groups; elsewhere receipts asks pkgutil for the identifiers, receipt reads each one, and group
 * merges them per product. The status of every product has to be settled before makeGroup looks
 * for leftovers, because a path held by an installed product must not be reported for a gone one.
 * Results carry logical paths, which are mapped through systemLocation where this code reads the
 * disk.
 */
#include "apps/PackageScanner.h"

#include "apps/PackageRootSplitter.h"

#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/PropertyList.h"
#include "platform/apps/PackageDatabase.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTimeZone>
#include <QVariantMap>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

namespace PackageScanner {

namespace {

const QString kTool = QStringLiteral("/usr/sbin/pkgutil");

// Absolute counterpart of isSharedPlace in the splitter. The two have to name the same places,
// since the splitter collects the file lists that makeGroup needs for these roots.
bool isSharedLogical(const QString &path)
{
    return path.startsWith(QLatin1String("/usr/local/")) || path.startsWith(QLatin1String("/opt/"));
}

QStringList absolute(const std::set<std::string> &relative)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(relative.size()));
    for (const std::string &r : relative)
        out.append(QLatin1Char('/') + QString::fromStdString(r));
    // The set is ordered by UTF-8 bytes, while QString compares UTF-16 units. The two orders can
    // differ for characters outside the basic plane, hence the second sort.
    std::sort(out.begin(), out.end());
    return out;
}

QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Checks the stored type instead of trying a conversion, so a string of digits does not pass as a
// number.
bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString withoutExtension(const QString &path)
{
    QString name = FS::lastComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, so ".tool" stays whole. Only the last extension
    // goes: "Foo 2.1.app" gives "Foo 2.1".
    if (dot > 0)
        name.truncate(dot);
    return name;
}

// lstat does not follow links, so a link to a folder counts as a file and its target is never
// walked. A path that cannot be read gives false.
bool isDirectory(const QString &logical)
{
    struct stat info
    {};
    return ::lstat(QFile::encodeName(platform::systemLocation(logical)).constData(), &info) == 0
           && S_ISDIR(info.st_mode);
}

// A folder under /usr/local or /opt is the group's only when every entry in
// it, at any depth, is one its receipts listed.
bool onlyListedInside(const QString &root, const QSet<QString> &listed)
{
    // The walk sees real paths while the list holds logical ones, so each entry's tail is put back
    // behind the logical root before the lookup.
    const QString real = platform::systemLocation(root);
    // Hidden and system entries are included so that a stray dotfile, socket or broken link also
    // counts as foreign. Folders are tested like files, which works because the splitter records
    // the folders in between. An empty folder passes.
    QDirIterator it(real, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        if (!listed.contains(root + entry.mid(real.size())))
            return false;
    }
    return true;
}

} // namespace

const QStringList &systemPrefixes()
{
    static const QStringList list = [] {
        QStringList out;
        for (std::string_view p : PackageRootSplitter::systemPrefixes())
            out.append(QString::fromLatin1(p.data(), static_cast<qsizetype>(p.size())));
        return out;
    }();
    return list;
}

QStringList roots(std::string_view files, const QString &installLocation)
{
    PackageRootSplitter splitter(installLocation.toStdString());
    splitter.feed(files);
    splitter.finish();
    return absolute(splitter.roots());
}

QStringList roots(const QStringList &files, const QString &installLocation)
{
    // Held in a local because the splitter reads it through a view; it has to live until the call
    // returns.
    const QByteArray joined = files.join(QLatin1Char('\n')).toUtf8();
    return roots(std::string_view(joined.constData(), static_cast<size_t>(joined.size())), installLocation);
}

// Two tool runs: the property list gives the volume, location, time and version, then the file
// list is streamed through a splitter. Output that does not parse to a dictionary gives no
// receipt, and the file list is then not asked for.
std::optional<PackageReceipt> receipt(const QString &pkgID)
{
    const ProcessOutput info =
        CommandRunner::run(kTool, {QStringLiteral("--pkg-info-plist"), pkgID}, infoTimeout, listLimit);
    const QVariant parsed = PropertyList::fromData(info.out.toUtf8());
    if (parsed.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap plist = parsed.toMap();

    // A missing volume, or one that is not a string, is taken as the startup volume; only a string
    // other than "/" rules the receipt out.
    const QVariant volume = plist.value(QStringLiteral("volume"));
    if (volume.typeId() == QMetaType::QString && volume.toString() != QLatin1String("/"))
        return std::nullopt;

    // Reduces the location to one leading slash and no trailing one, as the splitter needs an
    // absolute folder: "Applications/" becomes "/Applications", while "", "/" and a missing value
    // all become "/".
    const QVariant locationValue = plist.value(QStringLiteral("install-location"));
    QString location = locationValue.typeId() == QMetaType::QString ? locationValue.toString() : QString();
    qsizetype from = 0;
    qsizetype to = location.size();
    while (from < to && location.at(from) == QLatin1Char('/'))
        ++from;
    while (to > from && location.at(to - 1) == QLatin1Char('/'))
        --to;
    location = QLatin1Char('/') + location.mid(from, to - from);

    // The file list can run to millions of lines: its roots are found while
    // it streams in, never holding it whole.
    PackageRootSplitter found(location.toStdString(), true);
    CommandRunner::stream(kTool, {QStringLiteral("--files"), pkgID}, filesTimeout, filesLimit,
                          [&found](std::string_view piece) { found.feed(piece); });
    // Has to follow the stream and precede roots() and shared(), or a last line without a newline
    // would be lost.
    found.finish();

    PackageReceipt r;
    r.pkgID = pkgID;
    r.roots = absolute(found.roots());
    r.sharedFiles = absolute(found.shared());
    // Without an integer time, installed stays unset and does not become 1970.
    const QVariant time = plist.value(QStringLiteral("install-time"));
    if (isInteger(time))
        r.installed = QDateTime::fromSecsSinceEpoch(time.toLongLong(), Qt::UTC);
    const QVariant version = plist.value(QStringLiteral("pkg-version"));
    r.version = version.typeId() == QMetaType::QString ? version.toString() : QString();
    // Only roots count as applications. "/Applications/Utilities/Foo.app" is one, because the
    // splitter steps through Utilities; for "/Applications/Acme/Foo.app" the root is
    // "/Applications/Acme", which adds no application.
    for (const QString &root : std::as_const(r.roots)) {
        if (root.startsWith(QLatin1String("/Applications/")) && root.endsWith(QLatin1String(".app")))
            r.apps.append(root);
    }
    return r;
}

// A receipt that cannot be read is left out without failing the list. On success the failure
// argument is not touched, so the caller should pass it in empty.
QList<PackageReceipt> receipts(std::optional<QString> *failure)
{
    const ProcessOutput list = CommandRunner::run(kTool, {QStringLiteral("--pkgs")}, listTimeout, listLimit);
    if (!list.launched || list.timedOut) {
        if (failure)
            *failure = list.failureText();
        return {};
    }
    QList<PackageReceipt> out;
    for (const QString &id : lines(list.out)) {
        // The closing dot keeps identifiers such as "com.applesauce.tool" in the list.
        if (id.startsWith(QLatin1String("com.apple.")))
            continue;
        if (std::optional<PackageReceipt> r = receipt(id))
            out.append(std::move(*r));
    }
    return out;
}

bool managedByPackageManager()
{
    return platform::HostPlaces::forHome(FS::home()).isXdg();
}

QString hostNote()
{
    return Lang::pick("这台电脑的软件由系统的软件包管理器（dpkg / apt）安装和卸载，它会连同文件一起移除软件包。"
                      "下面是它的安装记录，要卸载请用软件包管理器（例如 sudo apt remove 软件包名）。",
                      "Software on this system is installed and removed by its package manager (dpkg / apt), "
                      "which removes each package with its files. Its install records are listed below; to "
                      "remove one, use the package manager (for example sudo apt remove <package>).");
}

// Only the files list of each receipt is filled, not its roots or apps. The groups are marked
// installed and carry no leftovers.
QList<PackageGroup> hostPackages()
{
    const QString folder = platform::HostPlaces::forHome(FS::home()).installerRecordsFolder();
    QList<PackageGroup> groups;
    for (const platform::InstalledPackage &package : platform::readInstalledPackages(folder)) {
        PackageReceipt receipt;
        receipt.pkgID = package.name;
        receipt.version = package.version;
        receipt.installed = package.installed;
        receipt.files = package.files;
        PackageGroup group;
        group.id = package.name;
        group.name = package.name;
        group.status = PackageGroup::Status::installed;
        group.packages = {receipt};
        groups.append(std::move(group));
    }
    return groups;
}

Result scan()
{
    Result result;
    if (managedByPackageManager()) {
        // dpkg's records are its own: each package is removed with its files
        // by the package manager, never piece by piece from here.
        result.groups = hostPackages();
        return result;
    }
    const QList<PackageReceipt> found = receipts(&result.failure);
    // Tells a list that could not be read from one that is merely empty, which goes on to
    // grouping.
    if (result.failure)
        return result;
    result.groups = group(found, AppOwnerIndex::build());
    return result;
}

// Lower case lets identifiers that differ only in case share a group. Empty pieces are dropped,
// and an identifier of three pieces or fewer is kept whole.
QString groupKey(const QString &pkgID)
{
    const QStringList pieces = pkgID.toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return (pieces.size() > 3 ? pieces.mid(0, 3) : pieces).join(QLatin1Char('.'));
}

// A key without a dot is used entire, so "tool" gives "Tool"; an empty key stays empty.
QString displayName(const QString &key)
{
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    QString name = dot < 0 ? key : key.mid(dot + 1);
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

bool pathExists(const QString &path)
{
    struct stat info
    {};
    return ::lstat(QFile::encodeName(platform::systemLocation(path)).constData(), &info) == 0;
}

namespace {

// Whether a folder above `path` is in `set`.
bool hasAncestorIn(const QString &path, const QSet<QString> &set)
{
    // For "/a/b/c" this tests "/a/b" and then "/a", never the path itself or "/". Stopping at
    // slash 0 also matters because the next search would start at -1, which Qt reads as the end of
    // the string.
    for (qsizetype slash = path.lastIndexOf(QLatin1Char('/')); slash > 0;
         slash = path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
        if (set.contains(path.left(slash)))
            return true;
    }
    return false;
}

} // namespace

QSet<QString> foldersAbove(const QSet<QString> &roots)
{
    QSet<QString> above;
    for (const QString &root : roots) {
        for (qsizetype slash = root.lastIndexOf(QLatin1Char('/')); slash > 0;
             slash = root.lastIndexOf(QLatin1Char('/'), slash - 1)) {
            const QString folder = root.left(slash);
            if (above.contains(folder))
                break; // and every folder above it, from an earlier root
            above.insert(folder);
        }
    }
    return above;
}

// Installed groups get no leftovers. For the others the roots of all receipts are pooled and
// filtered, with the hash lookups ahead of the checks that touch the disk.
PackageGroup makeGroup(const Draft &draft, const QSet<QString> &installedRoots, const QSet<QString> &aboveInstalled,
                       const QStringList &exclusions)
{
    PackageGroup group;
    group.id = draft.key;
    group.status = draft.status;
    group.owner = draft.owner;

    if (draft.status != PackageGroup::Status::installed) {
        // Before anything is measured, so that whatever is written into a
        // leftover meanwhile counts as changed since the scan.
        const QDateTime scannedAt = Clock::shared().now();
        // Pooled over all receipts of the product, so a shared folder filled by two of its
        // packages still counts as fully listed.
        QSet<QString> all;
        QSet<QString> listed;
        for (const PackageReceipt &r : draft.pkgs) {
            for (const QString &root : r.roots)
                all.insert(root);
            for (const QString &file : r.sharedFiles)
                listed.insert(file);
        }
        // Hash sets have no fixed order; sorting here is what puts the leftovers in path order.
        QStringList sorted(all.begin(), all.end());
        std::sort(sorted.begin(), sorted.end());
        for (const QString &r : std::as_const(sorted)) {
            if (installedRoots.contains(r))
                continue;
            // Inside an installed product's root, or holding one.
            if (hasAncestorIn(r, installedRoots) || aboveInstalled.contains(r))
                continue;
            // Only the outermost of the product's own roots.
            if (hasAncestorIn(r, all))
                continue;
            if (!pathExists(r))
                continue;
            if (DeletionEngine::isProtected(r, exclusions))
                continue;
            // Shared places: a file is the product's own; a folder only when
            // nothing in it came from elsewhere.
            if (isSharedLogical(r) && isDirectory(r) && !onlyListedInside(r, listed))
                continue;
            // The row keeps the logical path, while size and snapshot are taken from the real
            // location.
            group.leftovers.append({r, FS::allocatedSize(platform::systemLocation(r)).bytes,
                                    FileSnapshot::capture(platform::systemLocation(r)), scannedAt});
        }
    }

    // The name comes from the owner, else from the first recorded application, else from the key.
    // A gone "/Applications/Foo.app" thus still names its group "Foo". This runs before the
    // packages are sorted, so "first" means the tool's order.
    if (draft.owner) {
        group.name = *draft.owner;
    } else {
        QString firstApp;
        for (const PackageReceipt &r : draft.pkgs) {
            if (!r.apps.isEmpty()) {
                firstApp = r.apps.first();
                break;
            }
        }
        group.name = firstApp.isEmpty() ? displayName(draft.key) : withoutExtension(firstApp);
    }

    group.packages = draft.pkgs;
    std::stable_sort(group.packages.begin(), group.packages.end(),
                     [](const PackageReceipt &a, const PackageReceipt &b) { return a.pkgID < b.pkgID; });
    return group;
}

// Works in three passes: receipts are gathered into drafts by key, each draft gets its status, and
// then the groups are built and sorted.
QList<PackageGroup> group(const QList<PackageReceipt> &receipts, const AppOwnerIndex &index)
{
    QList<Draft> drafts;
    // Holds positions in drafts, not pointers, because appending can move the drafts. The size
    // before the append is the position of the new draft.
    QHash<QString, qsizetype> byKey;
    for (const PackageReceipt &r : receipts) {
        const QString key = groupKey(r.pkgID);
        auto it = byKey.constFind(key);
        if (it == byKey.constEnd()) {
            it = byKey.insert(key, drafts.size());
            drafts.append(Draft{key, {}, PackageGroup::Status::noApp, std::nullopt});
        }
        drafts[*it].pkgs.append(r);
    }

    // Has to be complete before the first makeGroup call. Otherwise a folder shared with an
    // installed product that comes later in the list would show up as a leftover of an earlier,
    // gone one.
    QSet<QString> installedRoots;
    for (Draft &d : drafts) {
        QStringList apps;
        for (const PackageReceipt &r : std::as_const(d.pkgs))
            apps += r.apps;
        // An application still on disk settles the matter and gives the owner's name; the owner
        // index is asked only when none is found.
        const auto present = std::find_if(apps.cbegin(), apps.cend(), pathExists);
        if (present != apps.cend()) {
            d.status = PackageGroup::Status::installed;
            d.owner = withoutExtension(*present);
        } else {
            for (const PackageReceipt &r : std::as_const(d.pkgs)) {
                if (const std::optional<AppOwnerIndex::Entry> entry = index.owner(r.pkgID, std::nullopt, QString())) {
                    d.status = PackageGroup::Status::installed;
                    d.owner = entry->name;
                    break;
                }
            }
            // The owner is set exactly when the draft was found installed, so no owner means that
            // both searches failed. Recorded applications then make it leftover, and none makes it
            // noApp.
            if (!d.owner)
                d.status = apps.isEmpty() ? PackageGroup::Status::noApp : PackageGroup::Status::leftover;
        }
        if (d.status == PackageGroup::Status::installed) {
            for (const PackageReceipt &r : std::as_const(d.pkgs)) {
                for (const QString &root : r.roots)
                    installedRoots.insert(root);
            }
        }
    }

    QList<PackageGroup> groups;
    groups.reserve(drafts.size());
    // The user's whitelist, read once for every group.
    const QStringList exclusions = DeletionEngine::userExclusions();
    const QSet<QString> aboveInstalled = foldersAbove(installedRoots);
    for (const Draft &d : std::as_const(drafts))
        groups.append(makeGroup(d, installedRoots, aboveInstalled, exclusions));
    // Status sorts by its enum value, so the order of the enumerators is the order of the
    // sections: leftover, noApp, installed. Installed groups all total 0 and therefore fall
    // through to the name.
    std::stable_sort(groups.begin(), groups.end(), [](const PackageGroup &a, const PackageGroup &b) {
        if (a.status != b.status)
            return static_cast<int>(a.status) < static_cast<int>(b.status);
        const qint64 sa = a.totalSize();
        const qint64 sb = b.totalSize();
        if (sa != sb)
            return sa > sb;
        return a.name < b.name;
    });
    return groups;
}

} // namespace PackageScanner

// Adds up the sizes stored at scan time without reading the disk again; a group without leftovers
// gives 0.
qint64 PackageGroup::totalSize() const
{
    qint64 total = 0;
    for (const Leftover &l : leftovers)
        total += l.size;
    return total;
}
