/*
 * Gathers start-up items into one list and works out how to name, group and describe them. scanAll
 * reads launchd property lists from three folders, lets appendDesktopStartupItems add autostart
 * entries and systemd user units on an XDG home, then sorts everything by label. Names come from
 * the application bundle in the program path first and from the dotted pieces of the label second,
 * while groupKey tries the label first. Whether a unit is enabled is read from links in folders
 * beside it, so the scan and the unitLinks methods share the same helpers.
 */
#include "foundation/LaunchItem.h"

#include "foundation/FinderOrder.h"

#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/PropertyList.h"
#include "platform/apps/DesktopEntries.h"
#include "platform/apps/LoginItem.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <QHashFunctions>

#include <algorithm>
#include <vector>

namespace {

// The last component of a slash-separated path; trailing slashes are ignored.
QString lastPathComponent(const QString &path)
{
    // "/a/b//" gives "b"; the size test stops at one character, so "/" and "//" both give "/".
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p == QLatin1String("/"))
        return p;
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}

QStringList labelPieces(const QString &label)
{
    // Empty parts are skipped, so doubled or trailing dots do not shift the positions that the
    // naming methods count on.
    return label.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

QString capitalized(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Only the first letter changes: "myTool" becomes "MyTool".
    return text.left(1).toUpper() + text.mid(1);
}

const QLatin1String kAppSlash(".app/");
const QLatin1String kApp(".app");

} // namespace

QString LaunchItem::detail(Domain domain)
{
    switch (domain) {
    case Domain::userAgent:
        return Lang::pick("登录后运行", "After login");
    case Domain::systemAgent:
        return Lang::pick("任何人登录后运行", "After any login");
    case Domain::daemon:
        return Lang::pick("开机就在后台", "From startup");
    }
    return QString();
}

// Searches from the end, so the innermost bundle names the job:
// "/Applications/Foo.app/Contents/Helper.app/Contents/MacOS/h" gives "Helper", where appName gives
// "Foo".
QString LaunchItem::displayName(const QString &label, const QString &program)
{
    qsizetype at = program.lastIndexOf(kAppSlash);
    // A program path may be the bundle itself, with no slash after ".app"; this is tried only when
    // no ".app/" was found.
    if (at < 0 && program.endsWith(kApp))
        at = program.size() - kApp.size();
    if (at >= 0) {
        const QString name = lastPathComponent(program.left(at));
        if (!name.isEmpty())
            return name;
    }
    const QStringList pieces = labelPieces(label);
    // A label that is empty or made of dots alone has no pieces and is returned as it stands.
    if (pieces.isEmpty() || pieces.last().isEmpty())
        return label;
    // "com.example.updater" gives "updater"; a fourth piece is needed before the third is shown in
    // front of the last.
    if (pieces.size() < 4)
        return pieces.last();
    return capitalized(pieces.at(2)) + QStringLiteral(" · ") + pieces.last();
}

// Searches from the start, so a helper nested in a bundle is credited to the outermost
// application. Without a bundle, "example.tool" gives "tool", and "com.example.updater.agent"
// gives "Updater".
QString LaunchItem::appName(const QString &label, const QString &program)
{
    if (program.contains(kAppSlash) || program.endsWith(kApp)) {
        qsizetype at = program.indexOf(kAppSlash);
        if (at < 0)
            at = program.size() - kApp.size();
        const QString name = lastPathComponent(program.left(at));
        if (!name.isEmpty())
            return name;
    }
    const QStringList pieces = labelPieces(label);
    if (pieces.size() <= 2)
        return pieces.isEmpty() ? label : pieces.last();
    return capitalized(pieces.at(2));
}

// "com.Example.Updater.agent" and "com.example.updater.daemon" both give "com.example.updater".
// Shorter labels use the two-argument appName, which ignores shownName, so the key does not change
// with the session's language.
QString LaunchItem::groupKey() const
{
    const QStringList pieces = labelPieces(label.toLower());
    if (pieces.size() >= 3)
        return pieces.mid(0, 3).join(QLatin1Char('.'));
    return appName(label, program).toLower();
}

QString LaunchItem::advice(const QString &name, const QStringList &labels)
{
    struct Rule
    {
        std::vector<const char *> keywords;
        const char *en;
        const char *zh;
    };
    // Order matters, because the first rule with a matching keyword wins: "TeamViewer Helper" gets
    // the remote control advice, not the helper advice. Keywords must be lower-case, since the
    // text they are sought in is lowered.
    static const Rule rules[] = {
        {{"todesk", "teamviewer", "sunlogin", "anydesk", "oray", "向日葵", "rustdesk", "splashtop"},
         "Remote control: turn off when you're not using it — safer",
         "远程控制软件：不用远程时可以关掉，更安全"},
        {{"update", "updater", "keystone", "autoupdate"},
         "Auto-updater: safe to turn off; the app just won't update itself",
         "自动更新程序：关掉不影响使用，只是不会自动更新"},
        {{"uninstall", "helper", "watcher"},
         "Helper: usually fine; uninstall the app if you no longer use it",
         "辅助程序：一般不用管；App 不用了就直接卸载 App"},
        {{"vpn", "clash", "proxy", "surge", "shadowsocks", "v2ray"},
         "Network proxy: turning it off may break its connection",
         "网络代理：关掉后这个软件可能连不上网"},
        {{"driver", "audio", "printer", "logitech", "logi", "razer", "wacom"},
         "Device driver: may be needed for your hardware — leave on if unsure",
         "设备驱动：鼠标、键盘、打印机等可能要用，不确定就别关"},
    };
    // No keyword contains a space, so joining with spaces keeps one from matching across the end
    // of a name and the start of a label.
    const QString text = (QStringList{name} + labels).join(QLatin1Char(' ')).toLower();
    for (const Rule &rule : rules) {
        for (const char *keyword : rule.keywords) {
            if (text.contains(QString::fromUtf8(keyword)))
                return Lang::pick(rule.zh, rule.en);
        }
    }
    return Lang::pick("开机自动运行。不常用这个 App 可以关掉，需要时再打开",
                      "Starts automatically. Turn off if you rarely use the app");
}

// Leaves out snapshot, though operator== compares it. Items that differ only there share a hash,
// which a hash table tolerates; a field that operator== ignores must not be added, or equal items
// could hash differently.
size_t qHash(const LaunchItem &item, size_t seed) noexcept
{
    return qHashMulti(seed, item.id, item.url, item.label, item.shownName, item.program, int(item.domain),
                      int(item.source), item.systemProvided, item.isDisabled, item.runAtLoad);
}

namespace {

// The folders of `units` whose links say which units a target of the user's
// wants or requires: "<target>.wants" and "<target>.requires".
QStringList unitDependencyFolders(const QString &units)
{
    QStringList folders;
    for (const QString &path : platform::visibleEntries(units)) {
        if (path.endsWith(QLatin1String(".wants")) || path.endsWith(QLatin1String(".requires")))
            folders.append(path);
    }
    return folders;
}

// The links of `dependencyFolders` that make their targets want or require
// the unit `unitName`.
QStringList linksIn(const QStringList &dependencyFolders, const QString &unitName)
{
    QStringList links;
    for (const QString &folder : dependencyFolders) {
        const QString path = folder + QLatin1Char('/') + unitName;
        const QFileInfo link(path);
        // exists() follows a link and is false when its target is gone, so isSymLink is needed to
        // count dangling links too.
        if (link.exists() || link.isSymLink())
            links.append(path);
    }
    return links;
}

// A Linux home's start-up items: the desktop's autostart entries (switched
// off with Hidden=true; the user's entry of an id hides the system's) and the
// user's systemd units.
void appendDesktopStartupItems(QList<LaunchItem> &items)
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    if (!places.isXdg())
        return;
    // The file names of the system's entries: a user's entry of the same
    // name stands for (and hides) the system's one.
    QSet<QString> systemNames;
    // Collected before the user's folder is read, because systemProvided of the user's entries
    // depends on these names.
    for (const QString &folder : places.systemStartupFolders())
        for (const QString &path : platform::visibleEntries(folder))
            systemNames.insert(path.section(QLatin1Char('/'), -1));
    // Shared by the calls below, so the first entry read with an id wins. The user's folder must
    // therefore come before the system folders, or the system's entry would hide the user's.
    QSet<QString> seen;
    const auto autostart = [&](const QString &folder, LaunchItem::Domain domain) {
        for (const QString &path : platform::visibleEntries(folder)) {
            if (!path.endsWith(QLatin1String(".desktop")))
                continue;
            // This program's own login item is the desktop's registration of
            // it, as the system keeps it elsewhere on a Mac: no start-up item
            // of the user's to list or to warn about.
            if (domain == LaunchItem::Domain::userAgent
                && path.section(QLatin1Char('/'), -1) == platform::LoginItem::entryName())
                continue;
            const std::optional<platform::DesktopEntry> entry =
                platform::DesktopEntries::read(platform::systemLocation(path));
            // An entry that cannot be read is skipped before its id is noted, so it does not hide
            // a system entry. A hidden one is noted and listed as disabled.
            if (!entry || seen.contains(entry->id))
                continue;
            seen.insert(entry->id);
            LaunchItem item;
            item.url = path;
            item.snapshot = FileSnapshot::capture(platform::systemLocation(path));
            item.domain = domain;
            item.source = LaunchItem::Source::autostart;
            // A "foo.desktop" in the user's folder counts as provided by the system when a system
            // folder holds a "foo.desktop" as well.
            item.systemProvided =
                domain != LaunchItem::Domain::userAgent || systemNames.contains(path.section(QLatin1Char('/'), -1));
            item.label = entry->untranslatedName;
            item.shownName = entry->name;
            item.program = entry->program;
            // Either mark switches the entry off; runAtLoad stays true regardless, so isDisabled
            // alone tells whether it starts.
            item.isDisabled = entry->hidden || !entry->autostartEnabled;
            item.runAtLoad = true;
            items.append(item);
        }
    };
    autostart(places.userStartupFolder(), LaunchItem::Domain::userAgent);
    for (const QString &folder : places.systemStartupFolders())
        autostart(folder, LaunchItem::Domain::systemAgent);
    const QString units = places.userServiceFolder();
    const QStringList dependencyFolders = unitDependencyFolders(units);
    for (const QString &path : platform::visibleEntries(units)) {
        const QString name = path.section(QLatin1Char('/'), -1);
        // A service starts at log-in; a timer starts its service on a
        // schedule, as a launch agent with an interval does on a Mac. A
        // timer is known as "<name> timer", apart from the service it starts.
        const bool service = name.endsWith(QLatin1String(".service"));
        if (!service && !name.endsWith(QLatin1String(".timer")))
            continue;
        LaunchItem item;
        item.url = path;
        item.snapshot = FileSnapshot::capture(platform::systemLocation(path));
        item.domain = LaunchItem::Domain::userAgent;
        item.source = LaunchItem::Source::userUnit;
        if (service) {
            // Eight is the length of ".service", and the six below that of ".timer":
            // "sync.service" becomes "sync", and "sync.timer" becomes "sync timer".
            item.label = name.chopped(8);
        } else {
            const QString base = name.chopped(6);
            item.label = base + QStringLiteral(" timer");
            // In English shownName equals the label, so translated() is false and the name is read
            // from the label; in Chinese the text differs and is shown directly.
            item.shownName = Lang::pick(base + QStringLiteral("（定时器）"), item.label);
        }
        // The links alone decide, so a unit that no target wants or requires is listed as
        // disabled.
        item.runAtLoad = !linksIn(dependencyFolders, name).isEmpty();
        item.isDisabled = !item.runAtLoad;
        items.append(item);
    }
}

} // namespace

// Splits the path at its last slash: "/x/user/a.service" looks for "a.service" in the dependency
// folders of "/x/user".
QStringList LaunchItem::unitLinks(const QString &unitFile)
{
    return linksIn(unitDependencyFolders(unitFile.section(QLatin1Char('/'), 0, -2)),
                   unitFile.section(QLatin1Char('/'), -1));
}

QStringList LaunchItem::unitLinksTo(const QString &unitFile)
{
    // canonicalFilePath is empty for a file that does not exist. The isEmpty test below then drops
    // every link, since a dangling link also resolves to an empty path and would otherwise seem to
    // match.
    const QString unit = QFileInfo(platform::systemLocation(unitFile)).canonicalFilePath();
    QStringList links = unitLinks(unitFile);
    links.removeIf([&unit](const QString &link) {
        const QFileInfo entry(platform::systemLocation(link));
        return unit.isEmpty() || !entry.isSymLink() || entry.canonicalFilePath() != unit;
    });
    return links;
}

// Counts dangling links, plain files and links to another file too, so it can be true while
// unitLinksTo returns nothing.
bool LaunchItem::unitWanted(const QString &unitFile)
{
    return !unitLinks(unitFile).isEmpty();
}

QList<LaunchItem> LaunchItem::scanAll()
{
    const struct
    {
        QString folder; // logical path
        Domain domain;
    } folders[] = {
        {FS::userLibrary(QStringLiteral("LaunchAgents")), Domain::userAgent},
        {QStringLiteral("/Library/LaunchAgents"), Domain::systemAgent},
        {QStringLiteral("/Library/LaunchDaemons"), Domain::daemon},
    };
    QList<LaunchItem> items;
    for (const auto &f : folders) {
        for (const QString &path : platform::visibleEntries(f.folder)) {
            const QString name = path.section(QLatin1Char('/'), -1);
            const bool disabledFile = name.endsWith(QLatin1String(".plist.disabled"));
            if (!disabledFile && !name.endsWith(QLatin1String(".plist")))
                continue;
            // A file that does not yield a dictionary gives an empty map. The item is still
            // listed, labelled from its file name, with no program and runAtLoad false.
            const QVariantMap plist = PropertyList::readFile(platform::systemLocation(path)).toMap();
            LaunchItem item;
            item.url = path;
            item.snapshot = FileSnapshot::capture(platform::systemLocation(path));
            item.domain = f.domain;
            const QVariant label = plist.value(QStringLiteral("Label"));
            // Cutting at ".plist" handles both endings: "com.example.a.plist.disabled" gives
            // "com.example.a".
            item.label = label.typeId() == QMetaType::QString ? label.toString()
                                                              : name.left(name.indexOf(QLatin1String(".plist")));
            const QVariant program = plist.value(QStringLiteral("Program"));
            const QVariant arguments = plist.value(QStringLiteral("ProgramArguments"));
            // Program takes precedence over the arguments. A list that is empty or holds anything
            // but text leaves the program empty, and naming then falls back to the label.
            if (program.typeId() == QMetaType::QString) {
                item.program = program.toString();
            } else if (arguments.typeId() == QMetaType::QVariantList) {
                const QVariantList list = arguments.toList();
                const bool allText = std::all_of(list.begin(), list.end(),
                                                 [](const QVariant &v) { return v.typeId() == QMetaType::QString; });
                if (allText && !list.isEmpty())
                    item.program = list.first().toString();
            }
            const QVariant disabled = plist.value(QStringLiteral("Disabled"));
            // The file name or the Disabled key is enough to mark the job as off. The type test
            // means that text such as "true" or a number does not count; RunAtLoad is read the
            // same way.
            item.isDisabled = disabledFile || (disabled.typeId() == QMetaType::Bool && disabled.toBool());
            const QVariant runAtLoad = plist.value(QStringLiteral("RunAtLoad"));
            item.runAtLoad = runAtLoad.typeId() == QMetaType::Bool && runAtLoad.toBool();
            items.append(item);
        }
    }
    appendDesktopStartupItems(items);
    // Sorting comes after the desktop items are added, so all sources are interleaved. It goes by
    // label rather than shown name, which keeps the order independent of translated names.
    FinderOrder::sort(items, [](const LaunchItem &item) { return item.label; });
    return items;
}
