/*
 * Decides whether a path is off limits for removal by testing it against fixed folders, system
 * prefixes, the application's own bundle and the user's exclusions. The fixed folders and prefixes
 * are built from the home folder and shared between threads as a read-only table, while the caller
 * passes the exclusions in. Both public tests run the same rules on the normalised path and then,
 * when it differs, on the canonical one; a hit on either is enough.
 */
#include "foundation/DeletionProtection.h"

#include "foundation/CoreSettings.h"
#include "foundation/FS.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemAreas.h"
#include "platform/system/SystemLocations.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

namespace DeletionEngine {

namespace {

struct Tables
{
    // Kept exactly as FS::home() gave it, not normalised, because tables() compares it with that
    // value to tell whether the tables still fit.
    QString home;
    QSet<QString> roots;
    QStringList prefixes;
};

std::shared_ptr<const Tables> buildTables(const QString &home)
{
    auto t = std::make_shared<Tables>();
    t->home = home;
    const QString h = FS::normalizePath(home);

    for (const char *root : {"/", "/Applications", "/Library", "/System", "/Users", "/private", "/usr", "/bin", "/sbin",
                             "/etc", "/var", "/opt", "/cores"})
        t->roots.insert(QString::fromLatin1(root));
    t->roots.insert(h);
    for (const char *sub : {"/Library", "/Desktop", "/Documents", "/Downloads", "/Movies", "/Music", "/Pictures",
                            "/Public", "/Applications", "/.Trash"})
        t->roots.insert(h + QLatin1String(sub));
    for (const char *name : {"Application Support", "Caches", "Preferences", "Containers", "Group Containers", "Logs",
                             "LaunchAgents", "Saved Application State", "HTTPStorages", "WebKit", "Cookies",
                             "Developer", "Mobile Documents", "Keychains"}) {
        // Each name adds two roots: Caches gives the home's Library/Caches and also
        // /Library/Caches. As roots they leave the items inside them removable unless another rule
        // applies.
        t->roots.insert(h + QStringLiteral("/Library/") + QLatin1String(name));
        t->roots.insert(QStringLiteral("/Library/") + QLatin1String(name));
    }
    for (const char *name : {"LaunchDaemons", "PrivilegedHelperTools", "Extensions", "Fonts", "Frameworks", "Keychains",
                             "Security", "StartupItems"})
        t->roots.insert(QStringLiteral("/Library/") + QLatin1String(name));
    for (const char *root :
         {"/private/tmp", "/private/var/folders", "/private/var/db/receipts", "/Volumes", "/Network"})
        t->roots.insert(QString::fromLatin1(root));
    for (const QString &root : platform::hostProtectedRoots())
        t->roots.insert(root);
    // The host's own folders of the home (a Linux home's cache, configuration
    // and data folders, its Trash); none on a Mac-layout home.
    for (const QString &root : platform::HostPlaces::forHome(home).protectedFolders())
        t->roots.insert(FS::normalizePath(root));

    // The closing slash limits a match to whole folder names: “/usr/” covers /usr/lib but not
    // /usrdata.
    for (const char *prefix : {"/System/", "/usr/", "/bin/", "/sbin/", "/private/etc/", "/Library/Apple/"})
        t->prefixes.append(QString::fromLatin1(prefix));
    t->prefixes.append(h + QStringLiteral("/Library/Keychains/"));
    t->prefixes.append(h + QStringLiteral("/Library/Mobile Documents/"));
    t->prefixes.append(platform::hostSystemPrefixes());
    return t;
}

// Built once per home folder: the product's home never changes, while the
// test program moves it for each temporary home. Every thread keeps the
// tables it last used, so a check takes the shared lock only when its home
// differs from that thread's last one, not on every call.
std::shared_ptr<const Tables> tables()
{
    thread_local std::shared_ptr<const Tables> seen;
    const QString home = FS::home();
    if (seen && seen->home == home)
        return seen;
    static QMutex lock;
    static std::shared_ptr<const Tables> current;
    QMutexLocker locker(&lock);
    // Building under the lock lets threads that arrive together share one build.
    if (!current || current->home != home)
        current = buildTables(home);
    seen = current;
    return seen;
}

const QString &ownBundle()
{
    static const QString bundle = FS::canonicalPath(platform::ownBundlePath());
    return bundle;
}

bool meetsRules(const QString &c, const Tables &t, const QStringList &exclusions)
{
    if (t.roots.contains(c))
        return true;
    // Expects c without a trailing slash. The added slash lets a prefix's own folder match, as
    // /usr becomes “/usr/”, and lets the tests below recognise a folder that contains a protected
    // path.
    const QString withSlash = c + QLatin1Char('/');
    for (const QString &p : t.prefixes) {
        if (c.startsWith(p) || withSlash == p)
            return true;
    }
    // What lies below /private/var is protected except inside folders and db/receipts:
    // /private/var/log is refused, while /private/var/folders/ab goes on to the remaining rules.
    if (c.startsWith(QLatin1String("/private/var/")) && !c.startsWith(QLatin1String("/private/var/folders/"))
        && !c.startsWith(QLatin1String("/private/var/db/receipts/")))
        return true;
    const QString &bundle = ownBundle();
    if (!bundle.isEmpty() && (c == bundle || bundle.startsWith(withSlash)))
        return true;
    // With /data/work/a excluded, /data/work/a/b lies inside it and /data/work contains it, so
    // both are protected; /data/work/ab is neither.
    for (const QString &x : exclusions) {
        if (c == x || c.startsWith(x + QLatin1Char('/')) || x.startsWith(withSlash))
            return true;
    }
    return false;
}

} // namespace

QSet<QString> protectedRoots()
{
    return tables()->roots;
}

QStringList systemPrefixes()
{
    return tables()->prefixes;
}

QStringList userExclusions()
{
    QStringList forms;
    for (const QString &entry : CoreSettings::whitelist.get()) {
        // An empty entry names no place; taken as a path it would become the
        // working folder and protect it and every folder above it.
        if (entry.isEmpty())
            continue;
        const QString normal = FS::normalizePath(entry);
        forms.append(normal);
        forms.append(FS::canonicalPath(entry));
        // An entry that is a link protects its target too: /data/link pointing to /disk/real adds
        // both places. When nothing exists there, the resolved path is empty and the normalised
        // form stands in.
        const QString real = QFileInfo(platform::openablePath(normal)).canonicalFilePath();
        forms.append(real.isEmpty() ? normal : FS::normalizePath(real));
    }
    return forms;
}

bool isProtectedPlace(const QString &normal, const QString &canonical, const QStringList &exclusions)
{
    const std::shared_ptr<const Tables> t = tables();
    if (meetsRules(normal, *t, exclusions))
        return true;
    return canonical != normal && meetsRules(canonical, *t, exclusions);
}

bool isProtected(const QString &path, const QStringList &exclusions)
{
    const std::shared_ptr<const Tables> t = tables();
    const QString normal = FS::normalizePath(path);
    if (meetsRules(normal, *t, exclusions))
        return true;
    // Worked out only after the first test fails, since it has to look up links on disk. It
    // catches paths that reach a protected area through a link: /data/link/x, with /data/link
    // pointing to /usr, becomes /usr/x.
    const QString canonical = FS::canonicalPath(path);
    return canonical != normal && meetsRules(canonical, *t, exclusions);
}

} // namespace DeletionEngine
