#pragma once

#include "foundation/AppInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Which installed application owns something that is not an application
// itself (a plug-in bundle, an installer product). Built from the installed
// applications at the start of one scan, used by that scan only, then
// dropped. Lookups walk `apps` from the front; the first entry that
// satisfies a step wins.
struct AppOwnerIndex
{
    // One installed application.
    struct Entry
    {
        QString name;                // display name, case kept
        QString bundleID;            // lower-cased
        std::optional<QString> team; // signing team; none when unsigned or unreadable
        QString path;                // path of the bundle, for callers

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    QList<Entry> apps; // in the order of the installed-application list

    // Vendor prefixes shared by many unrelated makers: they never tie two
    // identifiers together.
    static const QStringList &genericPrefixes();

    // The installed applications without Apple's own, in list order.
    // Synchronous file-system work: call it on a background task.
    static AppOwnerIndex build();

    // One entry per application of `installed`, in that order.
    static AppOwnerIndex fromApps(const QList<AppInfo> &installed);

    // The first two pieces of a lower-cased identifier ("com.vendor"); none
    // with fewer than three pieces or for a generic prefix.
    static std::optional<QString> vendorKey(const QString &bundleID);

    // The owning application, in four steps: team, identifier (equal or a
    // prefix followed by "." either way), vendor key, the compacted name
    // (at least four characters) within the compacted `text`.
    std::optional<Entry> owner(const std::optional<QString> &bundleID, const std::optional<QString> &team,
                               const QString &text) const;
};
