#include "apps/UninstallerFaces.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "platform/system/SystemLocations.h"

#include <QFileInfo>
#include <algorithm>

namespace UninstallerFaces {

QString relativeDate(const QDateTime &when, const QDateTime &now)
{
    const qint64 seconds = when.secsTo(now);
    if (seconds < 60)
        return Lang::pick(QStringLiteral("刚刚"), QStringLiteral("just now"));
    struct Unit
    {
        qint64 seconds;
        const char *zh;
        const char *one; // the named form of a count of one
        const char *oneZh;
        const char *many;
    };
    static const Unit units[] = {
        {31536000, "%1 年前", "last year", "去年", "%1 years ago"},
        {2592000, "%1 个月前", "last month", "上个月", "%1 months ago"},
        {604800, "%1 周前", "last week", "上周", "%1 weeks ago"},
        {86400, "%1 天前", "yesterday", "昨天", "%1 days ago"},
        {3600, "%1 小时前", "1 hour ago", "1 小时前", "%1 hours ago"},
        {60, "%1 分钟前", "1 minute ago", "1 分钟前", "%1 minutes ago"},
    };
    for (const Unit &unit : units) {
        const qint64 count = seconds / unit.seconds;
        if (count < 1)
            continue;
        if (count == 1)
            return Lang::pick(QString::fromUtf8(unit.oneZh), QString::fromUtf8(unit.one));
        return Lang::pick(QString::fromUtf8(unit.zh), QString::fromUtf8(unit.many)).arg(count);
    }
    return QString();
}

QVariantList appCards(const QList<AppInfo> &apps, const QDateTime &now)
{
    QVariantList list;
    for (const AppInfo &app : apps) {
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
        const QString place = platform::systemLocation(*bundle);
        bundleFailed = std::any_of(r.failed.begin(), r.failed.end(), [&place](const RemoveResult::PathReason &failure) {
            return platform::systemLocation(failure.first) == place;
        });
    }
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
