/*
 * Prepares a confirmation request for the sheet and later checks each item against its state at
 * review time. toVariant flattens the request into a map, with its sum and title worked out on the
 * spot. recheck belongs to the removal: it gives a reason to skip an item, or nothing when the
 * item may go.
 */
#include "apps/UninstallReview.h"

#include "foundation/Lang.h"
#include "platform/system/SystemLocations.h"

#include <QFileInfo>

qint64 UninstallReview::totalSize() const
{
    qint64 sum = 0;
    for (const FileItem &item : items)
        sum += item.size;
    return sum;
}

QString UninstallReview::confirmTitle() const
{
    const int n = int(items.size());
    if (deleteMode == DeleteMode::permanent)
        return Lang::pick(QStringLiteral("永久删除 %1 项"), QStringLiteral("Delete %1 Permanently")).arg(n);
    return Lang::pick(QStringLiteral("移到废纸篓 %1 项"), QStringLiteral("Move %1 to Trash")).arg(n);
}

QVariantMap UninstallReview::toVariant() const
{
    const UninstallReview &r = *this;
    QVariantList items;
    for (const FileItem &item : r.items) {
        // Sizes leave as double, JavaScript's number type, which holds whole bytes exactly up to
        // 2^53.
        items.append(QVariantMap{{QStringLiteral("url"), item.url},
                                 {QStringLiteral("name"), QFileInfo(item.url).fileName()},
                                 {QStringLiteral("symbol"), item.kind.symbol()},
                                 {QStringLiteral("size"), double(item.size)}});
    }
    return {{QStringLiteral("id"), r.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("name"), r.target.name},
            {QStringLiteral("reset"), r.mode == UninstallMode::reset},
            {QStringLiteral("permanent"), r.deleteMode == DeleteMode::permanent},
            {QStringLiteral("running"), r.running},
            {QStringLiteral("totalSize"), double(r.totalSize())},
            {QStringLiteral("count"), int(r.items.size())},
            {QStringLiteral("confirmTitle"), r.confirmTitle()},
            {QStringLiteral("items"), items}};
}

std::optional<QString> UninstallReview::recheck(const FileItem &item, const UninstallAppControl &control) const
{
    // Asked again for each item, so an application started midway stops the items still to come.
    // Without an isRunning callback this check is left out.
    if (control.isRunning && control.isRunning(target.url))
        return Lang::pick(QStringLiteral("应用重新运行，已跳过"), QStringLiteral("App restarted — skipped"));
    const auto snapshot = snapshots.constFind(item.url);
    // The end test must come first, since the iterator is dereferenced after it. An item without a
    // recorded snapshot counts as changed, and so does one that can no longer be captured, because
    // an empty optional differs from any snapshot.
    if (snapshot == snapshots.constEnd() || current(item.url, *snapshot) != *snapshot)
        return Lang::pick(QStringLiteral("核对后文件发生变化，已跳过，请重新检查"),
                          QStringLiteral("File changed since review — skipped"));
    return std::nullopt;
}

std::optional<FileSnapshot> UninstallReview::current(const QString &url, const FileSnapshot &recorded)
{
    const QString real = platform::systemLocation(url);
    return recorded.link ? FileSnapshot::captureEntry(real) : FileSnapshot::capture(real);
}
