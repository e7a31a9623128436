#include "foundation/AppBundle.h"

#include "foundation/FS.h"
#include "foundation/PropertyList.h"
#include "platform/apps/CodeSignature.h"
#include "platform/files/SpotlightMetadata.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace AppBundle {

namespace {

const QLatin1String kAppExtension("app");

// The extension as the last dot-separated part of the last path component.
QString pathExtension(const QString &path)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

// An entry's own kind, without following a link at its place.
bool isRealDirectory(const QString &logicalPath)
{
    const QFileInfo info(platform::systemLocation(logicalPath));
    return info.isDir() && !info.isSymLink();
}

QString stringValue(const QVariantMap &info, const char *key)
{
    const QVariant v = info.value(QLatin1String(key));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

std::optional<QString> optionalString(const QVariantMap &info, const char *key)
{
    const QVariant v = info.value(QLatin1String(key));
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// The information dictionary of an openable bundle; none when the bundle
// itself cannot be opened; an empty map when it has no readable dictionary.
std::optional<QVariantMap> bundleInfo(const QString &logicalPath)
{
    const QString real = platform::systemLocation(logicalPath);
    if (!QFileInfo(real).isDir())
        return std::nullopt;
    return PropertyList::readFile(real + QStringLiteral("/Contents/Info.plist")).toMap();
}

void addFolderEntry(const QString &entry, QSet<QString> &seen, QStringList &result)
{
    if (pathExtension(entry) != kAppExtension)
        return;
    const QString standardized = QDir::cleanPath(entry);
    if (seen.contains(standardized))
        return;
    seen.insert(standardized);
    result.append(entry);
}

} // namespace

std::optional<AppInfo> read(const QString &url)
{
    if (pathExtension(url) != kAppExtension)
        return std::nullopt;
    const std::optional<QVariantMap> info = bundleInfo(url);
    if (!info)
        return std::nullopt;

    AppInfo app;
    app.url = url;
    // The display name here is the bundle's file name; this system has no
    // localized names or hidden extensions.
    app.name = withoutExtension(QFileInfo(QDir::cleanPath(url)).fileName());
    app.bundleID = stringValue(*info, "CFBundleIdentifier");
    app.version = stringValue(*info, "CFBundleShortVersionString");
    if (info->value(QStringLiteral("CFBundleShortVersionString")).typeId() != QMetaType::QString)
        app.version = stringValue(*info, "CFBundleVersion");
    app.executableName = optionalString(*info, "CFBundleExecutable");
    app.teamID = platform::teamIdentifier(url);
    app.lastUsed = platform::spotlightLastUsedDate(url, app.executableName);
    app.size = 0;
    return app;
}

QStringList appFolders()
{
    // Built per call: the home of a test can change between cases.
    return {QStringLiteral("/Applications"), QStringLiteral("/Applications/Utilities"),
            FS::home() + QStringLiteral("/Applications")};
}

QStringList systemAppFolders()
{
    static const QStringList folders = {QStringLiteral("/System/Applications"),
                                        QStringLiteral("/System/Applications/Utilities"),
                                        QStringLiteral("/System/Library/CoreServices")};
    return folders;
}

QStringList bundles()
{
    QSet<QString> seen;
    QStringList result;
    for (const QString &folder : appFolders()) {
        for (const QString &entry : platform::visibleEntries(folder)) {
            if (pathExtension(entry) == kAppExtension) {
                addFolderEntry(entry, seen, result);
            } else if (isRealDirectory(entry)) {
                for (const QString &inner : platform::visibleEntries(entry))
                    addFolderEntry(inner, seen, result);
            }
        }
    }
    return result;
}

QSet<QString> bundleIDs()
{
    QSet<QString> ids;
    // Only the identifiers: the rest of what read() gathers (signing team,
    // last use, versions) and the Finder's order are not needed here.
    for (const QString &entry : bundles()) {
        if (const std::optional<QVariantMap> info = bundleInfo(entry))
            ids.insert(stringValue(*info, "CFBundleIdentifier").toLower());
    }
    for (const QString &folder : systemAppFolders()) {
        for (const QString &entry : platform::visibleEntries(folder)) {
            if (pathExtension(entry) != kAppExtension)
                continue;
            const std::optional<QVariantMap> info = bundleInfo(entry);
            if (!info)
                continue;
            const QString id = stringValue(*info, "CFBundleIdentifier");
            if (!id.isEmpty())
                ids.insert(id.toLower());
        }
    }
    return ids;
}

} // namespace AppBundle
