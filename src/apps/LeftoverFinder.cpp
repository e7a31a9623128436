/*
 * Finds what an application keeps outside itself and offers it for removal, with ticks preset by
 * how certain each match is. The search runs on a worker: it lists the folders of locations(), has
 * judge rate each entry by its name and the folder's kind, and drops what belongs to others, is
 * protected or was already found. The matches are then measured, and toItems joins them with their
 * sizes into file items. Names, identifiers and tokens are compared in lower case throughout, so
 * each side must be lowered first.
 */
#include "apps/LeftoverFinder.h"

#include "apps/DesktopApps.h"
#include "apps/InstalledApps.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/LaunchItem.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Confidence = LeftoverFinder::Confidence;

// One accepted entry on its way from search to toItems; its size is looked up later by `url`.
struct Match
{
    QString url; // where the item really is: what is measured and removed
    ItemKind kind;
    Confidence confidence;
    bool link = false; // a symbolic link, offered (and held to) as the link itself
};

// Cuts only the last extension: "com.foo.plist" gives "com.foo". A name without a dot (-1) or with
// only a leading one (0) stays whole, so ".foo" does not become empty.
QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

// The separator must follow the token at once: with "-", the token "sketch" fits "sketch-1.log"
// but not "sketchbook-1.log".
bool startsWithAny(const QString &n, const QSet<QString> &tokens, QLatin1Char separator)
{
    return std::any_of(tokens.begin(), tokens.end(), [&](const QString &t) { return n.startsWith(t + separator); });
}

// The temporary folders here are shared with other users (/tmp): an entry
// counts only when it is the user's own.
bool ownedByUser(const QString &path)
{
    struct stat st;
    // lstat looks at a link itself and not at its target; an entry that cannot be examined counts
    // as not the user's.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_uid == ::geteuid();
}

QList<Match> search(const AppInfo &app, const QSet<QString> &installedIDs)
{
    LeftoverFinder::Subject subject;
    subject.bundleID = app.bundleID.toLower();
    if (app.teamID)
        subject.team = app.teamID->toLower();
    subject.tokens = LeftoverFinder::tokens(app);
    const QString &bid = subject.bundleID;

    // Identifiers of other installed applications that extend this one's (a
    // companion of the same suite): names holding them are theirs. A Linux
    // desktop's ids extend with "-" too ("sketch-pro" beside "sketch"), and
    // an entry named exactly as another listed application's id is that
    // application's own, whatever this one's names resemble.
    const bool desktop = DesktopApps::applies();
    QStringList children;
    QSet<QString> others;
    // Without an identifier there is nothing to extend, so both lists stay empty and namesAnother
    // turns nothing away.
    if (!bid.isEmpty()) {
        for (const QString &id : installedIDs) {
            if (id == bid)
                continue;
            // The separator is part of the test: beside "com.foo.app", "com.foo.app.pro" is a
            // child, while "com.foo.apple" is not.
            if (id.startsWith(bid + QLatin1Char('.')) || (desktop && id.startsWith(bid + QLatin1Char('-'))))
                children << id;
            if (desktop)
                others.insert(id);
        }
    }
    // Needed because judge alone would accept a companion's files: "com.foo.app.pro.plist" starts
    // with "com.foo.app." but contains the child's identifier. On a desktop, "sketch-pro.desktop"
    // is caught by its name without the extension.
    const auto namesAnother = [&](const QString &n) {
        return others.contains(n) || others.contains(withoutExtension(n))
               || std::any_of(children.begin(), children.end(), [&](const QString &c) { return n.contains(c); });
    };

    QList<Match> matches;
    QSet<QString> seen;
    // The application itself: its bundle, or on a Linux desktop its own
    // entry and program (none for what the package manager installed).
    const QStringList own = desktop ? DesktopApps::ownFiles(app) : QStringList{platform::systemLocation(app.url)};
    for (const QString &file : own) {
        matches.append({file, ItemKind::app, Confidence::high});
        // Entered up front, so the application is not offered a second time when one of the
        // folders lists it.
        seen.insert(QDir::cleanPath(file));
    }
    const QStringList exclusions = DeletionEngine::userExclusions();
    // A user unit of the application goes with the links that enable it in
    // its targets' folders: left behind they would point at nothing.
    const QString units = desktop ? platform::HostPlaces::forHome(FS::home()).userServiceFolder() : QString();
    for (const LeftoverFinder::Location &location : LeftoverFinder::locations()) {
        for (const QString &entry : platform::visibleEntries(location.url)) {
            const QString n = FS::lastComponent(entry).toLower();
            const std::optional<Confidence> confidence = LeftoverFinder::judge(n, location.kind, subject);
            if (!confidence)
                continue;
            if (namesAnother(n))
                continue;
            const QString url = platform::systemLocation(entry);
            // Cleaned so that two spellings of a path count as one; this does not resolve links.
            const QString standardized = QDir::cleanPath(url);
            if (seen.contains(standardized))
                continue;
            seen.insert(standardized);
            if (DeletionEngine::isProtected(url, exclusions))
                continue;
            if (location.kind == ItemKind::temp && !ownedByUser(url))
                continue;
            matches.append({url, location.kind, *confidence});
            // Only a real unit file in the user's unit folder has its enabling links looked up.
            // `units` is empty off the desktop, which ends the step there.
            if (units.isEmpty() || location.url != units || QFileInfo(url).isSymLink())
                continue;
            for (const QString &link : LaunchItem::unitLinksTo(entry)) {
                const QString linkUrl = platform::systemLocation(link);
                if (seen.contains(QDir::cleanPath(linkUrl)) || DeletionEngine::isProtected(linkUrl, exclusions))
                    continue;
                seen.insert(QDir::cleanPath(linkUrl));
                // The link takes over the unit's confidence, and the flag makes toItems record the
                // link itself.
                matches.append({linkUrl, location.kind, *confidence, true});
            }
        }
    }
    return matches;
}

// Turns matches into items, deciding for each the note shown and whether it starts out ticked.
QList<FileItem> toItems(const QList<Match> &matches, const QHash<QString, qint64> &sizes)
{
    const bool fullDiskAccess = FS::hasFullDiskAccess();
    QList<FileItem> items;
    items.reserve(matches.size());
    for (const Match &m : matches) {
        FileItem item;
        item.url = m.url;
        // A link is recorded as an entry of its own, since the unit it points at is offered in the
        // same list.
        item.snapshot = m.link ? FileSnapshot::captureEntry(platform::systemLocation(m.url))
                               : FileSnapshot::capture(platform::systemLocation(m.url));
        item.size = sizes.value(m.url, 0);
        item.kind = m.kind;
        const bool needsAccess = !fullDiskAccess && FS::isInContainers(m.url);
        // An item has room for one note, so the order ranks them: doubt about the name first, then
        // sharing, then missing access.
        if (m.confidence == Confidence::low)
            item.note = Lang::pick("名称相似，请确认", "Similar name — please check");
        else if (m.kind == ItemKind::groupContainer)
            item.note =
                Lang::pick("可能被同一开发者的其他 App 共用", "May be shared with other apps from this developer");
        else if (needsAccess)
            item.note = Lang::pick("需要完全磁盘访问权限才能检查，大小未知", "Needs Full Disk Access — size unknown");
        // Tests all three conditions whichever note was chosen. A group container starts unticked
        // even when its name matched with high confidence.
        item.selected = m.confidence != Confidence::low && m.kind != ItemKind::groupContainer && !needsAccess;
        items.append(std::move(item));
    }
    return items;
}

} // namespace

// Words too general to identify an application. Only a whole token is compared: "google" is
// dropped, "google maps" would stay.
const QSet<QString> &LeftoverFinder::stopWords()
{
    static const QSet<QString> words = {
        QStringLiteral("app"),     QStringLiteral("apps"),    QStringLiteral("helper"),  QStringLiteral("update"),
        QStringLiteral("updater"), QStringLiteral("data"),    QStringLiteral("cache"),   QStringLiteral("caches"),
        QStringLiteral("logs"),    QStringLiteral("temp"),    QStringLiteral("google"),  QStringLiteral("microsoft"),
        QStringLiteral("adobe"),   QStringLiteral("apple"),   QStringLiteral("default"), QStringLiteral("common"),
        QStringLiteral("shared"),  QStringLiteral("support"), QStringLiteral("plugins"),
    };
    return words;
}

// Gathers the names the application may use for its files. "Photo Box" in "Photo Box.app" with the
// executable "pbox" gives "photo box", "photobox" and "pbox"; repeats merge in the set.
QSet<QString> LeftoverFinder::tokens(const AppInfo &app)
{
    // Cleaning the path drops a trailing slash, so that its last component is the bundle's name.
    const QString bundleName = withoutExtension(FS::lastComponent(QDir::cleanPath(app.url)));
    QSet<QString> result;
    for (const QString &candidate :
         {app.name, QString(app.name).remove(QLatin1Char(' ')), app.executableName.value_or(QString()), bundleName}) {
        const QString token = candidate.toLower();
        // Tokens under three characters would fit too many unrelated names.
        if (token.size() >= 3 && !stopWords().contains(token))
            result.insert(token);
    }
    return result;
}

// The order counts: an entry reachable through two rows is kept under the kind of the first. The
// kind also decides which of judge's rules apply.
QList<LeftoverFinder::Location> LeftoverFinder::locations()
{
    if (DesktopApps::applies()) {
        QList<Location> table;
        for (const DesktopApps::Place &place : DesktopApps::dataPlaces())
            table.append({place.folder, place.kind});
        for (const QString &root : FS::userTempRoots())
            table.append({root, ItemKind::temp});
        return table;
    }
    auto user = [](const char *relative, ItemKind kind) {
        return Location{FS::userLibrary(QString::fromLatin1(relative)), kind};
    };
    // These are logical paths; search turns each entry found there into its real location.
    auto system = [](const char *relative, ItemKind kind) {
        return Location{QStringLiteral("/Library/") + QString::fromLatin1(relative), kind};
    };
    QList<Location> table = {
        user("Application Support", ItemKind::appSupport),
        user("Caches", ItemKind::cache),
        user("Preferences", ItemKind::preferences),
        user("Preferences/ByHost", ItemKind::preferences),
        user("Containers", ItemKind::container),
        user("Group Containers", ItemKind::groupContainer),
        user("Saved Application State", ItemKind::savedState),
        user("Logs", ItemKind::logs),
        user("Logs/DiagnosticReports", ItemKind::crash),
        user("HTTPStorages", ItemKind::webData),
        user("WebKit", ItemKind::webData),
        user("Cookies", ItemKind::webData),
        user("LaunchAgents", ItemKind::launchItem),
        user("Application Scripts", ItemKind::other),
        user("Internet Plug-Ins", ItemKind::other),
        user("Services", ItemKind::other),
        user("PreferencePanes", ItemKind::other),
        system("Application Support", ItemKind::appSupport),
        system("Caches", ItemKind::cache),
        system("Preferences", ItemKind::preferences),
        system("Logs", ItemKind::logs),
        system("Logs/DiagnosticReports", ItemKind::crash),
        system("LaunchAgents", ItemKind::launchItem),
        system("LaunchDaemons", ItemKind::launchItem),
        system("PrivilegedHelperTools", ItemKind::launchItem),
        system("Internet Plug-Ins", ItemKind::other),
        system("PreferencePanes", ItemKind::other),
        {QStringLiteral("/private/var/db/receipts"), ItemKind::receipt},
    };
    for (const QString &root : FS::userTempRoots())
        table.append({root, ItemKind::temp});
    return table;
}

// The rules run from the most specific to the loosest and the first that fits decides. No value
// means the entry is not taken for the application's.
std::optional<LeftoverFinder::Confidence> LeftoverFinder::judge(const QString &name, ItemKind kind,
                                                                const Subject &subject)
{
    const QString n = name.toLower();
    const QString &bid = subject.bundleID;

    // Rule 1: the bundle identifier, whole or as a dotted part of the name.
    if (bid.contains(QLatin1Char('.'))) {
        // An identifier without a dot is left to the token rules. For "com.foo.app",
        // "com.foo.app.plist" fits by its start, "group.com.foo.app" by its end and
        // "x.com.foo.app.db" by its middle, while "com.foo.apple" fits none. Receipts need only
        // the bare prefix, so "com.foo.appextra.bom" passes there.
        const QString dotted = QLatin1Char('.') + bid;
        if (n == bid || n.startsWith(bid + QLatin1Char('.')) || n.startsWith(bid + QLatin1Char('_'))
            || n.endsWith(dotted) || n.contains(dotted + QLatin1Char('.'))
            || (kind == ItemKind::receipt && n.startsWith(bid)))
            return Confidence::high;
    }

    // Rule 2: a group container of the same signing team that names the application.
    if (kind == ItemKind::groupContainer && subject.team) {
        // With team "abcde" and identifier "com.foo.app", "abcde.app-data" is a medium match.
        // Skipping empty parts matters because every name contains the empty string, so an
        // identifier ending in a dot would otherwise match all of the team's containers.
        const QStringList parts = bid.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (!parts.isEmpty() && n.startsWith(*subject.team + QLatin1Char('.')) && n.contains(parts.last()))
            return Confidence::medium;
    }

    // Rule 3: exactly one of the application's names.
    if (subject.tokens.contains(withoutExtension(n)) || subject.tokens.contains(n))
        return Confidence::high;

    // Rule 4: by the folder.
    if (kind == ItemKind::temp)
        return std::nullopt;
    // Crash reports must begin with a token and "-" or "_"; a token further inside the name is not
    // enough.
    if (kind == ItemKind::crash) {
        if (startsWithAny(n, subject.tokens, QLatin1Char('-')) || startsWithAny(n, subject.tokens, QLatin1Char('_')))
            return Confidence::high;
        return std::nullopt;
    }
    // A token merely contained in the name is weak evidence, so it needs five characters and gives
    // low confidence: "sketch" finds "mysketches", "box" finds nothing this way. toItems leaves
    // such matches unticked.
    if (std::any_of(subject.tokens.begin(), subject.tokens.end(),
                    [&](const QString &t) { return t.size() >= 5 && n.contains(t); }))
        return Confidence::low;
    return std::nullopt;
}

// The worker gets copies of both arguments, so the caller's may go away. The synchronous
// continuations need no event loop of the calling thread.
QFuture<QList<FileItem>> LeftoverFinder::find(const AppInfo &app, const QSet<QString> &installedIDs)
{
    return QtConcurrent::run([app, installedIDs] { return search(app, installedIDs); })
        .then(QtFuture::Launch::Sync,
              [](const QList<Match> &matches) {
                  QStringList urls;
                  urls.reserve(matches.size());
                  for (const Match &m : matches)
                      urls << m.url;
                  // Sizes come back keyed by the same paths as `url`, which is how toItems finds
                  // them; `matches` is copied to outlive this step.
                  return InstalledApps::measureSizes(urls, 6).then(
                      QtFuture::Launch::Sync,
                      [matches](const QHash<QString, qint64> &sizes) { return toItems(matches, sizes); });
              })
        .unwrap();
}
