/*
 * Finds two kinds of clean-up candidates by walking folders: installer packages, and build folders
 * that belong to projects. Both walks go down through open descriptors with openat and O_NOFOLLOW,
 * so a subfolder that is a link is not entered. A path whose bytes do not survive the conversion
 * to text goes to a separate list instead of becoming a candidate. The project walk yields pairs
 * of folder and project name, which then become candidates with a note drawn from dates and
 * AI-assistant markers. The two build functions wait for their search and hand its results to
 * makeCategory().
 */
#include "cleaning/ArtifactSearch.h"

#include "cleaning/ScanMeasurements.h"
#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/ScanFolder.h"
#include "foundation/Task.h"
#include "platform/apps/PackageTypes.h"
#include "platform/files/DirectoryListing.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>
#include <algorithm>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace DeepScanner {

namespace {

QString home(const QString &relative)
{
    return FS::home() + QLatin1Char('/') + relative;
}

// Works on the text alone: "/a/b" gives "/a", and "/a" gives "/". The parent of "/" is "/" again,
// which is how aiAssistant() notices that it has reached the top.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString lowerExtension(const QString &name)
{
    // A dot in first place starts no extension: ".dmg" gives an empty string, "App.DMG" gives
    // "dmg" and "a.tar.gz" gives "gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot + 1).toLower();
}

// The kind of a directory entry without a stat where the listing tells it.
enum class EntryType { folder, link, other, unknown };

EntryType typeOf(int dirFd, const char *name, unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return EntryType::folder;
    case DT_LNK:
        return EntryType::link;
    // Some file systems do not report the type in the listing; only then is the entry looked up
    // below.
    case DT_UNKNOWN:
        break;
    default:
        return EntryType::other;
    }
    // AT_SYMLINK_NOFOLLOW describes the link itself, so the answer agrees with what DT_LNK would
    // have said. An entry that has vanished since the listing becomes unknown, which neither walk
    // enters.
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryType::unknown;
    if (S_ISDIR(st.st_mode))
        return EntryType::folder;
    return S_ISLNK(st.st_mode) ? EntryType::link : EntryType::other;
}

// --- Installer walk -------------------------------------------------------------

struct InstallerWalk
{
    // Files lying directly in this folder are exempt from the project check in consider().
    QString root;
    // The deepest level whose entries are considered; the root's own entries are level 1.
    int limit;
    QList<Candidate> *out;
    QStringList *unfaithful;
    // An installer modified before this moment gets the "over a month ago" note.
    QDateTime cutoff;
    QStringList hostExtensions; // the host's own installer packages

    // Lists the folder at `path` whose entries are at `level`; `faithful`
    // tells whether `path` gives the folder's bytes back.
    void walk(int fd, const QString &path, int level, bool faithful)
    {
        // On success the stream owns fd and closedir() releases it; only when this fails does fd
        // have to be closed by hand.
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        while (const dirent *entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue; // hidden entries (and . and ..) are skipped
            const QString name = QString::fromUtf8(entry->d_name);
            const QString full = path + QLatin1Char('/') + name;
            // One name that does not round-trip spoils every path below it, so the flag is passed
            // down and never turns true again.
            const bool fullFaithful = faithful && FS::nameRoundTrips(entry->d_name);
            const EntryType type = typeOf(::dirfd(dir), entry->d_name, entry->d_type);
            if (level > limit)
                continue;
            // A link to a folder counts as a folder here, so a link named "x.dmg" that leads to a
            // folder is not taken for an installer file. Such a link is still not entered below.
            consider(full, name, type == EntryType::folder || (type == EntryType::link && QFileInfo(full).isDir()),
                     fullFaithful);
            // Sub-folders are entered while their entries stay within the limit;
            // packages are never looked into.
            if (type == EntryType::folder && level < limit && !platform::isPackageName(entry->d_name)) {
                // Opened relative to the folder being listed; O_NOFOLLOW makes the call fail if
                // the entry has been replaced by a link since its type was read.
                const int child =
                    ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child >= 0)
                    walk(child, full, level + 1, fullFaithful);
            }
        }
        ::closedir(dir);
    }

    // Decides whether one entry is offered. The name is judged first, so the disk is asked about
    // project markers and dates only for entries with an installer extension.
    void consider(const QString &full, const QString &name, bool isFolder, bool faithful)
    {
        const QString ext = lowerExtension(name);
        if (!installerExtensions().contains(ext) && !hostExtensions.contains(ext))
            return;
        // A pkg can be a bundle, which is a folder on disk; a folder with another installer
        // extension is dropped.
        if (isFolder && ext != QLatin1String("pkg"))
            return;
        const QString parent = parentOf(full);
        // Without this exemption a stray package.json in Downloads would hide every installer
        // lying beside it.
        if (parent != root) {
            // Only the folder directly holding the file is checked: with
            // Downloads/app/package.json present, Downloads/app/tool.dmg is left out.
            for (const char *marker : {".git", "package.json", "Package.swift", "Cargo.toml"})
                if (QFileInfo::exists(parent + QLatin1Char('/') + QLatin1String(marker)))
                    return; // part of a project
        }
        if (!faithful) {
            *unfaithful << full; // the text names nothing on disk: listed, not offered
            return;
        }
        // A date that cannot be read counts as now, which leads to the more cautious "recently
        // downloaded" note.
        const QDateTime modified = FS::modificationDate(full).value_or(Clock::shared().now());
        const QString note =
            modified < cutoff ? Lang::pick("一个多月前下载的安装包，装好后就用不上了",
                                           "Downloaded over a month ago — usually not needed after installing")
                              : Lang::pick("最近下载的，确认装好了再删", "Recently downloaded — delete once installed");
        *out << Candidate{full, false, note, {}};
    }
};

// --- Project walk ---------------------------------------------------------------------

struct RuleBytes
{
    std::string name;
    std::vector<std::string> markers;
    bool inside;
};

// The rule table as UTF-8 bytes, so that the walk can compare raw entry names without making a
// QString for every folder it meets. It is built on first use, and C++ guarantees that this
// happens once even with several threads.
const std::vector<RuleBytes> &ruleBytes()
{
    static const std::vector<RuleBytes> rules = [] {
        std::vector<RuleBytes> out;
        for (const ArtifactRule &rule : artifactRules()) {
            RuleBytes r{rule.name.toStdString(), {}, rule.inside};
            for (const QString &marker : rule.markers)
                r.markers.push_back(marker.toStdString());
            out.push_back(std::move(r));
        }
        return out;
    }();
    return rules;
}

// The state of one search over all its roots: the deadline, the stop flag and the artefacts
// already seen carry over from one root to the next.
struct ArtifactWalk
{
    // Artefacts at this level are still found, but no folder at this level is entered.
    int maxLevel;
    // Measured on the monotonic clock, so a change of the system time neither shortens nor
    // stretches the budget.
    qint64 deadlineMs;
    // Set when the deadline has passed; each open level then leaves its loop, and findArtifacts()
    // starts no further root.
    bool stopped = false;
    // Canonical paths of the artefacts already reported, so that one reached twice, for example
    // through overlapping roots, appears once.
    QSet<QString> seen;
    // The artefact's path, paired with the name of the folder that holds it.
    QList<std::pair<QString, QString>> found;
    QStringList unfaithful;  // artefacts under folders whose names are not valid UTF-8
    FS::CanonicalCache keys; // each folder holding artefacts resolved once
    std::function<void(const QString &)> onFound;
    const Clock &clock = Clock::shared();
    // One listing buffer per level: a folder's listing stays open while the
    // walk descends into its subfolders (a deque: growing it moves none).
    std::deque<std::vector<char>> buffers;

    // Lists the folder open as `fd` (taken over; path `path`, its name
    // `name`), whose entries are at `level`.
    void walk(int fd, std::string &path, const std::string &name, int level)
    {
        const int dfd = fd;
        // The level is the index, and the first level is 1, so slot 0 stays unused.
        if (buffers.size() <= size_t(level))
            buffers.resize(size_t(level) + 1);
        platform::DirectoryListing listing(dfd, buffers[size_t(level)]);
        platform::DirectoryListing::Entry entry;
        while (listing.next(entry)) {
            // Tested at every entry, so that a single huge folder cannot ignore the budget. The
            // loop is left with a break because the descriptor still has to be closed after it.
            if (clock.monotonicMs() > deadlineMs) {
                stopped = true;
                break;
            }
            // Only real folders: files are passed over, links never followed.
            if (typeOf(dfd, entry.name, entry.type) != EntryType::folder)
                continue;
            const char *entryName = entry.name;
            const size_t length = std::strlen(entryName);
            const RuleBytes *rule = nullptr;
            for (const RuleBytes &r : ruleBytes()) {
                // Comparing lengths first rules out most names cheaply and makes the match exact:
                // "builds" does not match "build".
                if (r.name.size() == length && std::memcmp(r.name.data(), entryName, length) == 0) {
                    rule = &r;
                    break;
                }
            }
            // A folder with a rule's name but without its marker falls through to the checks
            // below, so an ordinary "build" folder can still be entered and searched.
            if (rule && matches(*rule, dfd, entryName)) {
                const QString full =
                    QString::fromStdString(path) + QLatin1Char('/') + QString::fromUtf8(entryName, qsizetype(length));
                // Rule names are ASCII: only a folder above can keep the text from naming it.
                if (!FS::nameRoundTrips(path)) {
                    // No canonical key is taken on this path; repeats are told by the text, so
                    // folders whose names turn into the same replacement characters are listed
                    // once.
                    if (!unfaithful.contains(full))
                        unfaithful << full;
                    continue;
                }
                const QString key = keys.canonical(full);
                if (!seen.contains(key)) {
                    seen.insert(key);
                    // For Code/shop/node_modules the second value is "shop", the name that the
                    // note shows to the user.
                    found.append({full, QString::fromStdString(name)});
                    if (onFound)
                        onFound(full);
                }
                continue; // nothing inside an artefact is examined
            }
            // This comes after the rule check on purpose: hidden artefacts such as .next are found
            // above, although hidden folders are not entered here. The 14 is the length of
            // ".photoslibrary", and testing it first keeps the subtraction from pointing before
            // the start of the name.
            if (level >= maxLevel || entryName[0] == '.' || std::strcmp(entryName, "Library") == 0
                || (length >= 14 && std::memcmp(entryName + length - 14, ".photoslibrary", 14) == 0)
                || platform::isPackageName(entryName))
                continue;
            // The parent's descriptor stays open during the descent, so the walk holds at most one
            // per level. A folder that cannot be opened is passed over.
            const int child = ::openat(dfd, entryName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                continue;
            // One string serves the whole recursion: the child's name is appended, and the old
            // length is restored after the descent. Without the restoring, the next sibling's path
            // would still contain this child.
            const size_t before = path.size();
            path += '/';
            path.append(entryName, length);
            walk(child, path, std::string(entryName, length), level + 1);
            path.resize(before);
            if (stopped)
                break;
        }
        ::close(dfd);
    }

    // Any one marker is enough. "venv" needs "venv/pyvenv.cfg" inside it, "target" needs a
    // Cargo.toml beside it, and DerivedData has no marker and matches by name alone.
    static bool matches(const RuleBytes &rule, int parentFd, const char *folder)
    {
        if (rule.markers.empty())
            return true;
        for (const std::string &marker : rule.markers) {
            const std::string relative = rule.inside ? std::string(folder) + '/' + marker : marker;
            // Asked relative to the open parent, so no full path has to be built and resolved for
            // each marker.
            if (::faccessat(parentFd, relative.c_str(), F_OK, 0) == 0)
                return true;
        }
        return false;
    }
};

} // namespace

// --- Tables --------------------------------------------------------------------------------

const QList<ArtifactRule> &artifactRules()
{
    // Markers keep common names such as "build" or "target" from matching folders that no build
    // tool made. Rule names have to stay ASCII, because the walk relies on that when it checks
    // only the path above an artefact for round-tripping.
    static const QList<ArtifactRule> rules = {
        {"node_modules", {"package.json"}, false},
        {".next", {"package.json"}, false},
        {".nuxt", {"package.json"}, false},
        {".turbo", {"package.json"}, false},
        {".parcel-cache", {"package.json"}, false},
        {".svelte-kit", {"package.json"}, false},
        {".venv", {"pyvenv.cfg"}, true},
        {"venv", {"pyvenv.cfg"}, true},
        {"target", {"Cargo.toml"}, false},
        {".build", {"Package.swift"}, false},
        {"Pods", {"Podfile"}, false},
        {"DerivedData", {}, false},
        {".gradle", {"build.gradle", "build.gradle.kts"}, false},
        {"build", {"build.gradle", "build.gradle.kts", "settings.gradle", "settings.gradle.kts"}, false},
    };
    return rules;
}

const QList<std::pair<QString, QString>> &aiMarkers()
{
    // The order decides between several markers in one folder: with both AGENTS.md and CLAUDE.md
    // present the answer is Codex. markerIn() refers to the entries by index.
    static const QList<std::pair<QString, QString>> markers = {
        {"AGENTS.md", "Codex"},
        {".codex", "Codex"},
        {"CLAUDE.md", "Claude Code"},
        {".claude", "Claude Code"},
        {".cursor", "Cursor"},
        {".cursorrules", "Cursor"},
        {".windsurfrules", "Windsurf"},
        {"GEMINI.md", "Gemini"},
        {".aider.conf.yml", "Aider"},
        {".github/copilot-instructions.md", "Copilot"},
        {".trae", "Trae"},
        {".kiro", "Kiro"},
    };
    return markers;
}

const QSet<QString> &installerExtensions()
{
    // Has to stay lower case, because names are lowered before they are looked up here.
    static const QSet<QString> extensions = {"dmg", "pkg", "mpkg", "xip", "ipsw", "iso"};
    return extensions;
}

const QStringList &projectRootNames()
{
    // Several names differ only in case. Where the volume ignores case, "Code" and "code" are one
    // folder, and projectRoots() returns it under both spellings.
    static const QStringList names = {"Desktop", "Documents", "Developer", "Projects", "projects", "Code",
                                      "code",    "dev",       "work",      "Work",     "src",      "repos",
                                      "GitHub",  "github",    "workspace", "Sites"};
    return names;
}

QStringList projectRoots()
{
    QStringList roots;
    for (const QString &name : projectRootNames()) {
        const QString path = home(name);
        // isDir() follows links, so a linked root is still returned here; it is turned away later,
        // when findArtifacts() opens it.
        if (QFileInfo(path).isDir())
            roots << path;
    }
    return roots;
}

// --- Installers -----------------------------------------------------------------------------

QList<Candidate> installerCandidates(QStringList *unfaithful)
{
    QStringList skipped;
    QList<Candidate> candidates;
    // 2592000 seconds are 30 days, so an installer modified 31 days ago counts as old.
    const QDateTime cutoff = Clock::shared().now().addSecs(-2592000);
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    // Level 2 reaches one subfolder down, as in Downloads/tools/app.dmg; on the Desktop only
    // direct entries count.
    const std::pair<QString, int> roots[] = {{places.userFolder(platform::UserFolder::downloads), 2},
                                             {places.userFolder(platform::UserFolder::desktop), 1}};
    for (const auto &[root, limit] : roots) {
        const int fd = FS::openScanFolder(root); // never through a link at or above it
        if (fd < 0)
            continue;
        InstallerWalk walk{root, limit, &candidates, &skipped, cutoff, places.installerPackageExtensions()};
        // The walk takes over fd, so it is not closed here. The root's path started out as text,
        // hence it counts as faithful.
        walk.walk(fd, root, 1, true);
    }
    if (unfaithful)
        *unfaithful << skipped;
    const QString applications = QStringLiteral("/Applications");
    // A folder that cannot be listed gives no names, and the installers found so far are still
    // returned. The listing goes through systemLocation(), while the candidates carry the plain
    // /Applications path.
    QStringList names = FS::scanFolderNames(platform::systemLocation(applications)).value_or(QStringList());
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &name : std::as_const(names)) {
        // Matches "Install macOS Sonoma.app", for example; both tests are case-sensitive.
        if (name.startsWith(QStringLiteral("Install macOS")) && name.endsWith(QStringLiteral(".app")))
            candidates << Candidate{
                applications + QLatin1Char('/') + name,
                false,
                Lang::pick("macOS 安装器，升级完成后可以删除", "macOS installer — safe to remove after upgrading"),
                {}};
    }
    return candidates;
}

JunkCategory buildInstallers()
{
    QStringList unfaithful;
    // result() waits for the search to end, so the local list captured by reference outlives the
    // lambda.
    const QList<Candidate> candidates =
        QtConcurrent::run([&unfaithful] { return installerCandidates(&unfaithful); }).result();
    return makeCategory(categoryTable()[installers], candidates, unfaithful);
}

// --- Project artefacts ------------------------------------------------------------------------

QList<std::pair<QString, QString>> findArtifacts(const QStringList &roots, int maxLevel, double timeBudget,
                                                 QStringList *unfaithful,
                                                 const std::function<void(const QString &)> &found)
{
    ArtifactWalk walk;
    walk.onFound = found;
    walk.maxLevel = maxLevel;
    // One deadline covers all roots: a budget of 15 gives 15000 ms in total, and a slow early root
    // leaves less for the later ones.
    walk.deadlineMs = walk.clock.monotonicMs() + qint64(timeBudget * 1000.0);
    for (const QString &root : roots) {
        if (walk.stopped)
            break;
        const int fd = FS::openScanFolder(root); // never through a link at or above it
        if (fd < 0)
            continue;
        std::string path = root.toStdString();
        // The root's own name is the project name for artefacts lying directly in it:
        // Code/node_modules is reported with "Code".
        walk.walk(fd, path, FS::lastComponent(root).toStdString(), 1);
    }
    if (unfaithful)
        *unfaithful << walk.unfaithful;
    return walk.found;
}

namespace {

// The content modification date, as FS::modificationDate reads it, but as an
// instant (UTC): the notes only compare dates and count days, and a date in
// local time would be converted again for every comparison.
std::optional<QDateTime> modifiedAt(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(platform::openablePath(path)).constData(), &st) != 0)
        return std::nullopt;
    // The nanoseconds are cut to whole milliseconds, the finest step that QDateTime holds.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
}

// The assistant of the first marker in table order that exists in `folder`,
// each marker tried by its full path.
std::optional<QString> probeMarkers(const QString &folder)
{
    for (const auto &[marker, assistant] : aiMarkers()) {
        if (QFileInfo::exists(folder + QLatin1Char('/') + marker))
            return assistant;
    }
    return std::nullopt;
}

// The same answer from one listing of the folder: only the markers whose
// names it holds are tried, relative to the open folder (a link counts only
// when what it points at exists, as by full path). A folder that cannot be
// listed is probed marker by marker.
std::optional<QString> markerIn(const QString &folder)
{
    // O_NOFOLLOW is absent here, unlike in the walks: a link to a folder is read like its target,
    // as a probe by full path would do.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return probeMarkers(folder);
    const QList<std::pair<QString, QString>> &markers = aiMarkers();
    // The part of each marker that a listing can show, under the same index as in aiMarkers():
    // ".github/copilot-instructions.md" gives ".github".
    static const std::vector<QByteArray> firstComponents = [] {
        std::vector<QByteArray> names;
        for (const auto &[marker, assistant] : aiMarkers())
            names.push_back(marker.section(QLatin1Char('/'), 0, 0).toUtf8());
        return names;
    }();
    // Filled in the order of the listing but read in table order at the end, so the file system's
    // order has no influence on the answer.
    std::vector<bool> present(size_t(markers.size()), false);
    // Kept for each thread, so that repeated calls reuse the memory.
    thread_local std::vector<char> buffer;
    platform::DirectoryListing listing(fd, buffer);
    platform::DirectoryListing::Entry entry;
    while (listing.next(entry)) {
        for (size_t i = 0; i < firstComponents.size(); ++i) {
            if (present[i] || firstComponents[i] != entry.name)
                continue;
            const QByteArray relative = markers.at(qsizetype(i)).first.toUtf8();
            // Tests the whole marker: a .github folder without copilot-instructions.md leaves this
            // false.
            present[i] = ::faccessat(fd, relative.constData(), F_OK, 0) == 0;
        }
    }
    const bool listed = listing.error() == 0;
    ::close(fd);
    // A listing that broke off may have missed an earlier marker, so what it found is dropped and
    // the paths are tried instead.
    if (!listed)
        return probeMarkers(folder);
    for (size_t i = 0; i < present.size(); ++i) {
        if (present[i])
            return markers.at(qsizetype(i)).second;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> aiAssistant(const QString &folder)
{
    AIMarkerProbes probes;
    return aiAssistant(folder, probes);
}

// The nearest folder with a marker wins. For Code/shop/web in the home folder, web, shop and Code
// are tried in turn, and the search then ends because the next parent is the home folder.
std::optional<QString> aiAssistant(const QString &folder, AIMarkerProbes &probes)
{
    const QString homePath = FS::home();
    // A trailing slash would make parentOf() return the same folder again and waste one of the
    // three steps.
    QString current = QDir::cleanPath(folder);
    for (int checked = 0; checked < 3; ++checked) {
        auto it = probes.constFind(current);
        // An empty answer is stored too, so a folder without markers is not probed again.
        if (it == probes.constEnd())
            it = probes.insert(current, markerIn(current));
        if (*it)
            return *it;
        const QString parent = parentOf(current);
        if (parent == homePath || parent == current)
            return std::nullopt;
        current = parent;
    }
    return std::nullopt;
}

Candidate projectCandidate(const QString &url, const QString &name, const QDateTime &cutoff)
{
    AIMarkerProbes probes;
    return projectCandidate(url, name, cutoff, probes);
}

Candidate projectCandidate(const QString &url, const QString &name, const QDateTime &cutoff, AIMarkerProbes &probes)
{
    const QDateTime now = Clock::shared().now();
    const QString parent = parentOf(url);
    std::optional<QDateTime> lastUsed;
    // A folder's own date moves when entries directly in it are added, removed or renamed, not
    // when a file deeper down changes. Both the artefact and its project folder are therefore
    // read, and the later date counts.
    for (const QString &path : {url, parent}) {
        const std::optional<QDateTime> modified = modifiedAt(path);
        if (modified && (!lastUsed || *modified > *lastUsed))
            lastUsed = modified;
    }
    // If neither date can be read, the project counts as used now and gets the "used recently"
    // note.
    const QDateTime used = lastUsed.value_or(now);
    // Whole days, rounded down: 8000000 seconds give 92.
    const qint64 days = used.secsTo(now) / 86400;

    QString note;
    // Comes before the age test, so a project with a marker gets the advice to keep it however old
    // it is.
    if (const std::optional<QString> assistant = aiAssistant(parent, probes))
        note =
            Lang::pick(*assistant + QStringLiteral(" 参与的项目「") + name + QStringLiteral("」，可能还在做，建议保留"),
                       QStringLiteral("“") + name + QStringLiteral("” was worked on with ") + *assistant
                           + QStringLiteral(" — likely in progress, keep it"));
    else if (used < cutoff)
        note = Lang::pick(QStringLiteral("项目「") + name + QStringLiteral("」已 ") + QString::number(days)
                              + QStringLiteral(" 天没动过，只删依赖不删代码，重新安装即可恢复"),
                          QStringLiteral("“") + name + QStringLiteral("” untouched for ") + QString::number(days)
                              + QStringLiteral(" days — only dependencies are removed, code stays"));
    else
        note = Lang::pick(QStringLiteral("项目「") + name + QStringLiteral("」最近还在用"),
                          QStringLiteral("“") + name + QStringLiteral("” was used recently"));
    return Candidate{url, false, note, {}};
}

JunkCategory buildDevArtifacts()
{
    QStringList unfaithful;
    // Each artefact is measured as soon as the walk finds it, beside the walk.
    ScanMeasurements measurements;
    const QList<std::pair<QString, QString>> found =
        QtConcurrent::run(Task::inherit(Task::current(), [&unfaithful, &measurements] {
            // With a root's own entries at level 1, a limit of 6 still finds
            // Code/a/b/c/d/e/node_modules. The 15 is the budget in seconds for all roots together.
            return findArtifacts(projectRoots(), 6, 15, &unfaithful,
                                 [&measurements](const QString &url) { measurements.prefetch(url); });
        })).result();
    // 7776000 seconds are 90 days.
    const QDateTime cutoff = Clock::shared().now().addSecs(-7776000);
    QList<Candidate> candidates;
    // Shared by all candidates, so that node_modules and .next of one project look up their common
    // folders once.
    AIMarkerProbes probes;
    for (const auto &[url, name] : found)
        candidates << projectCandidate(url, name, cutoff, probes);
    // The measurements begun during the walk are handed on here, so the object has to live until
    // this call.
    return makeCategory(categoryTable()[devArtifacts], candidates, unfaithful, &measurements);
}

} // namespace DeepScanner
