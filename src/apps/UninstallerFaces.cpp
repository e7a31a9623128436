/*
 * Turns application records and removal results into plain variant maps and lists that the page
 * can bind to, with texts in the current language. The functions keep no state: the caller passes
 * in the current time and whether the trashed files were already released.
 */
#include "apps/UninstallerFaces.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "platform/system/SystemLocations.h"

#include <QFileInfo>
#include <algorithm>

namespace UninstallerFaces {

QString relativeDate(const QDateTime &when, const QDateTime &now)
{
    return formatRelativeDate(when, now);
}

QVariantList appCards(const QList<AppInfo> &apps, const QDateTime &now)
{
    QVariantList list;
    for (const AppInfo &app : apps) {
        // A size below 1 means not measured yet and gives the waiting text. The number itself goes
        // out as a double, the number type of QML.
        list.append(
            QVariantMap{{QStringLiteral("url"), app.url},
                        {QStringLiteral("name"), app.name},
                        {QStringLiteral("bundleID"), app.bundleID},
                        {QStringLiteral("size"), double(app.size)},
                        {QStringLiteral("sizeText"),
                         app.size < 1 ? Lang::pick(QStringLiteral("计算中…"), QStringLiteral("Calculating…"))
                                      : formatBytes(app.size)},
                        {QStringLiteral("lastUsedText"), app.lastUsed ? relativeDate(*app.lastUsed, now) : QString()}});
    }
    return list;
}

QVariantMap result(const RemoveResult &r, bool released, DeleteMode deleteMode, const std::optional<QString> &bundle)
{
    QVariantList failures;
    for (const auto &[path, reason] : r.failed)
        failures.append(
            QVariantMap{{QStringLiteral("name"), QFileInfo(path).fileName()}, {QStringLiteral("reason"), reason}});
    bool bundleFailed = false;
    if (bundle) {
        // Both paths are compared after systemLocation, so the bundle and the failure are matched
        // in the same form.
        const QString place = platform::systemLocation(*bundle);
        bundleFailed = std::any_of(r.failed.begin(), r.failed.end(), [&place](const RemoveResult::PathReason &failure) {
            return platform::systemLocation(failure.first) == place;
        });
    }
    // The offers have separate conditions. With a record, one trashed entry and 0 trashed bytes,
    // canUndo is true while inTrash and canReclaim are false. Once released is set, all three are
    // false.
    return {{QStringLiteral("removedCount"), int(r.removed.size())},
            {QStringLiteral("freed"), double(r.freed)},
            {QStringLiteral("inTrash"), r.trashedBytes >= 1 && !released},
            {QStringLiteral("failures"), failures},
            {QStringLiteral("failedCount"), int(r.failed.size())},
            {QStringLiteral("bundleFailed"), bundleFailed},
            {QStringLiteral("canReclaim"), r.recordID.has_value() && r.trashedBytes >= 1 && !released},
            {QStringLiteral("canUndo"), r.recordID.has_value() && !r.trashed.isEmpty() && !released},
            {QStringLiteral("permanent"), deleteMode == DeleteMode::permanent}};
}

} // namespace UninstallerFaces
