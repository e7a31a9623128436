/*
 * Finds plug-in bundles in the system and user Library folders and describes those that don't come
 * from Apple. A single table drives the search, giving each kind its text name, its folders and
 * the extensions accepted there. scanAll() builds the owner index and the set of running bundles
 * once, then calls describe() for each matching entry; that call either fills a record or answers
 * nothing. The finished list is sorted with orphans first.
 */
#include "apps/SystemPlugin.h"

#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"
#include "foundation/FS.h"
#include "foundation/PropertyList.h"
#include "platform/apps/CodeSignature.h"
#include "platform/processes/RunningApplications.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>

namespace {

using Kind = SystemPlugin::Kind;

struct KindRow
{
    Kind kind;
    const char *raw;
    QList<SystemPlugin::Folder> folders;
};

// The rows must stand in the order of the Kind enum, because rowOf() uses the enum value as an
// index. Extensions are written in lower case, as they are compared with the result of
// lowerExtension(). The table is built on first use and its references stay valid from then on.
const QList<KindRow> &kindTable()
{
    static const QList<KindRow> table = {
        {Kind::audio,
         "audio",
         {{QStringLiteral("Audio/Plug-Ins/HAL"), {QStringLiteral("driver"), QStringLiteral("plugin")}},
          {QStringLiteral("Audio/Plug-Ins/Components"), {QStringLiteral("component")}},
          {QStringLiteral("Audio/Plug-Ins/VST"), {QStringLiteral("vst")}},
          {QStringLiteral("Audio/Plug-Ins/VST3"), {QStringLiteral("vst3")}}}},
        {Kind::inputMethod,
         "inputMethod",
         {{QStringLiteral("Input Methods"),
           {QStringLiteral("app"), QStringLiteral("bundle"), QStringLiteral("component"),
            QStringLiteral("inputplugin")}}}},
        {Kind::quickLook, "quickLook", {{QStringLiteral("QuickLook"), {QStringLiteral("qlgenerator")}}}},
        {Kind::spotlight, "spotlight", {{QStringLiteral("Spotlight"), {QStringLiteral("mdimporter")}}}},
        {Kind::prefPane, "prefPane", {{QStringLiteral("PreferencePanes"), {QStringLiteral("prefpane")}}}},
        {Kind::screenSaver,
         "screenSaver",
         {{QStringLiteral("Screen Savers"), {QStringLiteral("saver"), QStringLiteral("qtz")}}}},
        {Kind::internet,
         "internet",
         {{QStringLiteral("Internet Plug-Ins"), {QStringLiteral("plugin"), QStringLiteral("webplugin")}}}},
        {Kind::services,
         "services",
         {{QStringLiteral("Services"), {QStringLiteral("workflow"), QStringLiteral("service")}}}},
        {Kind::colorPicker, "colorPicker", {{QStringLiteral("ColorPickers"), {QStringLiteral("colorpicker")}}}},
        {Kind::kext, "kext", {{QStringLiteral("Extensions"), {QStringLiteral("kext")}}}},
    };
    return table;
}

const KindRow &rowOf(Kind kind)
{
    return kindTable().at(static_cast<int>(kind));
}

// A missing key and a value of another type both give nothing; a number is not turned into text.
// An empty string is passed on, so callers that care must test for it.
std::optional<QString> stringValue(const QVariantMap &info, const QString &key)
{
    const QVariant value = info.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The bundle's file name without its extension ("Foo" for "Foo.qlgenerator").
QString baseName(const QString &url)
{
    // Cleaning drops a trailing slash, which would otherwise leave an empty last component.
    const QString file = FS::lastComponent(QDir::cleanPath(url));
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes, so "Foo.1.vst" gives "Foo.1". A dot in first place doesn't
    // count: ".hidden" stays whole.
    return dot > 0 ? file.left(dot) : file;
}

QString lowerExtension(const QString &url)
{
    return QFileInfo(url).suffix().toLower();
}

// Cleaned bundle paths of the running applications that have one.
QSet<QString> runningBundlePaths()
{
    QSet<QString> paths;
    for (const platform::RunningApplication &app : platform::RunningApplications::shared().list()) {
        if (!app.bundlePath.isEmpty())
            paths.insert(QDir::cleanPath(app.bundlePath));
    }
    return paths;
}

} // namespace

const QList<Kind> &SystemPlugin::kinds()
{
    static const QList<Kind> all = [] {
        QList<Kind> k;
        for (const KindRow &row : kindTable())
            k << row.kind;
        return k;
    }();
    return all;
}

QString SystemPlugin::rawValue(Kind kind)
{
    return QString::fromLatin1(rowOf(kind).raw);
}

// The match is exact, including case: "kext" is found, "Kext" is not.
std::optional<Kind> SystemPlugin::kindFromRawValue(const QString &raw)
{
    for (const KindRow &row : kindTable()) {
        if (raw == QLatin1String(row.raw))
            return row.kind;
    }
    return std::nullopt;
}

const QList<SystemPlugin::Folder> &SystemPlugin::folders(Kind kind)
{
    return rowOf(kind).folders;
}

QList<SystemPlugin> SystemPlugin::scanAll()
{
    // The index and the running set are made once and shared by every describe() call, so all
    // bundles are judged against the same state.
    const AppOwnerIndex index = AppOwnerIndex::build();
    const QSet<QString> running = runningBundlePaths();
    const QString userLibrary = FS::home() + QStringLiteral("/Library");

    QList<SystemPlugin> found;
    for (const Kind kind : kinds()) {
        struct Root
        {
            QString library; // logical
            bool system;
        };
        QList<Root> roots{{QStringLiteral("/Library"), true}};
        // Kernel extensions are looked for in /Library alone; the other kinds are searched in the
        // user's Library as well.
        if (kind != Kind::kext)
            roots.append({userLibrary, false});
        for (const Root &root : roots) {
            for (const Folder &folder : folders(kind)) {
                for (const QString &entry : platform::visibleEntries(root.library + u'/' + folder.subPath)) {
                    if (!folder.extensions.contains(lowerExtension(entry)))
                        continue;
                    if (std::optional<SystemPlugin> plugin =
                            describe(platform::systemLocation(entry), kind, root.system, index, running))
                        found.append(std::move(*plugin));
                }
            }
        }
    }
    // Being stable, the sort keeps scan order for equal entries, so of two copies with the same
    // kind, name and orphan state the one in /Library comes before the user's.
    std::stable_sort(found.begin(), found.end(), sortsBefore);
    return found;
}

std::optional<SystemPlugin> SystemPlugin::describe(const QString &url, Kind kind, bool system,
                                                   const AppOwnerIndex &index, const QSet<QString> &running)
{
    // Before anything of the bundle is read, so that whatever is written
    // into it meanwhile counts as changed since the scan.
    const QDateTime scannedAt = Clock::shared().now();
    // There is no bundle object here: its information dictionary is the
    // Info.plist inside the bundle, or nothing.
    const QVariantMap info = PropertyList::readFile(url + QStringLiteral("/Contents/Info.plist")).toMap();
    const std::optional<QString> bundleID = stringValue(info, QStringLiteral("CFBundleIdentifier"));

    std::optional<QString> team;
    bool isUnsigned = false;
    // Services skip the signature check, so they have no team and are not marked unsigned.
    if (kind != Kind::services) {
        const platform::CodeSignatureInfo signature = platform::inspect(url);
        if (signature.appleAnchored)
            return std::nullopt;
        team = signature.team;
        isUnsigned = !signature.valid;
    }
    // This starts a process for each bundle, so it comes after the signature check has already
    // dropped what Apple signed. For services it is the only test of origin.
    if (isFromApplePackage(url))
        return std::nullopt;

    SystemPlugin plugin;
    plugin.url = url;
    plugin.snapshot = FileSnapshot::capture(url);
    plugin.scannedAt = scannedAt;
    plugin.kind = kind;
    plugin.bundleID = bundleID;
    const QString fileName = baseName(url);
    std::optional<QString> name = stringValue(info, QStringLiteral("CFBundleDisplayName"));
    // The second key is tried only when the first is absent. A display name that is present but
    // empty leads straight to the file name, even if CFBundleName is set.
    if (!name)
        name = stringValue(info, QStringLiteral("CFBundleName"));
    plugin.name = name && !name->isEmpty() ? *name : fileName;

    // The text passed along joins the name and the file name, so either of them can help to find
    // the owner when the identifier and team don't.
    if (const std::optional<AppOwnerIndex::Entry> owner = index.owner(bundleID, team, plugin.name + u' ' + fileName))
        plugin.owner = owner->name;

    const QFileInfo file(url);
    if (file.exists()) {
        const QDateTime modified = file.lastModified();
        if (modified.isValid())
            plugin.modified = modified;
    }
    // The build version stands in only when the short version is absent, and a bundle with neither
    // gets an empty text.
    plugin.version = stringValue(info, QStringLiteral("CFBundleShortVersionString"))
                         .value_or(stringValue(info, QStringLiteral("CFBundleVersion")).value_or(QString()));
    plugin.size = FS::allocatedSize(url).bytes;

    // An empty identifier names nothing to look for.
    const bool hasIdentity = (bundleID && !bundleID->isEmpty()) || (team && !team->isEmpty());
    // A missing owner means something only if there was an identifier or team to search with. A
    // bundle with neither is left unflagged rather than called an orphan, and so is a service.
    plugin.orphan = !plugin.owner && hasIdentity && kind != Kind::services;
    plugin.isUnsigned = isUnsigned;
    // True when the bundle itself is a running application, such as an input method. A plug-in
    // loaded inside another program's process is not noticed.
    plugin.inUse = running.contains(QDir::cleanPath(url));
    plugin.system = system;
    return plugin;
}

bool SystemPlugin::isFromApplePackage(const QString &url)
{
    const ProcessOutput output =
        CommandRunner::run(QStringLiteral("/usr/sbin/pkgutil"), {QStringLiteral("--file-info"), url}, 10, 2097152);
    // When the tool can't answer, the bundle counts as not from Apple and stays in the list.
    if (!output.launched || output.timedOut || output.status != 0)
        return false;
    for (const QString &line : output.out.split(QLatin1Char('\n'))) {
        // The match starts at the beginning of the line, so "pkgid: com.apple.pkg.Tools" counts
        // and "pkgid: org.com.apple.tools" does not.
        if (line.startsWith(QLatin1String("pkgid: com.apple.")))
            return true;
    }
    return false;
}

// Orders by orphan state, then kind, then name without regard to case. Kinds are compared by their
// text, not by enum order, so "colorPicker" follows directly after "audio". Equal entries give
// false both ways, as the sort requires.
bool SystemPlugin::sortsBefore(const SystemPlugin &a, const SystemPlugin &b)
{
    if (a.orphan != b.orphan)
        return a.orphan;
    const QString ka = rawValue(a.kind);
    const QString kb = rawValue(b.kind);
    if (ka != kb)
        return ka < kb;
    return a.name.toLower() < b.name.toLower();
}

// The snapshot and scan time are left out, so rescanning an unchanged bundle gives the same hash.
// Equal plug-ins must hash alike: a field may be added here only if equality compares it too.
size_t qHash(const SystemPlugin &plugin, size_t seed) noexcept
{
    return qHashMulti(seed, plugin.url, static_cast<int>(plugin.kind), plugin.name, plugin.bundleID.value_or(QString()),
                      plugin.version, plugin.size, plugin.system, plugin.owner.value_or(QString()), plugin.orphan,
                      plugin.isUnsigned, plugin.modified.value_or(QDateTime()), plugin.inUse);
}
