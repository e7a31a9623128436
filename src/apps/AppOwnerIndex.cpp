#include "apps/AppOwnerIndex.h"

#include "apps/InstalledApps.h"

namespace {

// Lower-cased with every plain space (U+0020) removed.
QString compacted(const QString &text)
{
    QString out = text.toLower();
    out.remove(QLatin1Char(' '));
    return out;
}

} // namespace

const QStringList &AppOwnerIndex::genericPrefixes()
{
    static const QStringList prefixes = {
        QStringLiteral("com.github"),      QStringLiteral("io.github"),           QStringLiteral("org.mozilla"),
        QStringLiteral("net.sourceforge"), QStringLiteral("org.sparkle-project"),
    };
    return prefixes;
}

AppOwnerIndex AppOwnerIndex::build()
{
    return fromApps(InstalledApps::installedApps(false));
}

AppOwnerIndex AppOwnerIndex::fromApps(const QList<AppInfo> &installed)
{
    AppOwnerIndex index;
    index.apps.reserve(installed.size());
    for (const AppInfo &app : installed)
        index.apps.append(Entry{app.name, app.bundleID.toLower(), app.teamID, app.url});
    return index;
}

std::optional<QString> AppOwnerIndex::vendorKey(const QString &bundleID)
{
    const QStringList pieces = bundleID.toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 3)
        return std::nullopt;
    const QString key = pieces[0] + QLatin1Char('.') + pieces[1];
    if (genericPrefixes().contains(key))
        return std::nullopt;
    return key;
}

std::optional<AppOwnerIndex::Entry> AppOwnerIndex::owner(const std::optional<QString> &bundleID,
                                                         const std::optional<QString> &team, const QString &text) const
{
    // 1. The signing team: a plug-in signed by an application's maker
    //    belongs to the first application of that team.
    if (team && !team->isEmpty()) {
        for (const Entry &entry : apps) {
            if (entry.team && *entry.team == *team)
                return entry;
        }
    }

    // 2. The identifier: equal, or one is the other followed by ".". All
    //    three tests are made per entry, so an earlier related entry wins
    //    over a later exact one.
    const QString given = bundleID ? bundleID->toLower() : QString();
    if (!given.isEmpty()) {
        for (const Entry &entry : apps) {
            if (entry.bundleID.isEmpty())
                continue;
            if (given == entry.bundleID || given.startsWith(entry.bundleID + QLatin1Char('.'))
                || entry.bundleID.startsWith(given + QLatin1Char('.')))
                return entry;
        }

        // 3. The vendor: the same first two pieces, unless generic.
        if (const std::optional<QString> key = vendorKey(given)) {
            for (const Entry &entry : apps) {
                if (vendorKey(entry.bundleID) == key)
                    return entry;
            }
        }
    }

    // 4. The application's name inside the text, spaces ignored; short names
    //    say too little to count.
    const QString haystack = compacted(text);
    if (!haystack.isEmpty()) {
        for (const Entry &entry : apps) {
            const QString name = compacted(entry.name);
            if (name.size() >= 4 && haystack.contains(name))
                return entry;
        }
    }
    return std::nullopt;
}
