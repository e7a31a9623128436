/*
 * Finds reclaimable files in seven categories and returns them measured, without removing
 * anything. A builder gathers candidate paths from known places, folder listings or a tool's
 * output, and decides whether they start out selected. makeCategory then drops protected, kept and
 * repeated paths, measures the rest and turns them into items. scanAll runs the builders side by
 * side and returns their categories in a fixed order. The builders find their texts and size
 * limits by position in categoryTable, so that table and its indexes must stay in step.
 */
#include "cleaning/DeepScanner.h"

#include "cleaning/AISpace.h"
#include "cleaning/JunkCategoryTexts.h"
#include "cleaning/OwnerChecks.h"
#include "cleaning/ScanMeasurements.h"
#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Lang.h"
#include "foundation/NamedColor.h"
#include "foundation/RunningApps.h"
#include "foundation/ScanFolder.h"
#include "foundation/Task.h"
#include "platform/processes/ProcessInfo.h"
#include "platform/system/HostPlaces.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DeepScanner {

namespace {

QString home(const QString &relative)
{
    return FS::home() + QLatin1Char('/') + relative;
}

// Follows links, so a link whose target is gone counts as absent. isRealFolder below is the test
// that does not follow one.
bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// One entry of a folder listing: its decoded name, and whether that name
// gives the entry's bytes back (see FS::nameRoundTrips).
struct EntryName
{
    QString name;
    bool faithful;
};

// Entry names of a folder, or nothing when it cannot be listed.
std::optional<QList<EntryName>> entryNames(const QString &folder)
{
    // Never through a link at the folder's place (or, in the home, above it).
    const int fd = FS::openScanFolder(folder);
    // Once fdopendir succeeds the stream owns the descriptor and closedir closes it. If it fails,
    // the descriptor is still ours and has to be closed here.
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    QList<EntryName> names;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names << EntryName{QString::fromUtf8(entry->d_name), FS::nameRoundTrips(entry->d_name)};
    }
    ::closedir(dir);
    // An empty folder gives an empty list, which is not the same as nullopt: buildSandboxCaches
    // reports the latter as unreadable.
    return names;
}

// Selected without a note, or unselected with the running note at the first
// running owner.
Candidate ownedCandidate(const QString &path, const QStringList &owners)
{
    Candidate candidate{path, true, std::nullopt, owners};
    // One running owner is enough. With owners A, B and C of which B and C run, the loop stops at
    // B, and the candidate is unselected and marked as held. An empty owner list leaves it
    // selected.
    for (const QString &owner : owners) {
        if (RunningApps::isRunning(owner)) {
            candidate.selected = false;
            candidate.heldForRunningOwner = true;
            candidate.note = JunkCategoryTexts::note(JunkCategoryTexts::Note::running);
            break;
        }
    }
    return candidate;
}

// A pool apart from Qt's global one. scanAll blocks until its builders finish, so if it ran on a
// global thread while the builders queued for the same pool, the waiting could use up the threads
// they need. Seven threads let all seven builders run at once. The pool is never deleted, so its
// destructor does not wait for work at exit.
QThreadPool &builderPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(7);
        return p;
    }();
    return *pool;
}

// A UUID as simulator devices are named: 8-4-4-4-12 hexadecimal digits.
bool isDeviceUDID(const QString &udid)
{
    // The anchors match only the very ends of the text, whereas $ would also accept a trailing
    // line break. Since only hexadecimal digits and hyphens pass, the identifier cannot contain a
    // slash or dots and stays a single path component.
    static const QRegularExpression uuid(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return uuid.match(udid).hasMatch();
}

// lstat looks at the entry itself, so a link to a folder is refused, as is a path that does not
// exist.
bool isRealFolder(const QString &path)
{
    struct stat st;
    return ::lstat(path.toUtf8().constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// The builders index this list with enumerators such as sandboxCache and media, so a row moved or
// inserted without changing them would give a category another one's texts and limit. The last
// number is the smallest size shown: with 1048576, an item of 1048575 bytes is dropped, and with 1
// only empty items are. Both languages are stored and the choice is made when a category is built.
const QList<CategoryRow> &categoryTable()
{
    static const QList<CategoryRow> rows = {
        {"sandboxCache", "沙盒应用缓存", "Sandboxed App Caches",
         "微信、QQ 音乐、WPS、系统服务等放在容器里的缓存，删除后自动重建",
         "Caches inside app containers (WeChat, music apps, system services) — rebuilt automatically",
         "shippingbox.and.arrow.backward.fill", NamedColor::orange(), false, 1048576},
        {"moreCaches", "更多应用与开发缓存", "More App & Developer Caches",
         "包管理器下载缓存、更新器缓存、音乐流媒体缓存、iPhone 固件等，删除后需要时会重新下载",
         "Package manager caches, updater caches, streaming caches, iPhone firmware — re-downloaded when needed",
         "tray.full.fill", NamedColor::teal(), false, 1},
        {"aiRuntime", "AI 运行环境与本地模型", "AI Runtimes & Local Models",
         "Claude 虚拟机、Codex 运行时、本地模型。全部默认不勾；会话、记忆、配置和项目一律不碰",
         "Claude VM, Codex runtime, local models. Never pre-selected; sessions, memory, settings and projects are "
         "never touched",
         "cpu.fill", NamedColor::purple(), true, 52428800},
        {"installers", "安装包与系统安装器", "Installers",
         "下载和桌面里的 .dmg / .pkg / 固件，以及旧的 macOS 安装器。都不默认勾选，装好了再自己勾",
         ".dmg / .pkg / firmware in Downloads and Desktop, plus old macOS installers. Nothing is pre-selected",
         "shippingbox.fill", NamedColor::brown(), true, 1048576},
        {"devArtifacts", "项目依赖与构建产物", "Project Dependencies & Builds",
         "只列 node_modules、.venv、target 等依赖目录，从不碰源代码；AI 助手做的项目会标出来，全部默认不勾",
         "Only dependency folders like node_modules, .venv, target — never source code; AI-agent projects are "
         "flagged; nothing pre-selected",
         "hammer.circle.fill", NamedColor::indigo(), true, 10485760},
        {"media", "可重新下载的媒体", "Re-downloadable Media",
         "动态壁纸视频、音乐 App 下载的歌曲。确认不需要离线使用再删",
         "Aerial videos and downloaded songs. Delete if you don't need them offline", "play.rectangle.fill",
         NamedColor::pink(), true, 52428800},
        {"simulators", "不可用的模拟器", "Unavailable Simulators", "对应的 iOS 版本已经删除，这些模拟器打不开了",
         "Their iOS runtimes are gone, so they can't run anymore", "iphone.slash", NamedColor::gray(), true, 1},
    };
    return rows;
}

// --- Kept AI data ---------------------------------------------------------------

QStringList keptAIPaths()
{
    // Two groups: dot folders directly in the home, then folders under Application Support. They
    // are listed whether or not they exist. By the rule in KeptAIData::contains, an entry also
    // shields what lies inside it and the folders above it, so adding one here can remove
    // candidates from several categories.
    QStringList paths;
    for (const char *name : {".codex", ".claude", ".cursor", ".gemini", ".continue", ".windsurf", ".aider", ".copilot",
                             ".trae", ".kiro", ".qwen"})
        paths << home(QString::fromLatin1(name));
    for (const char *name :
         {"Codex", "Claude/claude-code", "Claude/claude-code-sessions", "Claude/local-agent-mode-sessions",
          "Claude/Claude Extensions", "Cursor/User", "Code/User", "Windsurf/User", "Trae/User"})
        paths << FS::userLibrary(QStringLiteral("Application Support/") + QString::fromLatin1(name));
    return paths;
}

// Resolves the kept folders once, so that one object can answer many lookups cheaply. The support
// folder is stored as written, because it is compared with the cleaned path and not with the
// resolved one.
KeptAIData::KeptAIData()
    : m_supportFolder(FS::userLibrary(QStringLiteral("Application Support")))
{
    FS::CanonicalCache keys; // the kept folders share a few parents, each resolved once
    for (const QString &kept : keptAIPaths())
        m_kept << keys.canonical(kept);
}

bool KeptAIData::contains(const QString &path) const
{
    // Both forms are needed: the cleaned text decides the cache exception, and the resolved path
    // decides whether the location falls among the kept folders even when it is reached through a
    // link.
    const QString clean = QDir::cleanPath(path);
    return contains(clean, FS::canonicalPath(clean));
}

bool KeptAIData::contains(const QString &clean, const QString &key) const
{
    // Asked for every location a scan finds: no string is built on the way.
    const QStringView last = QStringView(clean).mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
    // An application's own cache folder may be offered even if the application's folder is kept.
    // Dropping the last two parts must leave exactly the support folder: for a listed cache name
    // N, "Application Support/Codex/N" is let through, while "Application Support/Codex/x/N"
    // leaves "Application Support/Codex" and goes on to the kept test.
    if (AISpace::cacheFolderNames().contains(last.toString())) {
        const QString grandparent = clean.section(QLatin1Char('/'), 0, -3);
        if (grandparent == m_supportFolder)
            return false;
    }
    // `inner` lies strictly inside `outer`.
    const auto inside = [](const QString &inner, const QString &outer) {
        // The length test comes first because it makes the character access valid. Requiring a
        // slash at that position keeps ".claude2/x" from counting as inside ".claude".
        return inner.size() > outer.size() && inner.at(outer.size()) == QLatin1Char('/') && inner.startsWith(outer);
    };
    for (const QString &k : m_kept) {
        // The test runs both ways, since removing a parent would take the kept folder with it:
        // "Application Support/Cursor" is refused because "Cursor/User" below it is kept.
        if (key == k || inside(key, k) || inside(k, key))
            return true;
    }
    return false;
}

// Resolves the whole kept list again on each call. Code that checks many paths should hold one
// KeptAIData instead, as makeCategory does.
bool isKeptAIData(const QString &path)
{
    return KeptAIData().contains(path);
}

// --- The finisher ---------------------------------------------------------------

JunkCategory makeCategory(const CategoryRow &row, const QList<Candidate> &candidates, const QStringList &unfaithful,
                          ScanMeasurements *measurements)
{
    JunkCategory category;
    category.id = row.id;
    category.title = Lang::pick(row.titleZh, row.titleEn);
    category.subtitle = Lang::pick(row.subtitleZh, row.subtitleEn);
    category.symbol = row.symbol;
    category.color = row.color;
    category.review = row.review;

    // Read once for the category, so all its candidates are judged by the same exclusions and kept
    // folders.
    const QStringList exclusions = DeletionEngine::userExclusions();
    const KeptAIData kept;
    FS::CanonicalCache keys; // each parent folder resolved once
    QSet<QString> seen;
    QStringList blocked;
    QList<Candidate> remaining;
    for (const Candidate &candidate : candidates) {
        // The resolved path serves as the candidate's identity: two spellings or links that lead
        // to the same folder share a key, and the first candidate wins.
        const QString key = keys.canonical(candidate.url);
        const QString clean = QDir::cleanPath(candidate.url);
        // Protection is tested on the path as written and as resolved. The key is reused for the
        // kept test when cleaning changed nothing; a path such as "a//b" becomes "a/b" and is
        // resolved again.
        if (DeletionEngine::isProtectedPlace(FS::normalizePath(candidate.url), key, exclusions)
            || kept.contains(clean, clean == candidate.url ? key : keys.canonical(clean)))
            continue;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Without full disk access a container is reported as unchecked and the category asks for
        // access, instead of showing a size that could not be measured. The key is already in the
        // seen set, so a repeated path is reported once.
        if (FS::isInContainers(candidate.url) && !FS::hasFullDiskAccess()) {
            blocked << candidate.url;
            category.needsFDA = true;
            continue;
        }
        remaining << candidate;
    }

    QStringList urls;
    for (const Candidate &candidate : remaining)
        urls << candidate.url;
    // Seen from when its measuring began (see JunkScanner::annotate).
    const QDateTime now = Clock::shared().now();
    const QHash<QString, FS::Measurement> measured =
        measurements ? measurements->measureAll(urls, 6) : FS::measureAll(urls, 6);

    // The notes in the current language, chosen once for all items.
    const QString incomplete = JunkCategoryTexts::note(JunkCategoryTexts::Note::incomplete);
    const QString needsAdmin = JunkCategoryTexts::note(JunkCategoryTexts::Note::needsAdmin);
    QStringList unchecked;
    QList<FileItem> items;
    for (const Candidate &candidate : remaining) {
        const auto it = measured.constFind(candidate.url);
        if (it == measured.constEnd())
            continue;
        const FS::Measurement &m = *it;
        // Gathered before the size test, so an item that is then dropped as too small still
        // reports the parts of it that could not be read. A single cancelled measurement marks the
        // whole category as cancelled.
        unchecked << m.coverage.unchecked;
        category.scanCancelled =
            category.scanCancelled || m.coverage.cancelled || m.status == FS::Measurement::Status::cancelled;
        if (m.bytes < row.minimumSize)
            continue;
        const bool complete = m.status == FS::Measurement::Status::complete;
        const bool admin = needsAdminToDelete(candidate.url);
        FileItem item;
        item.url = candidate.url;
        item.size = m.bytes;
        item.kind = ItemKind::cache;
        // An item starts out selected only if its size is complete, no administrator rights are
        // needed and it holds no offline data. The held mark obeys the same condition, so it does
        // not appear on an item that would have stayed unselected even with its owner closed.
        const bool measuredOK = complete && !admin && !m.containsOfflineData;
        item.selected = candidate.selected && measuredOK;
        item.heldForRunningOwner = candidate.heldForRunningOwner && measuredOK;
        // Only one note is shown, and problems with the item outrank the builder's text: an
        // incomplete measurement first, then the need for administrator rights. An item unselected
        // only for its offline data keeps the candidate's note.
        if (!complete)
            item.note = incomplete;
        else if (admin)
            item.note = needsAdmin;
        else
            item.note = candidate.note;
        item.stoppedOwnerIDs = candidate.owners;
        item.snapshot = FileSnapshot::capture(candidate.url);
        item.scannedAt = ScanMeasurements::seenFrom(measurements, candidate.url, now);
        items << item;
    }
    // The stable sort leaves items of equal size in the order the builder gave them, so the list
    // does not shuffle between scans.
    std::stable_sort(items.begin(), items.end(), [](const FileItem &a, const FileItem &b) { return a.size > b.size; });
    category.items = items;

    for (const QString &path : unfaithful)
        category.uncheckedReasons.insert(path, ScanCoverage::nameNotTextReason());
    // A path may have been reported by more than one source, so duplicates are removed before the
    // list is sorted.
    QStringList all = blocked + unchecked + unfaithful;
    all.removeDuplicates();
    all.sort();
    category.unchecked = all;
    return category;
}

// --- 1. Sandboxed app caches ------------------------------------------------------

JunkCategory buildSandboxCaches()
{
    const QString own = platform::ownBundleIdentifier();
    struct Location
    {
        QString root;
        QString subPath;
        bool group;
    };
    // A Mac-layout home keeps sandboxed applications' caches inside their
    // containers; a Linux home keeps each Flatpak application's cache in the
    // "cache" folder of its ~/.var/app/<id>, the id naming the application.
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    const QList<Location> locations =
        places.isXdg()
            ? QList<Location>{{places.containersRoot(), QStringLiteral("cache"), false}}
            : QList<Location>{
                {FS::userLibrary(QStringLiteral("Containers")), QStringLiteral("Data/Library/Caches"), false},
                {FS::userLibrary(QStringLiteral("Group Containers")), QStringLiteral("Library/Caches"), true},
            };
    QStringList unreadable;
    QStringList unfaithful;
    QList<Candidate> candidates;
    for (const Location &location : locations) {
        // A missing root is simply passed over, as the home has no such applications. A root that
        // exists but cannot be read is recorded, so that an empty result is not taken for an empty
        // disk.
        if (!AISpace::dirExists(location.root))
            continue;
        if (!FS::hasFullDiskAccess()) {
            unreadable << location.root;
            continue;
        }
        const std::optional<QList<EntryName>> names = entryNames(location.root);
        if (!names) {
            unreadable << location.root;
            continue;
        }
        for (const auto &[name, faithful] : *names) {
            if (name.startsWith(QLatin1Char('.')))
                continue;
            // Skips the program's own container; the ending is compared too because a group
            // container puts a prefix before the identifier. The empty test is essential: every
            // name ends with an empty string, so without it all containers would be skipped.
            if (!own.isEmpty() && (name == own || name.endsWith(own)))
                continue;
            // A name that does not convert back to its bytes would produce a path to some other
            // entry or to none, so it is only reported and never offered for removal.
            if (!faithful) {
                unfaithful << location.root + QLatin1Char('/') + name;
                continue;
            }
            const QString folder = location.root + QLatin1Char('/') + name + QLatin1Char('/') + location.subPath;
            if (!AISpace::dirExists(folder))
                continue;
            QString owner = name;
            if (location.group) {
                // A group container's name starts with a prefix that is not part of the
                // application's identifier: "TEAM.com.example.app" gives the owner
                // "com.example.app". A name without a dot is used whole.
                const qsizetype dot = name.indexOf(QLatin1Char('.'));
                if (dot >= 0)
                    owner = name.mid(dot + 1);
            }
            candidates << ownedCandidate(folder, {owner});
        }
    }
    JunkCategory category = makeCategory(categoryTable()[sandboxCache], candidates, unfaithful);
    // Added after makeCategory because that function assigns the unchecked list itself and is
    // never told about these roots. They therefore follow its sorted entries.
    category.unchecked << unreadable;
    if (!unreadable.isEmpty())
        category.needsFDA = true;
    return category;
}

// --- 2. More app and developer caches ---------------------------------------------

JunkCategory buildMoreCaches()
{
    // Home-relative unless marked as under ~/Library.
    struct Place
    {
        const char *path;
        bool library;
    };
    static const Place places[] = {
        {".cache/pip", false},
        {".cache/uv", false},
        {".cache/puppeteer", false},
        {".cache/yarn", false},
        {".cache/pre-commit", false},
        {".cache/go-build", false},
        {".cache/selenium", false},
        {".cache/node-gyp", false},
        {".cache/pnpm", false},
        {".cache/ms-playwright", false},
        {".cache/bazel", false},
        {".bun/install/cache", false},
        {".cargo/registry/cache", false},
        {".pnpm-store", false},
        {"pnpm/store", true},
        {".yarn/berry/cache", false},
        {".conda/pkgs", false},
        {".nuget/http-cache", false},
        {"Developer/Xcode/UserData/Previews", true},
        {"Developer/Xcode/iOS Device Logs", true},
        {"Application Support/Google/GoogleUpdater/crx_cache", true},
        {"Containers/com.tencent.QQMusicMac/Data/Library/Application Support/QQMusicMac/iRRCache", true},
        {"Containers/com.tencent.QQMusicMac/Data/Library/Application Support/QQMusicMac/iDownloadProxy", true},
        {"iTunes/iPhone Software Updates", true},
        {"iTunes/iPad Software Updates", true},
        {"iTunes/iPod Software Updates", true},
        {"Group Containers/K36BKF7T3D.group.com.apple.configurator/Library/Caches/Firmware", true},
    };
    QStringList paths;
    for (const Place &place : places) {
        const QString relative = QString::fromUtf8(place.path);
        paths << (place.library ? FS::userLibrary(relative) : home(relative));
    }
    // Only the pkgs folder of an installation is offered, not the installation, which also holds
    // its environments.
    for (const char *conda : {"miniconda3", "anaconda3", "miniforge3", "mambaforge", "opt/anaconda3", "opt/miniconda3"})
        paths << home(QString::fromLatin1(conda) + QStringLiteral("/pkgs"));

    QList<Candidate> candidates;
    for (const QString &path : paths) {
        if (!exists(path))
            continue;
        QStringList owners;
        // The owner is recognised from the path's text. A path that matches neither test has no
        // owner, so it is selected whatever programs are running.
        if (path.contains(QStringLiteral("QQMusicMac")))
            owners = {QStringLiteral("com.tencent.QQMusicMac")};
        else if (path.contains(QStringLiteral("GoogleUpdater")))
            owners = {QStringLiteral("com.google.GoogleUpdater"), QStringLiteral("com.google.Keystone"),
                      QStringLiteral("com.google.Keystone.Agent")};
        candidates << ownedCandidate(path, owners);
    }
    return makeCategory(categoryTable()[moreCaches], candidates);
}

// --- 3. AI runtimes and local models --------------------------------------------------

JunkCategory buildAIRuntimes()
{
    QList<Candidate> candidates;
    for (const AISpace::Tool &tool : AISpace::catalogue()) {
        // True as soon as one of the tool's identifiers is running; the single equals sign in the
        // condition is a deliberate assignment.
        bool running = false;
        for (const QString &id : tool.bundleIDs)
            if ((running = RunningApps::isRunning(id)))
                break;
        for (const QString &dir : tool.supportDirs) {
            // Every support folder is combined with every runtime name, so two folders and three
            // names give up to six candidates, less those that do not exist.
            for (const QString &name : tool.runtime) {
                const QString path =
                    FS::userLibrary(QStringLiteral("Application Support/") + dir + QLatin1Char('/') + name);
                if (!exists(path))
                    continue;
                // A running tool changes only the wording, since these candidates are unselected
                // in either case.
                const QString note =
                    running ? Lang::pick(tool.name + QStringLiteral(" 正在运行，退出后再清理"),
                                         tool.name + QStringLiteral(" is running — quit it first"))
                            : Lang::pick(tool.name + QStringLiteral(" 的运行环境，删除后下次使用会重新下载"),
                                         tool.name + QStringLiteral(" runtime — re-downloaded on next use"));
                candidates << Candidate{path, false, note, tool.bundleIDs};
            }
        }
    }
    const QString runtimes = home(QStringLiteral(".cache/codex-runtimes"));
    QStringList unfaithful;
    // A missing or unreadable folder counts as empty here. value_or returns the list by value,
    // which keeps it alive for the loop; iterating over the dereferenced temporary would leave the
    // loop with a destroyed list before C++23.
    for (const auto &[name, faithful] : entryNames(runtimes).value_or(QList<EntryName>())) {
        // Other entries of this folder are left alone here; the primary runtime is offered by the
        // table below. The category's size limit applies to these leftovers as well, so one of
        // 40000000 bytes falls under 52428800 and is not shown.
        if (!name.contains(QStringLiteral("-install-")))
            continue;
        const QString path = runtimes + QLatin1Char('/') + name;
        if (!faithful)
            unfaithful << path;
        else
            candidates << Candidate{
                path,
                false,
                Lang::pick("Codex 安装运行时中断留下的临时目录", "Leftover from an interrupted Codex runtime install"),
                {}};
    }
    static const std::pair<const char *, const char *> models[] = {
        {".ollama/models", "Ollama"},
        {".cache/huggingface/hub", "Hugging Face"},
        {".lmstudio/models", "LM Studio"},
        {".cache/lm-studio/models", "LM Studio"},
        {".cache/torch", "PyTorch"},
        {".cache/whisper", "Whisper"},
        {".cache/codex-runtimes/codex-primary-runtime", "Codex"},
    };
    // These locations carry no owners, so no running program is checked for them.
    for (const auto &[relative, label] : models) {
        const QString path = home(QString::fromLatin1(relative));
        if (!exists(path))
            continue;
        const QString name = QString::fromLatin1(label);
        candidates << Candidate{path,
                                false,
                                Lang::pick(name + QStringLiteral(" 的模型或运行环境，删除后需要重新下载"),
                                           name + QStringLiteral(" models/runtime — must be downloaded again")),
                                {}};
    }
    return makeCategory(categoryTable()[aiRuntime], candidates, unfaithful);
}

// --- 6. Re-downloadable media -------------------------------------------------------

JunkCategory buildMedia()
{
    struct Place
    {
        const char *path;
        const char *owner;
        const char *zh;
        const char *en;
    };
    static const Place places[] = {
        {"Application Support/com.apple.wallpaper/aerials/videos", nullptr,
         "动态壁纸和屏保视频，删除后正在用的会重新下载",
         "Aerial wallpaper/screen saver videos — the one in use is re-downloaded"},
        {"Containers/com.tencent.QQMusicMac/Data/Library/Application Support/QQMusicMac/iMusic",
         "com.tencent.QQMusicMac", "QQ 音乐下载和缓存的歌曲，删除后需要重新下载",
         "Songs downloaded by QQ Music — download again to listen offline"},
        {"Containers/com.netease.163music/Data/Caches/online_play_cache", "com.netease.163music",
         "网易云音乐在线播放缓存", "NetEase Music playback cache"},
    };
    QList<Candidate> candidates;
    for (const Place &place : places) {
        const QString path = FS::userLibrary(QString::fromUtf8(place.path));
        if (!exists(path))
            continue;
        QStringList owners;
        if (place.owner)
            owners << QString::fromLatin1(place.owner);
        // Built directly instead of through ownedCandidate: media is never selected in advance,
        // and a running owner does not replace the note. The owners are still passed on and end up
        // in the item's stoppedOwnerIDs.
        candidates << Candidate{path, false, Lang::pick(place.zh, place.en), owners};
    }
    return makeCategory(categoryTable()[media], candidates);
}

// --- 7. Unavailable simulators ----------------------------------------------------------

JunkCategory buildSimulators()
{
    QList<Candidate> candidates;
    const QString devices = FS::userLibrary(QStringLiteral("Developer/CoreSimulator/Devices"));
    // Checked first so that no external tool is started on a home without simulator devices.
    if (AISpace::dirExists(devices)) {
        const ProcessOutput out =
            CommandRunner::runAsync(QStringLiteral("/usr/bin/xcrun"),
                                    {QStringLiteral("simctl"), QStringLiteral("list"), QStringLiteral("devices"),
                                     QStringLiteral("unavailable"), QStringLiteral("-j")},
                                    15)
                .result();
        QJsonObject byRuntime;
        // A tool that fails to start, runs past the 15 second limit or exits with an error leaves
        // the object empty, as does output of another shape. The category then has no items,
        // rather than items guessed from the folders on disk.
        if (out.launched && !out.timedOut && out.status == 0) {
            const QJsonDocument doc = QJsonDocument::fromJson(out.out.toUtf8());
            if (doc.isObject() && doc.object().value(QStringLiteral("devices")).isObject())
                byRuntime = doc.object().value(QStringLiteral("devices")).toObject();
        }
        // Expects an object that maps each runtime to an array of devices. A value that is not an
        // array converts to an empty one and is passed over.
        for (auto runtime = byRuntime.constBegin(); runtime != byRuntime.constEnd(); ++runtime) {
            for (const QJsonValue &value : runtime.value().toArray()) {
                const QJsonObject device = value.toObject();
                const QJsonValue udid = device.value(QStringLiteral("udid"));
                if (!udid.isString())
                    continue;
                // The tool's output names the folder that is then pre-selected
                // for removal: only a device identifier, naming a real folder
                // directly inside Devices, is taken.
                const QString id = udid.toString();
                if (!isDeviceUDID(id))
                    continue;
                const QString folder = devices + QLatin1Char('/') + id;
                if (!isRealFolder(folder))
                    continue;
                const QJsonValue name = device.value(QStringLiteral("name"));
                // The name serves only the note; the folder comes from the identifier, so a device
                // without a name is still listed, under its identifier.
                const QString label = name.isString() ? name.toString() : id;
                candidates << Candidate{
                    folder,
                    true,
                    Lang::pick(QStringLiteral("模拟器「") + label + QStringLiteral("」对应的系统已不在，用不了了"),
                               QStringLiteral("Simulator “") + label + QStringLiteral("” has no runtime anymore")),
                    {}};
            }
        }
    }
    return makeCategory(categoryTable()[simulators], candidates);
}

// --- Scan entry ---------------------------------------------------------------------------

QList<JunkCategory> scanAll()
{
    using Builder = JunkCategory (*)();
    // This order is the order of the returned categories, whichever builder finishes first.
    static const Builder builders[] = {buildSandboxCaches, buildMoreCaches, buildAIRuntimes, buildInstallers,
                                       buildDevArtifacts,  buildMedia,      buildSimulators};
    // Taken on the calling thread, because inside the pool the current task would not be the
    // scan's. Passing it on ties the builders to the task that started the scan.
    const Task::Token parent = Task::current();
    QList<QFuture<JunkCategory>> children;
    for (Builder builder : builders)
        children << QtConcurrent::run(&builderPool(), Task::inherit(parent, [builder] { return builder(); }));
    QList<JunkCategory> categories;
    // All builders have been started before the first wait, so the scan takes about as long as the
    // slowest one. result() blocks, so this function belongs on a worker thread and not on the GUI
    // thread.
    for (QFuture<JunkCategory> &child : children)
        categories << child.result();
    return categories;
}

} // namespace DeepScanner
