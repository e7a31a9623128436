/*
 * Gathers the extensions of the user's browsers into one flat list of records, from profile
 * folders and JSON files for the Chromium family and Firefox, and from the output of a system tool
 * for Safari. For the first two, a source record says who the browser is and where its profiles
 * lie, and a walk over those profiles turns what it finds into records. Safari's output goes
 * through a line parser and then loses repeated paths. Whatever can't be read is skipped without a
 * report, so an empty list may mean no extensions or no access. The functions share no changing
 * state.
 */
#include "apps/BrowserExtensions.h"

#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/ScanFolder.h"
#include "platform/system/HostPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace BrowserExtensions {

namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

// The visible children of a folder, in the order the listing gives them.
QStringList children(const QString &folder)
{
    // Never through a link at the folder's place or above it in the home.
    const QString base = QDir::cleanPath(folder);
    QStringList paths;
    // A folder that is missing or can't be listed counts as empty, so the walks below need no
    // check of their own.
    for (const QString &name : FS::scanFolderNames(base).value_or(QStringList())) {
        if (!name.startsWith(QLatin1Char('.')))
            paths.append(base + QLatin1Char('/') + name);
    }
    return paths;
}

// A manifest, a messages file or an add-on list is a few hundred kilobytes
// at most; a larger file is not one of them.
constexpr qint64 jsonLimitBytes = 16 * 1024 * 1024;

// Gives the top-level JSON object, or nothing when the file is missing, too large, unreadable,
// malformed or holds an array at the top. The callers treat all of these alike and go on to the
// next candidate.
std::optional<QJsonObject> readObject(const QString &path)
{
    // A regular file only: a pipe at the name would hold the scan until a
    // writer came, and a device would be read without end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > jsonLimitBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The read is capped as well, since the file may grow after its size was checked; JSON cut off
    // at the limit fails to parse and gives nothing.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(jsonLimitBytes));
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

// QJsonValue::toString() alone turns a number or a missing key into an empty string; testing the
// type first lets the caller's fallback take its place.
QString stringOr(const QJsonValue &value, const QString &fallback)
{
    return value.isString() ? value.toString() : fallback;
}

// Whether `path` lies inside `folder` once both are resolved: a listed
// add-on path may point anywhere, and only what the profile itself holds may
// be removed from here.
bool liesInside(const QString &path, const QString &folder)
{
    // canonicalFilePath() is empty for a path that doesn't exist, so a profile without this folder
    // holds nothing.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty() || path.isEmpty())
        return false;
    QFileInfo info(path);
    // The entry itself is judged where it lies (a link is removed, not followed).
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    // exists() follows links, so a link whose target is gone counts as present only through
    // isSymLink().
    if (parent.isEmpty() || !(info.exists() || info.isSymLink()))
        return false;
    const QString place = parent + u'/' + info.fileName();
    // The added slash keeps out siblings with the same beginning: "/p/extensions-old/a.xpi" starts
    // with "/p/extensions" but not with "/p/extensions/".
    return place.startsWith(canonicalFolder + u'/');
}

} // namespace

// Used for homes that are not XDG homes; on the others the host's own list of browsers takes its
// place.
const QList<Browser> &chromiumBrowsers()
{
    static const QList<Browser> table = {
        {"Google Chrome", "com.google.Chrome", "Google/Chrome"},
        {"Microsoft Edge", "com.microsoft.edgemac", "Microsoft Edge"},
        {"Brave", "com.brave.Browser", "BraveSoftware/Brave-Browser"},
        {"Arc", "company.thebrowser.Browser", "Arc/User Data"},
        {"Vivaldi", "com.vivaldi.Vivaldi", "Vivaldi"},
        {"Opera", "com.operasoftware.Opera", "com.operasoftware.Opera"},
    };
    return table;
}

QString localizedName(const QString &name, const QString &versionFolder, const std::optional<QString> &defaultLocale)
{
    // The length test matters because prefix and suffix can share underscores: "__MSG__" passes
    // both other tests with 7 characters, and the key length below would be -1.
    if (!name.startsWith(QLatin1String("__MSG_")) || !name.endsWith(QLatin1String("__")) || name.size() < 8)
        return name;
    // Cuts 6 characters in front and 2 behind: "__MSG_appName__" has 15, so 7 are taken from
    // position 6, giving "appName", then "appname".
    const QString key = name.mid(6, name.size() - 8).toLower();
    QStringList locales{defaultLocale.value_or(QStringLiteral("en"))};
    // With a default locale of "de", the Chinese interface tries zh_CN, zh, de and the English one
    // only de. "en" is tried only when the manifest names no default.
    if (!Lang::isEnglish())
        locales = QStringList{QStringLiteral("zh_CN"), QStringLiteral("zh")} + locales;
    for (const QString &locale : locales) {
        const std::optional<QJsonObject> messages =
            readObject(versionFolder + QStringLiteral("/_locales/") + locale + QStringLiteral("/messages.json"));
        if (!messages)
            continue;
        for (auto it = messages->begin(); it != messages->end(); ++it) {
            // Message keys match without regard to case, so each one is lowered and compared; a
            // direct lookup of the lowered key would miss "appName".
            if (it.key().toLower() != key || !it.value().isObject())
                continue;
            const QJsonValue message = it.value().toObject().value(QStringLiteral("message"));
            // A matching key without a string message doesn't end the search; later locales still
            // get their turn.
            if (message.isString())
                return message.toString();
        }
    }
    return name;
}

namespace {

// Where one browser's profiles are and who it is, for the walks below.
struct Source
{
    QString label;
    QString bundleID;
    // The identifiers after the first; empty for browsers that come from the fixed table.
    QStringList alsoRunsAs;
    QString data; // the Chromium data folder, or Firefox's profiles folder
};

QList<Source> chromiumSources()
{
    QList<Source> sources;
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    if (places.isXdg()) {
        for (const platform::BrowserPlaces &b : places.browsers()) {
            // The first owner id becomes the main one and the rest go to alsoRunsAs: [a, b, c]
            // gives a and [b, c]. value(0) and mid(1) also accept an empty list, which leaves both
            // empty.
            if (b.family == platform::BrowserFamily::chromium)
                sources.append({b.name, b.ownerIds.value(0), b.ownerIds.mid(1), b.profileRoot});
        }
        return sources;
    }
    for (const Browser &browser : chromiumBrowsers())
        sources.append(
            {QString::fromUtf8(browser.label),
             QString::fromUtf8(browser.bundleID),
             {},
             FS::userLibrary(QStringLiteral("Application Support/") + QString::fromUtf8(browser.dataFolder))});
    return sources;
}

// Takes the host's first browser of the Firefox family, and falls back to the folder in the user's
// Library when the host lists none.
Source firefoxSource()
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    for (const platform::BrowserPlaces &b : places.browsers()) {
        if (b.family == platform::BrowserFamily::firefox)
            return {QStringLiteral("Firefox"), b.ownerIds.value(0), b.ownerIds.mid(1), b.profileRoot};
    }
    return {QStringLiteral("Firefox"),
            QStringLiteral("org.mozilla.firefox"),
            {},
            FS::userLibrary(QStringLiteral("Application Support/Firefox/Profiles"))};
}

} // namespace

// Walks browser, profile, extension and version folders. A record stands for an extension folder
// in one profile, so an extension installed in two profiles appears twice.
QList<Ext> chromiumExtensions()
{
    // Before any folder is read, so that an update the browser writes
    // meanwhile counts as a change since the scan.
    const QDateTime scannedAt = Clock::shared().now();
    QList<Ext> found;
    for (const Source &browser : chromiumSources()) {
        for (const QString &profile : children(browser.data)) {
            const QString profileName = profile.section(u'/', -1);
            // The data folder also holds folders that are not profiles; only "Default" and names
            // such as "Profile 1" are entered.
            if (profileName != QLatin1String("Default") && !profileName.startsWith(QLatin1String("Profile ")))
                continue;
            for (const QString &identifier : children(profile + QStringLiteral("/Extensions"))) {
                QStringList versions = children(identifier);
                if (versions.isEmpty())
                    continue;
                // Plain string order, as the browsers' own folders are named.
                std::sort(versions.begin(), versions.end(),
                          [](const QString &a, const QString &b) { return a.section(u'/', -1) > b.section(u'/', -1); });
                // Only this version's manifest is read. If it can't be, the extension is left out
                // and no other version is tried.
                const QString versionFolder = versions.first();
                const std::optional<QJsonObject> manifest =
                    readObject(versionFolder + QStringLiteral("/manifest.json"));
                if (!manifest)
                    continue;
                const QString folderName = identifier.section(u'/', -1);
                const QJsonValue locale = manifest->value(QStringLiteral("default_locale"));
                Ext ext;
                // Without a string name in the manifest, the extension's folder name stands in; it
                // has no "__MSG_" form to resolve, so it is shown as it is.
                ext.name = localizedName(stringOr(manifest->value(QStringLiteral("name")), folderName), versionFolder,
                                         locale.isString() ? std::optional<QString>(locale.toString()) : std::nullopt);
                ext.browser = browser.label;
                if (profileName != QLatin1String("Default"))
                    ext.browser += kSeparator + profileName;
                ext.version = stringOr(manifest->value(QStringLiteral("version")), QString());
                // The path is the extension's folder with all its versions, not the version folder
                // whose manifest was read; the snapshot has to be of the same path.
                ext.url = identifier;
                ext.snapshot = FileSnapshot::capture(identifier);
                ext.scannedAt = scannedAt;
                ext.removable = true;
                ext.bundleID = browser.bundleID;
                ext.alsoRunsAs = browser.alsoRunsAs;
                found.append(ext);
            }
        }
    }
    return found;
}

// Reads each profile's own add-on list instead of walking folders, because the list holds the
// names and versions along with the paths.
QList<Ext> firefoxExtensions()
{
    const QDateTime scannedAt = Clock::shared().now(); // as for the Chromium family
    QList<Ext> found;
    const Source firefox = firefoxSource();
    for (const QString &profile : children(firefox.data)) {
        const std::optional<QJsonObject> list = readObject(profile + QStringLiteral("/extensions.json"));
        if (!list)
            continue;
        const QJsonValue addons = list->value(QStringLiteral("addons"));
        if (!addons.isArray())
            continue;
        const QJsonArray array = addons.toArray();
        // One element that is not an object makes the whole profile's list count as malformed, and
        // none of its add-ons are taken. An empty array passes and simply adds nothing.
        if (!std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.isObject(); }))
            continue;
        for (const QJsonValue &value : array) {
            const QJsonObject addon = value.toObject();
            // Only add-ons located in the profile itself are listed; those with any other location
            // are passed over.
            if (addon.isEmpty() || addon.value(QStringLiteral("location")) != QJsonValue(QStringLiteral("app-profile")))
                continue;
            Ext ext;
            ext.browser = firefox.label;
            const QJsonValue localeName =
                addon.value(QStringLiteral("defaultLocale")).toObject().value(QStringLiteral("name"));
            // The name falls back from the default locale's name to the add-on's id, then to "?".
            // A missing defaultLocale acts as an empty object, so the chain needs no extra test.
            ext.name = localeName.isString() ? localeName.toString()
                                             : stringOr(addon.value(QStringLiteral("id")), QStringLiteral("?"));
            ext.version = stringOr(addon.value(QStringLiteral("version")), QString());
            ext.url = stringOr(addon.value(QStringLiteral("path")), QString());
            // An add-on whose file is gone (removed here or by hand) stays in
            // the list until Firefox next starts and forgets it: it is not
            // installed any more, and listing it would offer it again.
            const QFileInfo file(ext.url);
            if (!ext.url.isEmpty() && !file.exists() && !file.isSymLink())
                continue;
            // The path comes from a file and not from a walk, so it has to be checked before
            // removal is offered. An empty path fails the check, and its record is still listed,
            // but not as removable.
            ext.removable = liesInside(ext.url, profile + QStringLiteral("/extensions"));
            if (ext.removable) {
                ext.snapshot = FileSnapshot::capture(ext.url);
                ext.scannedAt = scannedAt;
            }
            ext.bundleID = firefox.bundleID;
            ext.alsoRunsAs = firefox.alsoRunsAs;
            found.append(ext);
        }
    }
    return found;
}

// Collects fields line by line into name, path and version. A heading line closes the record
// before it, so a record is added only once the next heading or the end of the output is reached.
QList<Ext> parsePluginkit(const QString &output)
{
    QList<Ext> found;
    QString name, path, version;
    // Adds the collected record unless it has no path, belongs to the system or lies inside Safari
    // itself. The fields are cleared in either case, so a dropped record can't lend its name or
    // version to the next one.
    const auto flush = [&] {
        if (!path.isEmpty() && !path.startsWith(QLatin1String("/System/"))
            && !path.contains(QLatin1String("/Safari.app/"))) {
            Ext ext;
            ext.browser = QStringLiteral("Safari");
            // completeBaseName() drops only the last suffix: "My.Tool.appex" gives "My.Tool".
            ext.name = name.isEmpty() ? QFileInfo(path).completeBaseName() : name;
            ext.version = version;
            ext.url = path;
            ext.removable = false;
            ext.bundleID = QStringLiteral("com.apple.Safari");
            found.append(ext);
        }
        name.clear();
        path.clear();
        version.clear();
    };
    const auto trimmed = [](const QString &line) {
        qsizetype start = 0, end = line.size();
        while (start < end && (line[start] == u' ' || line[start] == u'\t'))
            ++start;
        while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
            --end;
        return line.mid(start, end - start);
    };
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QString text = trimmed(line);
        // A heading is a line that isn't indented, isn't blank and has no " = ". Indentation is
        // tested on the raw line, since trimming has removed it from the text.
        const bool field =
            line.startsWith(u' ') || line.startsWith(u'\t') || text.isEmpty() || text.contains(QLatin1String(" = "));
        if (!field) {
            flush();
            continue;
        }
        // The offsets 15, 7 and 10 are the lengths of the three prefixes, each with its final
        // space. A field with no value loses that space in trimming, matches no prefix and stays
        // empty.
        if (text.startsWith(QLatin1String("Display Name = ")))
            name = text.mid(15);
        if (text.startsWith(QLatin1String("Path = ")))
            path = text.mid(7);
        if (text.startsWith(QLatin1String("Version = ")))
            version = text.mid(10);
    }
    // No heading follows the last record, so without this call it would be lost.
    flush();
    return found;
}

QList<Ext> safariExtensions()
{
    QList<Ext> found;
    // A Linux home's host has no Safari and no plug-in registry to ask.
    if (platform::HostPlaces::forHome(FS::home()).isXdg())
        return found;
    for (const char *point :
         {"com.apple.Safari.web-extension", "com.apple.Safari.extension", "com.apple.Safari.content-blocker"}) {
        // Launch and exit status are not looked at: whatever output there is gets parsed, and
        // empty output adds nothing for this extension point.
        const ProcessOutput out = CommandRunner::run(
            QStringLiteral("/usr/bin/pluginkit"),
            {QStringLiteral("-mAvvv"), QStringLiteral("-p"), QString::fromLatin1(point)}, 20, 2097152);
        found += parsePluginkit(out.out);
    }
    // The same path may be reported under more than one extension point. The first record stays,
    // so the order of the points above decides which one is kept.
    QSet<QString> seen;
    found.removeIf([&seen](const Ext &ext) {
        if (seen.contains(ext.url))
            return true;
        seen.insert(ext.url);
        return false;
    });
    return found;
}

// The three scans run one after another on the calling thread, which waits for the pluginkit runs
// as well.
QList<Ext> scan()
{
    return chromiumExtensions() + firefoxExtensions() + safariExtensions();
}

} // namespace BrowserExtensions
