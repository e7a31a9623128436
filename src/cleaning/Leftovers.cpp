/*
 * Searches the home's application folders for entries whose name reads as a bundle identifier that
 * no installed application accounts for. scanOrphans drives it: it lists each folder, turns names
 * into identifiers, drops those of the system, of installed applications and of protected places,
 * then measures the survivors in one batch and builds the items. The tables and name tests keep no
 * changing state; the one shared variable is the source of installed identifiers, read and
 * replaced under a mutex.
 */
#include "cleaning/Leftovers.h"

#include "cleaning/JunkCategoryTexts.h"
#include "cleaning/ScanMeasurements.h"
#include "foundation/AppBundle.h"
#include "foundation/Clock.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/ScanFolder.h"
#include "platform/system/HostPlaces.h"

#include <QMutex>
#include <algorithm>
#include <dirent.h>
#include <unistd.h>

namespace JunkScanner {

namespace {

// Guards installedSource(). Both are function-local statics, built on first use, so neither
// depends on the order in which static objects are initialized.
QMutex &sourceMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<QSet<QString>()> &installedSource()
{
    static std::function<QSet<QString>()> source;
    return source;
}

// Direct entries of a folder, hidden ones skipped; nothing when it cannot be listed.
QStringList visibleEntries(const QString &folder)
{
    QStringList names;
    // Never through a link at the folder's place (or, in the home, above it).
    const int fd = FS::openScanFolder(folder);
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        // On success the directory stream owns the descriptor and closedir() closes it; it is
        // closed by hand just when fdopendir() fails.
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        // This also drops "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        names << QString::fromUtf8(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// True for an empty part too; bundleIDLike splits with empty parts skipped, so none arrives here.
// Letters and digits of any script pass, not just ASCII.
bool isIdentifierPart(const QString &part)
{
    for (const QChar c : part)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    return true;
}

} // namespace

const QList<OrphanLocation> &orphanLocations()
{
    static const QList<OrphanLocation> locations = {
        {"Application Support", ItemKind::appSupport, false},
        {"Caches", ItemKind::cache, false},
        {"Preferences", ItemKind::preferences, false},
        {"Containers", ItemKind::container, true},
        {"Saved Application State", ItemKind::savedState, false},
        {"HTTPStorages", ItemKind::webData, false},
        {"WebKit", ItemKind::webData, false},
        {"Cookies", ItemKind::webData, false},
        {"LaunchAgents", ItemKind::launchItem, false},
        {"Application Scripts", ItemKind::other, false},
    };
    return locations;
}

QList<OrphanFolder> orphanFolders()
{
    // The layout is worked out from the current home on each call, so the result is a fresh list,
    // unlike the fixed table above.
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    QList<OrphanFolder> folders;
    if (!places.isXdg()) {
        for (const OrphanLocation &location : orphanLocations())
            folders.append({FS::userLibrary(location.folder), location.kind, location.needsFDA});
        return folders;
    }
    // A Linux home keeps an application's settings and data under its
    // configuration and data folders, its cache in the cache folder, a
    // Flatpak's everything under ~/.var/app, and its log-in entry in
    // autostart: those that carry an application's identifier in their name
    // are what a removed application leaves.
    for (const QString &root : places.applicationSupportRoots())
        folders.append({root, ItemKind::appSupport, false});
    for (const QString &root : places.userCacheRoots())
        folders.append({root, ItemKind::cache, false});
    folders.append({places.containersRoot(), ItemKind::container, true});
    folders.append({places.userStartupFolder(), ItemKind::launchItem, false});
    return folders;
}

const QSet<QString> &topLevelNames()
{
    static const QSet<QString> names = {"com", "net", "org", "io", "app", "de", "cn", "co",
                                        "me",  "jp",  "uk",  "us", "dev", "ai", "tv", "info"};
    return names;
}

const QStringList &systemPrefixes()
{
    // Compared with the start of a lower-cased identifier, so entries must be lower-case. The
    // final dot matters: "com.apple." leaves "com.appleton.notes" alone, while "com.openssh",
    // without one, also covers longer names that begin with it.
    static const QStringList prefixes = {"com.apple.",   "group.com.apple.", "apple",       "loginwindow",     "pbs",
                                         "systemgroup.", "org.cups.",        "com.openssh", "org.freedesktop."};
    return prefixes;
}

std::optional<QString> bundleIDLike(const QString &name)
{
    QString id = name.toLower();
    // Each suffix is tried once, in this order, on what the earlier ones left:
    // "com.Acme.Tool.plist" gives "com.acme.tool", and "com.acme.tool.lockfile.plist" loses just
    // ".plist" and then ".lockfile".
    for (const char *suffix : {".plist", ".savedstate", ".binarycookies", ".lockfile", ".desktop"}) {
        const QLatin1String s(suffix);
        if (id.endsWith(s))
            id.chop(s.size());
    }
    const QStringList parts = id.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // Two parts, as in "com.acme", are too weak a sign of an identifier. Empty parts do not count,
    // so "com..acme" fails as well.
    if (parts.size() < 3)
        return std::nullopt;
    for (const QString &part : parts)
        if (!isIdentifierPart(part))
            return std::nullopt;
    if (!topLevelNames().contains(parts.first()))
        return std::nullopt;
    return id;
}

// The three tests go from exact to broad, and each can only keep an entry from being offered. Both
// sides must be lower-cased, as the comparisons are case-sensitive.
bool isInstalled(const QString &id, const QSet<QString> &installed)
{
    if (installed.contains(id))
        return true;
    // Asked for every bundle-like name of the Library against every installed
    // identifier: the comparisons build no strings.
    const auto startsWithDotted = [](const QString &text, const QString &prefix) {
        // The size test keeps at() in range, and the dot makes the match end at a whole part:
        // "com.acme.tool.helper" extends "com.acme.tool", but "com.acme.tool" does not extend
        // "com.acme.to".
        return text.size() > prefix.size() && text.at(prefix.size()) == QLatin1Char('.') && text.startsWith(prefix);
    };
    for (const QString &x : installed)
        if (startsWithDotted(id, x) || startsWithDotted(x, id))
            return true;
    const QStringList parts = id.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // For "com.acme.tool" this is "com.acme.", so an installed "com.acme.editor" is enough to keep
    // the entry; the final dot keeps "com.acmesoft.editor" from counting.
    const QString family = parts.mid(0, 2).join(QLatin1Char('.')) + QLatin1Char('.');
    for (const QString &x : installed)
        if (x.startsWith(family))
            return true;
    // The system's application lookup by identifier knows nothing beyond the
    // installed applications here, which `installed` already holds.
    return false;
}

void setInstalledBundleIDsSource(std::function<QSet<QString>()> source)
{
    QMutexLocker lock(&sourceMutex());
    installedSource() = std::move(source);
}

QList<FileItem> scanOrphans(ScanMeasurements *measurements)
{
    std::function<QSet<QString>()> source;
    {
        // The source is copied under the lock and called after it is released: a slow one does not
        // hold up the setter, and one that calls the setter itself does not deadlock on this
        // non-recursive mutex.
        QMutexLocker lock(&sourceMutex());
        source = installedSource();
    }
    const QSet<QString> installed = source ? source() : AppBundle::bundleIDs();
    const QStringList exclusions = DeletionEngine::userExclusions();

    // A candidate that passed the name and protection tests, held with its folder's kind until the
    // batch is measured.
    struct Kept
    {
        QString path;
        ItemKind kind;
    };
    QList<Kept> kept;
    FS::CanonicalCache keys; // each parent folder resolved once
    for (const OrphanFolder &location : orphanFolders()) {
        if (location.needsFDA && !FS::hasFullDiskAccess())
            continue;
        const QString &folder = location.path;
        for (const QString &name : visibleEntries(folder)) {
            // The name tests come first because they touch no file; the path is resolved for the
            // protection test only for names that pass them.
            const std::optional<QString> id = bundleIDLike(name);
            if (!id)
                continue;
            if (std::any_of(systemPrefixes().begin(), systemPrefixes().end(),
                            [&](const QString &prefix) { return id->startsWith(prefix); }))
                continue;
            if (isInstalled(*id, installed))
                continue;
            const QString path = folder + QLatin1Char('/') + name;
            if (DeletionEngine::isProtectedPlace(FS::normalizePath(path), keys.canonical(path), exclusions))
                continue;
            kept.append({path, location.kind});
        }
    }

    QStringList paths;
    for (const Kept &k : kept)
        paths << k.path;
    // Seen from when its measuring began (see JunkScanner::annotate).
    const QDateTime now = Clock::shared().now();
    // One call measures the whole batch, through the shared measurements when a junk scan passes
    // them in. Results are keyed by path, so the loop below follows the order of `kept`, not the
    // hash's.
    const QHash<QString, FS::Measurement> sizes =
        measurements ? measurements->measureAll(paths, 6) : FS::measureAll(paths, 6);

    QList<FileItem> items;
    // The notes in the current language, chosen once for all items.
    const QString incomplete = JunkCategoryTexts::note(JunkCategoryTexts::Note::incomplete);
    const QString offline = JunkCategoryTexts::note(JunkCategoryTexts::Note::offline);
    const QString suspected = JunkCategoryTexts::note(JunkCategoryTexts::Note::suspected);
    for (const Kept &k : kept) {
        // An entry that vanished between listing and measuring is left out.
        const auto it = sizes.constFind(k.path);
        if (it == sizes.constEnd() || it->status == FS::Measurement::Status::missing)
            continue;
        FileItem item;
        item.url = k.path;
        item.size = it->bytes;
        item.kind = k.kind;
        item.selected = false;
        // A measurement that did not complete outranks the offline note, and the general note is
        // left for entries with neither condition.
        if (it->status != FS::Measurement::Status::complete)
            item.note = incomplete;
        else if (it->containsOfflineData)
            item.note = offline;
        else
            item.note = suspected;
        item.snapshot = FileSnapshot::capture(k.path);
        item.scannedAt = ScanMeasurements::seenFrom(measurements, k.path, now);
        items << item;
    }
    // Stable, so entries of equal size stay in the order they were found: by folder in search
    // order, then as the directory listed them.
    std::stable_sort(items.begin(), items.end(), [](const FileItem &a, const FileItem &b) { return a.size > b.size; });
    return items;
}

} // namespace JunkScanner
