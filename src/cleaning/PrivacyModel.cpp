#include "cleaning/PrivacyModel.h"

#include "foundation/CoreSettings.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/RunningAppsMonitor.h"
#include "foundation/ScanFolder.h"
#include "platform/files/RecentItems.h"
#include "platform/processes/RunningApplications.h"
#include "platform/system/HostPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QtConcurrent>
#include <algorithm>
#include <sys/stat.h>
#include <utility>

namespace {

struct Browser
{
    const char *name;
    const char *bundleID;
    const char *dataFolder; // under Library/Application Support
};

const Browser chromiumBrowsers[] = {
    {"Google Chrome", "com.google.Chrome", "Google/Chrome"},
    {"Microsoft Edge", "com.microsoft.edgemac", "Microsoft Edge"},
    {"Brave", "com.brave.Browser", "BraveSoftware/Brave-Browser"},
    {"Arc", "company.thebrowser.Browser", "Arc/User Data"},
};

// The labels of the traces and the system group, in both languages: a shown
// result takes the texts of a newly chosen language without a rescan.
enum class Label {
    history,
    lastSession,
    formHistory,
    systemTraces,
    terminalHistory,
    recentItems,
    visitedLinks,
    topSites,
    omniboxShortcuts,
    predictor,
    closedTabs,
    downloads,
    recentDocuments,
};
const struct
{
    const char *zh;
    const char *en;
} labelTexts[] = {
    {"浏览历史", "History"},
    {"上次打开的标签页", "Last session"},
    {"表单自动填充记录（默认不选）", "Form autofill history (off by default)"},
    {"系统记录", "System Traces"},
    {"终端命令历史", "Terminal history"},
    {"最近使用的项目", "Recent items"},
    {"访问记录", "Visited links"},
    {"常用网站", "Top sites"},
    {"地址栏记录", "Omnibox shortcuts"},
    {"输入预测", "Predictor"},
    {"最近关闭的标签页", "Recently closed tabs"},
    {"下载记录", "Download history"},
    {"App 最近打开的文件", "Recent documents"},
};

QString text(Label label)
{
    const auto &texts = labelTexts[int(label)];
    return Lang::pick(texts.zh, texts.en);
}

// The text in the current language when it is one of the labels in either
// language; any other text as it is.
QString relabeled(const QString &shown)
{
    for (const auto &texts : labelTexts)
        if (shown == QString::fromUtf8(texts.zh) || shown == QLatin1String(texts.en))
            return Lang::pick(texts.zh, texts.en);
    return shown;
}

QString historyLabel()
{
    return text(Label::history);
}
QString lastSessionLabel()
{
    return text(Label::lastSession);
}
QString cookiesLabel()
{
    return QStringLiteral("Cookies");
}

// Entries of a folder, hidden ones left out, by name; an unreadable or
// missing folder, or one reached through a link, lists nothing.
QStringList entries(const QString &folder)
{
    QStringList names = FS::scanFolderNames(folder).value_or(QStringList());
    names.removeIf([](const QString &name) { return name.startsWith(QLatin1Char('.')); });
    std::sort(names.begin(), names.end());
    return names;
}

// The trace test: the path exists (a folder counts) and is not protected.
std::optional<FileItem> traceItem(const QString &path, const QString &label, bool selected,
                                  const QStringList &exclusions)
{
    if (!QFileInfo::exists(path) || DeletionEngine::isProtected(path, exclusions))
        return std::nullopt;
    FileItem item;
    item.url = path;
    item.snapshot = FileSnapshot::capture(path);
    // A trace always counts at least one byte, so an empty journal still shows.
    item.size = std::max<qint64>(1, FS::allocatedSize(path).bytes);
    item.kind = ItemKind::webData;
    item.selected = selected;
    item.note = label;
    return item;
}

void add(QList<FileItem> &items, std::optional<FileItem> item)
{
    if (item)
        items << *item;
}

void addGroup(QList<PrivacyGroup> &groups, PrivacyGroup group)
{
    if (!group.items.isEmpty())
        groups << std::move(group);
}

bool isProfileFolder(const QString &name)
{
    return name == QLatin1String("Default") || name.startsWith(QLatin1String("Profile "));
}

// A real folder at `path`, not a link to one.
bool isFolder(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The traces of every "Default" and "Profile …" folder of a Chromium
// browser's data folder. A profile is entered only when it is a folder of its
// own, never through a link.
void addChromiumProfiles(QList<FileItem> &items, const QString &data, const QList<PrivacyModel::Trace> &chromium,
                         const QStringList &exclusions)
{
    for (const QString &name : entries(data)) {
        if (!isProfileFolder(name) || !isFolder(data + u'/' + name))
            continue;
        const QString profile = data + u'/' + name;
        for (const PrivacyModel::Trace &trace : chromium) {
            QString candidate = profile + u'/' + trace.file;
            // Newer versions keep the cookies in the profile's Network folder.
            if (!QFileInfo::exists(candidate) && trace.file.startsWith(QLatin1String("Cookies"))
                && isFolder(profile + QStringLiteral("/Network")))
                candidate = profile + QStringLiteral("/Network/") + trace.file;
            add(items, traceItem(candidate, trace.label, true, exclusions));
        }
    }
}

// The traces of every profile in Firefox's profiles folder; the form history
// starts unselected.
void addFirefoxProfiles(QList<FileItem> &items, const QString &profiles, const QStringList &exclusions)
{
    const PrivacyModel::Trace traces[] = {
        {QStringLiteral("cookies.sqlite"), cookiesLabel()},
        {QStringLiteral("cookies.sqlite-wal"), cookiesLabel()},
        {QStringLiteral("sessionstore.jsonlz4"), lastSessionLabel()},
    };
    for (const QString &name : entries(profiles)) {
        const QString profile = profiles + u'/' + name;
        if (!isFolder(profile))
            continue;
        for (const PrivacyModel::Trace &trace : traces)
            add(items, traceItem(profile + u'/' + trace.file, trace.label, true, exclusions));
        add(items,
            traceItem(profile + QStringLiteral("/formhistory.sqlite"), text(Label::formHistory), false, exclusions));
    }
}

PrivacyGroup systemGroup()
{
    return {QStringLiteral("system"),
            text(Label::systemTraces),
            QStringLiteral("clock.arrow.circlepath"),
            std::nullopt,
            {},
            {}};
}

QString terminalHistoryLabel()
{
    return text(Label::terminalHistory);
}

// The traces of a Linux home: the browsers in their profile folders there,
// the desktop's list of recently used files and the shells' histories.
QList<PrivacyGroup> scanHost(const platform::HostPlaces &places, const QStringList &exclusions)
{
    QList<PrivacyGroup> groups;
    const QList<PrivacyModel::Trace> chromium = PrivacyModel::chromiumTraces();
    for (const platform::BrowserPlaces &browser : places.browsers()) {
        const QString id = browser.ownerIds.value(0);
        const bool firefox = browser.family == platform::BrowserFamily::firefox;
        PrivacyGroup group{firefox ? QStringLiteral("firefox") : id,
                           browser.name,
                           firefox ? QStringLiteral("flame") : QStringLiteral("globe"),
                           id,
                           {},
                           browser.ownerIds.mid(1)};
        if (firefox)
            addFirefoxProfiles(group.items, browser.profileRoot, exclusions);
        else
            addChromiumProfiles(group.items, browser.profileRoot, chromium, exclusions);
        addGroup(groups, std::move(group));
    }
    PrivacyGroup system = systemGroup();
    add(system.items, traceItem(places.recentlyUsedList(), text(Label::recentItems), true, exclusions));
    for (const QString &history : places.shellHistories())
        add(system.items, traceItem(history, terminalHistoryLabel(), false, exclusions));
    addGroup(groups, std::move(system));
    return groups;
}

// Puts the group titles and trace labels of a result into the current
// language; true when any text changed.
bool relabel(QList<PrivacyGroup> &groups)
{
    bool changed = false;
    const auto update = [&changed](QString &shown) {
        const QString now = relabeled(shown);
        if (now != shown) {
            shown = now;
            changed = true;
        }
    };
    for (PrivacyGroup &group : groups) {
        update(group.title);
        for (FileItem &item : group.items)
            if (item.note)
                update(*item.note);
    }
    return changed;
}

// Every identifier the group's browser runs under.
QStringList runsAs(const PrivacyGroup &group)
{
    return group.bundleID ? QStringList{*group.bundleID} + group.alsoRunsAs : QStringList();
}

} // namespace

PrivacyModel::PrivacyModel(QObject *parent)
    : QObject(parent)
{
    connect(this, &PrivacyModel::groupsChanged, this, &PrivacyModel::viewChanged);
    // The orange "running" labels follow the running applications.
    connect(&RunningAppsMonitor::shared(), &RunningAppsMonitor::changed, this, &PrivacyModel::viewChanged);
    // The shown traces take the labels of a newly chosen language, their
    // selection kept; the page's other texts are read afresh with them.
    CoreSettings::language.onChanged(this, [this] {
        if (relabel(m_groups))
            emit groupsChanged();
        else
            emit viewChanged();
    });
}

QList<PrivacyModel::Trace> PrivacyModel::chromiumTraces()
{
    // Built for each scan, in the language of the moment.
    const QList<Trace> traces = [] {
        const QString history = historyLabel();
        const QString visited = text(Label::visitedLinks);
        const QString topSites = text(Label::topSites);
        return QList<Trace>{
            {QStringLiteral("History"), history},
            {QStringLiteral("History-journal"), history},
            {QStringLiteral("Visited Links"), visited},
            {QStringLiteral("Top Sites"), topSites},
            {QStringLiteral("Top Sites-journal"), topSites},
            {QStringLiteral("Shortcuts"), text(Label::omniboxShortcuts)},
            {QStringLiteral("Cookies"), cookiesLabel()},
            {QStringLiteral("Cookies-journal"), cookiesLabel()},
            {QStringLiteral("Sessions"), lastSessionLabel()},
            {QStringLiteral("Network Action Predictor"), text(Label::predictor)},
        };
    }();
    return traces;
}

std::optional<FileItem> PrivacyModel::optionalItem(const QString &path, const QString &label)
{
    return traceItem(path, label, false, DeletionEngine::userExclusions());
}

QList<PrivacyGroup> PrivacyModel::scan()
{
    const QStringList exclusions = DeletionEngine::userExclusions();
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    if (places.isXdg())
        return scanHost(places, exclusions);
    const QString library = FS::userLibrary();
    const QString support = FS::userLibrary(QStringLiteral("Application Support"));
    QList<PrivacyGroup> groups;

    // Safari.
    {
        PrivacyGroup safari{QStringLiteral("safari"),
                            QStringLiteral("Safari"),
                            QStringLiteral("safari"),
                            QStringLiteral("com.apple.Safari"),
                            {},
                            {}};
        const QString history = historyLabel();
        const Trace traces[] = {
            {QStringLiteral("Safari/History.db"), history},
            {QStringLiteral("Safari/History.db-wal"), history},
            {QStringLiteral("Safari/History.db-shm"), history},
            {QStringLiteral("Safari/LastSession.plist"), lastSessionLabel()},
            {QStringLiteral("Safari/RecentlyClosedTabs.plist"), text(Label::closedTabs)},
            {QStringLiteral("Safari/Downloads.plist"), text(Label::downloads)},
            {QStringLiteral("Containers/com.apple.Safari/Data/Library/Cookies/Cookies.binarycookies"), cookiesLabel()},
        };
        for (const Trace &trace : traces)
            add(safari.items, traceItem(library + u'/' + trace.file, trace.label, true, exclusions));
        addGroup(groups, std::move(safari));
    }

    // The Chromium family: every "Default" and "Profile …" folder.
    const QList<Trace> chromium = chromiumTraces();
    for (const Browser &browser : chromiumBrowsers) {
        const QString id = QString::fromLatin1(browser.bundleID);
        PrivacyGroup group{id, QString::fromLatin1(browser.name), QStringLiteral("globe"), id, {}, {}};
        addChromiumProfiles(group.items, support + u'/' + QString::fromLatin1(browser.dataFolder), chromium,
                            exclusions);
        addGroup(groups, std::move(group));
    }

    // Firefox: every entry of its profiles folder.
    {
        PrivacyGroup firefox{QStringLiteral("firefox"),
                             QStringLiteral("Firefox"),
                             QStringLiteral("flame"),
                             QStringLiteral("org.mozilla.firefox"),
                             {},
                             {}};
        addFirefoxProfiles(firefox.items, support + QStringLiteral("/Firefox/Profiles"), exclusions);
        addGroup(groups, std::move(firefox));
    }

    // The system's recent-items lists, recent documents and the shell history.
    {
        PrivacyGroup system = systemGroup();
        const QString lists = support + QStringLiteral("/com.apple.sharedfilelist");
        const QString recentItems = text(Label::recentItems);
        // The recent-documents folder has "Recent" in its name: it is an item
        // of its own besides its entries.
        for (const QString &name : entries(lists)) {
            if (name.contains(QLatin1String("Recent")))
                add(system.items, traceItem(lists + u'/' + name, recentItems, true, exclusions));
        }
        const QString documents = lists + QStringLiteral("/com.apple.LSSharedFileList.ApplicationRecentDocuments");
        const QString recentDocuments = text(Label::recentDocuments);
        for (const QString &name : entries(documents))
            add(system.items, traceItem(documents + u'/' + name, recentDocuments, true, exclusions));
        for (const QString &history : places.shellHistories())
            add(system.items, traceItem(history, terminalHistoryLabel(), false, exclusions));
        addGroup(groups, std::move(system));
    }
    return groups;
}

QFuture<QList<PrivacyGroup>> PrivacyModel::collect()
{
    return QtConcurrent::run(&PrivacyModel::scan);
}

QFuture<void> PrivacyModel::refresh()
{
    setScanning(true);
    QPointer<PrivacyModel> self(this);
    return collect().then(qApp, ifAlive(this, [self](const QList<PrivacyGroup> &groups) {
                              if (self)
                                  self->publish(groups);
                          }));
}

void PrivacyModel::publish(const QList<PrivacyGroup> &groups)
{
    m_groups = groups;
    // A scan started before a change of language brings the labels of the old one.
    relabel(m_groups);
    emit groupsChanged();
    setScanning(false);
    if (!m_scannedOnce) {
        m_scannedOnce = true;
        emit scannedOnceChanged();
    }
}

void PrivacyModel::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    emit scanningChanged();
}

QFuture<void> PrivacyModel::clean()
{
    // Only the browsers with selected traces are asked to quit.
    QSet<QString> asked;
    QSet<QString> browsers;
    for (const PrivacyGroup &group : std::as_const(m_groups)) {
        const QStringList ids = runsAs(group);
        browsers.unite(QSet<QString>(ids.begin(), ids.end()));
        if (std::any_of(group.items.begin(), group.items.end(), [](const FileItem &item) { return item.selected; }))
            asked.unite(QSet<QString>(ids.begin(), ids.end()));
    }
    const AppQuit::Lister instances = [asked] {
        QList<platform::RunningApplication> running;
        for (const platform::RunningApplication &app : platform::RunningApplications::shared().list()) {
            if (asked.contains(app.bundleIdentifier))
                running << app;
        }
        return running;
    };
    QPointer<PrivacyModel> self(this);
    return AppQuit::quit(instances, m_pace, this, m_opener)
        .then(QtFuture::Launch::Async,
              [browsers](bool) {
                  // Which browsers run now, whether or not they were asked to quit.
                  QSet<QString> stillRunning;
                  for (const platform::RunningApplication &app : platform::RunningApplications::shared().list()) {
                      if (browsers.contains(app.bundleIdentifier))
                          stillRunning.insert(app.bundleIdentifier);
                  }
                  // A browser writes its history, cookies and session back as
                  // it quits, often as new files: the traces are looked at
                  // again now, so that the ones chosen carry what is there.
                  return std::make_pair(stillRunning, scan());
              })
        .then(qApp, ifAlive(this,
                            [self](const std::pair<QSet<QString>, QList<PrivacyGroup>> &now) {
                                return self ? self->removeSelected(now.first, now.second) : QtFuture::makeReadyFuture();
                            }))
        .unwrap();
}

QFuture<void> PrivacyModel::removeSelected(const QSet<QString> &stillRunning, const QList<PrivacyGroup> &now)
{
    // The traces found now, by path. Only the ones the user chose take the
    // identity found now; one the scan no longer offers keeps the identity
    // it was listed with, and the engine tells that it went or changed.
    QHash<QString, FileItem> current;
    for (const PrivacyGroup &group : now) {
        for (const FileItem &item : group.items)
            current.insert(item.url, item);
    }
    DeletionEngine::RunRequest request;
    QStringList skipped;
    for (const PrivacyGroup &group : std::as_const(m_groups)) {
        QList<FileItem> selected;
        for (const FileItem &item : group.items) {
            if (item.selected)
                selected << item;
        }
        if (selected.isEmpty())
            continue;
        // A browser that still runs would write its data back: all of it stays.
        const QStringList ids = runsAs(group);
        if (std::any_of(ids.begin(), ids.end(), [&](const QString &id) { return stillRunning.contains(id); })) {
            skipped << group.title;
            continue;
        }
        for (FileItem item : std::as_const(selected)) {
            if (const auto found = current.constFind(item.url); found != current.cend()) {
                item.snapshot = found->snapshot;
                item.size = found->size;
            }
            request.items << item;
        }
    }
    request.mode = DeleteMode::permanent;
    request.recordTitle = Lang::pick("隐私清理", "Privacy clean-up");
    request.retryAsAdministrator = false;
    request.returnPermissionFailures = false;

    QPointer<PrivacyModel> self(this);
    return DeletionEngine::run(request)
        .result()
        .then(qApp, ifAlive(this,
                            [self, skipped](const RemoveResult &result) {
                                if (!self)
                                    return QtFuture::makeReadyFuture();
                                if (!skipped.isEmpty())
                                    emit self->feedback(Feedback::toastMessage(skippedToast(skipped)));
                                else
                                    emit self->feedback(Feedback::cleanup(result, cleanedTitle()));
                                RunningAppsMonitor::shared().refresh();
                                // The lists of recent items are read afresh by their service.
                                return QtConcurrent::run(&platform::restartRecentItemsService);
                            }))
        .unwrap()
        .then(qApp, ifAlive(this, [self] { return self ? self->refresh() : QtFuture::makeReadyFuture(); }))
        .unwrap();
}

QString PrivacyModel::cleanedTitle()
{
    return Lang::pick("已清除隐私痕迹", "Cleared");
}

Toast PrivacyModel::skippedToast(const QStringList &names)
{
    Toast toast;
    toast.compose([names]() -> std::pair<QString, QString> {
        return {Lang::pick(names.join(QStringLiteral("、")) + QStringLiteral(" 没有退出，已跳过"),
                           names.join(QStringLiteral(", ")) + QStringLiteral(" didn't quit — skipped")),
                Lang::pick("请先手动退出浏览器再清理，否则它会把记录写回去",
                           "Quit the browser first, otherwise it writes the data back")};
    });
    toast.symbol = QStringLiteral("exclamationmark.circle.fill");
    return toast;
}

void PrivacyModel::setItemSelected(const QString &itemId, bool selected)
{
    const QUuid id = QUuid::fromString(itemId);
    for (PrivacyGroup &group : m_groups) {
        for (FileItem &item : group.items) {
            if (item.id == id && item.selected != selected) {
                item.selected = selected;
                emit viewChanged();
                return;
            }
        }
    }
}

void PrivacyModel::setGroupSelected(const QString &groupId, bool selected)
{
    for (PrivacyGroup &group : m_groups) {
        if (group.id != groupId)
            continue;
        for (FileItem &item : group.items)
            item.selected = selected;
    }
    emit viewChanged();
}

void PrivacyModel::setAllSelected(bool selected)
{
    for (PrivacyGroup &group : m_groups) {
        for (FileItem &item : group.items)
            item.selected = selected;
    }
    emit viewChanged();
}

int PrivacyModel::selectedCount() const
{
    int count = 0;
    for (const PrivacyGroup &group : m_groups)
        count +=
            int(std::count_if(group.items.begin(), group.items.end(), [](const FileItem &i) { return i.selected; }));
    return count;
}

bool PrivacyModel::allSelected() const
{
    for (const PrivacyGroup &group : m_groups) {
        for (const FileItem &item : group.items) {
            if (!item.selected)
                return false;
        }
    }
    return true;
}

QStringList PrivacyModel::hostBrowsers() const
{
    QStringList names;
    for (const platform::BrowserPlaces &browser : platform::HostPlaces::forHome(FS::home()).browsers())
        names.append(browser.name);
    return names;
}

QVariantList PrivacyModel::groupsVariant() const
{
    RunningAppsMonitor &running = RunningAppsMonitor::shared();
    QVariantList list;
    for (const PrivacyGroup &group : m_groups) {
        QVariantList items;
        QSet<QString> labels;
        bool all = true;
        bool some = false;
        for (const FileItem &item : group.items) {
            const QString title = item.note.value_or(oneLineName(FS::lastComponent(item.url)));
            if (item.note)
                labels.insert(*item.note);
            all = all && item.selected;
            some = some || item.selected;
            items << QVariantMap{
                {QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
                {QStringLiteral("title"), title},
                {QStringLiteral("path"), oneLineName(FS::tildePath(item.url))},
                {QStringLiteral("size"), formatBytes(item.size)},
                {QStringLiteral("selected"), item.selected},
            };
        }
        QStringList sorted(labels.begin(), labels.end());
        sorted.sort();
        const QStringList ids = runsAs(group);
        list << QVariantMap{
            {QStringLiteral("id"), group.id},
            {QStringLiteral("title"), group.title},
            {QStringLiteral("symbol"), group.symbol},
            {QStringLiteral("labels"), sorted.join(QStringLiteral(" · "))},
            {QStringLiteral("running"),
             std::any_of(ids.begin(), ids.end(), [&](const QString &id) { return running.isRunning(id); })},
            {QStringLiteral("allSelected"), all},
            {QStringLiteral("someSelected"), some},
            {QStringLiteral("items"), items},
        };
    }
    return list;
}

#include "moc_PrivacyModel.cpp"
