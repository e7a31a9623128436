/*
 * Builds one measurement of System Data from a table of known places. The table's rows give the
 * folders to measure, the sizes come back keyed by path, and a second pass turns rows and sizes
 * into parts with a tier, without double counting, and with swap added at the end. Backups,
 * snapshots and the purgeable estimate are gathered afterwards into the same result. Row ids tie
 * the steps together: tiers, nesting, dropping and the backup check all look parts up by id.
 */
#include "storage/SystemDataResult.h"

#include "foundation/Lang.h"
#include "platform/sensors/MemoryStats.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"
#include "platform/volumes/Volumes.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

using Action = HelperFinding::Action;

// Parts that never stay in the list while smaller than this (decimal bytes).
constexpr qint64 droppedBelow = 50000000;

// The tier of an id: these five, every other id is the user's call.
SystemDataTier tierOf(const QString &id)
{
    // Built on the first call and kept. An id missing here falls back to review, so a new table
    // row is never called safe by accident.
    static const QHash<QString, SystemDataTier> rule = {
        {QStringLiteral("caches"), SystemDataTier::safe},    {QStringLiteral("logs"), SystemDataTier::safe},
        {QStringLiteral("developer"), SystemDataTier::safe}, {QStringLiteral("systemCaches"), SystemDataTier::safe},
        {QStringLiteral("temp"), SystemDataTier::autoFrees},
    };
    return rule.value(id, SystemDataTier::review);
}

// Texts are picked when the row is built, so a language change shows only in rows built
// afterwards. Without actionZh the button title stays absent, as for the phone, docker and temp
// rows, which have no action either.
SystemDataResult::Row row(const char *id, const char *titleZh, const char *titleEn, const char *detailZh,
                          const char *detailEn, const char *symbol, QStringList locations,
                          std::optional<Action> action = std::nullopt, const char *actionZh = nullptr,
                          const char *actionEn = nullptr, bool hideWhenEmpty = false)
{
    SystemDataResult::Row row;
    row.part.id = QString::fromLatin1(id);
    row.part.title = Lang::pick(titleZh, titleEn);
    row.part.detail = Lang::pick(detailZh, detailEn);
    row.part.symbol = QString::fromLatin1(symbol);
    row.part.action = std::move(action);
    if (actionZh)
        row.part.actionTitle = Lang::pick(actionZh, actionEn);
    row.part.hideWhenEmpty = hideWhenEmpty;
    row.locations = std::move(locations);
    return row;
}

QString library(const char *relative)
{
    return FS::userLibrary(QString::fromLatin1(relative));
}

} // namespace

qint64 SystemDataResult::tierBytes(SystemDataTier tier) const
{
    qint64 sum = 0;
    for (const SystemDataPart &part : parts) {
        if (part.tier == tier)
            sum += part.bytes.value_or(0);
    }
    return sum;
}

// Each part carries one tier, so this equals the three tier sums added together. Swap is one of
// the parts and counts here too.
qint64 SystemDataResult::totalBytes() const
{
    qint64 sum = 0;
    for (const SystemDataPart &part : parts)
        sum += part.bytes.value_or(0);
    return sum;
}

QList<SystemDataResult::Row> SystemDataResult::rows()
{
    // The home's own places for caches, sandboxed applications, application
    // data and logs: the Library's folders on a Mac-like home, the cache,
    // Flatpak, configuration, data and state folders on a Linux home, whose
    // data folder also holds the Trash.
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    // Both folders of the second case feed the single containers part, which shows their sum.
    const QStringList containers = places.isXdg() ? QStringList{places.containersRoot()}
                                                  : QStringList{library("Containers"), library("Group Containers")};
    Row support = row("support", "应用支持文件", "Application Support", "App 的资料，卸载后常有残留",
                      "App data, often left after uninstalling", "folder", places.applicationSupportRoots(),
                      Action::page(QStringLiteral("uninstaller")), "找残留", "Leftovers");
    // The data folder is among the support places here and holds the Trash, whose bytes would
    // otherwise show as application data.
    if (places.isXdg())
        support.excluded = {places.trashRoot()};
    // The order here is the order of the parts in the result. Changing an id also means changing
    // tierOf, the subtract calls, the dropped set and the backup check in measure, which compare
    // plain strings and would silently stop matching.
    return {
        row("caches", "应用缓存", "App Caches", "App 的临时文件，删了会自动重建",
            "Temp files apps rebuild automatically", "archivebox", places.userCacheRoots(),
            Action::page(QStringLiteral("junk")), "清理缓存", "Clean"),
        row("containers", "App 的沙盒数据", "App Sandbox Data", "App 存的数据，微信聊天文件也在这里",
            "App data, including WeChat files", "shippingbox", containers, Action::page(QStringLiteral("slimmer")),
            "按应用看", "By App"),
        support,
        row("developer", "开发工具数据", "Developer Data", "写代码的工具留下的文件", "Files left by coding tools",
            "hammer", {library("Developer")}, Action::page(QStringLiteral("junk")), "清理", "Clean"),
        row("logs", "日志与崩溃报告", "Logs & Crash Reports", "程序运行记录", "App run records", "doc.text",
            places.logRoots(), Action::page(QStringLiteral("junk")), "清理", "Clean"),
        row("mail", "邮件与信息", "Mail & Messages", "收到的附件和图片", "Received attachments and images", "envelope",
            {library("Mail"), library("Messages")}, Action::reveal(library("Messages/Attachments")), "看附件",
            "Attachments"),
        row("phone", "手机备份", "iPhone & iPad Backups", "iPhone、iPad 存在这台 Mac 上的备份",
            "iPhone and iPad backups on this Mac", "iphone", {PhoneBackup::folder()}, std::nullopt, nullptr, nullptr,
            true),
        row("docker", "Docker 虚拟磁盘", "Docker Disk Image", "在 Docker 里用 Clean / Purge data 清理",
            "Clean it in Docker with Clean / Purge data", "cube.box", {library("Containers/com.docker.docker")},
            std::nullopt, nullptr, nullptr, true),
        row("systemCaches", "系统级缓存", "System Caches", "系统共用的临时文件", "Shared system temp files",
            "archivebox.fill", {platform::systemLocation(QStringLiteral("/Library/Caches"))},
            Action::page(QStringLiteral("junk")), "清理", "Clean"),
        row("temp", "临时文件", "Temporary Files", "重启后大部分会自动清掉", "Mostly cleared on restart",
            "clock.arrow.circlepath", FS::userTempRoots()),
        row("updates", "系统更新下载", "Downloaded Updates", "装完更新后会自动删除",
            "Removed once the update is installed", "arrow.down.circle",
            {platform::systemLocation(QStringLiteral("/Library/Updates"))},
            Action::url(QStringLiteral("x-apple.systempreferences:com.apple.Software-Update-Settings.extension")),
            "去安装", "Install", true),
    };
}

// Works only on its arguments, so sizes can be supplied without touching the disk. The order
// matters: sum each row, take nested parts out, drop small ones, then add swap.
QList<SystemDataPart> SystemDataResult::partsFrom(const QList<Row> &rows,
                                                  const QHash<QString, FS::Measurement> &measured, qint64 swapUsed)
{
    QList<SystemDataPart> parts;
    for (const Row &row : rows) {
        SystemDataPart part = row.part;
        qint64 bytes = 0;
        bool anyUnreadable = false;
        bool allEmpty = true;
        for (const QString &location : row.locations) {
            const auto found = measured.constFind(location);
            // A place without a measurement adds nothing and doesn't make the part unreadable. If
            // none of a row's places was measured, the part has 0 bytes, not an absent size.
            if (found == measured.cend())
                continue;
            bytes += found->bytes;
            anyUnreadable = anyUnreadable || found->status == FS::Measurement::Status::unreadable;
            allEmpty = allEmpty && found->bytes == 0;
        }
        for (const QString &inside : row.excluded) {
            const auto found = measured.constFind(inside);
            // The clamp keeps a part from going negative when the excluded folder measures larger
            // than what was summed.
            if (found != measured.cend())
                bytes = std::max<qint64>(bytes - found->bytes, 0);
        }
        part.bytes = bytes;
        // One unreadable place isn't enough: with Mail unreadable at 0 bytes and Messages at 2 GB,
        // the part counts as readable with 2 GB. If both come to 0 and either is unreadable, the
        // part is unreadable. The test uses the places' own sizes, before exclusions.
        part.unreadable = anyUnreadable && allEmpty;
        part.tier = tierOf(part.id);
        parts.append(part);
    }

    // Backups lie inside Application Support, the Docker disk inside Containers.
    SystemDataPart::subtract(parts, QStringLiteral("phone"), QStringLiteral("support"));
    // Must run before small parts are dropped, because subtract does nothing once the docker part
    // has left the list.
    SystemDataPart::subtract(parts, QStringLiteral("docker"), QStringLiteral("containers"));

    static const QSet<QString> droppedWhenSmall = {QStringLiteral("docker"), QStringLiteral("updates")};
    parts.removeIf([](const SystemDataPart &part) {
        // At 49,999,999 bytes such a part goes, at 50,000,000 it stays. Other ids stay in the list
        // at any size, even 0.
        return droppedWhenSmall.contains(part.id) && (part.unreadable || !part.bytes || *part.bytes < droppedBelow);
    });

    // Added after the filter and after the tier lookup, so swap stays even at 0 bytes and sets its
    // own tier; tierOf would have answered review.
    parts.append(swapPart(swapUsed));
    return parts;
}

SystemDataPart SystemDataResult::swapPart(qint64 used)
{
    SystemDataPart swap;
    swap.id = QStringLiteral("swap");
    swap.title = Lang::pick("虚拟内存", "Virtual Memory");
    swap.detail = Lang::pick("内存不够时借用的硬盘，重启后释放", "Disk borrowed as memory; freed on restart");
    swap.symbol = QStringLiteral("memorychip");
    swap.bytes = used;
    swap.tier = SystemDataTier::autoFrees;
    return swap;
}

SystemDataResult SystemDataResult::measure()
{
    // The same table supplies the paths to measure and the rows to fill, so the keys of the
    // measurements match the rows' places exactly.
    const QList<Row> table = rows();
    QStringList locations;
    // Excluded folders are measured as well; without a size of their own, partsFrom would have
    // nothing to take off.
    for (const Row &row : table)
        locations += row.locations + row.excluded;
    const QHash<QString, FS::Measurement> measured = FS::measureAll(locations, 2);

    SystemDataResult result;
    result.parts = partsFrom(table, measured, platform::MemoryStats::shared().swapUsage().used);
    // Takes readability from the measured phone part, not from the backup list, so an empty list
    // can be told apart from a folder that couldn't be read.
    result.backupsReadable = std::none_of(result.parts.cbegin(), result.parts.cend(), [](const SystemDataPart &part) {
        return part.id == QStringLiteral("phone") && part.unreadable;
    });
    result.backups = PhoneBackup::list();
    result.snapshots = LocalSnapshot::listLocal();
    result.purgeable = currentPurgeable();
    return result;
}

qint64 SystemDataResult::currentPurgeable()
{
    const platform::VolumeCapacity capacity = platform::Volumes::shared().capacity(QStringLiteral("/"));
    // Both figures are needed for a difference, so a missing one gives 0 instead of an estimate
    // from half the data.
    if (!capacity.ok || !capacity.availableForImportantUsage || !capacity.available)
        return 0;
    // With 120 GB available for important usage and 100 GB available, 20 GB counts as purgeable.
    // If the second figure is the larger, the result is 0.
    return std::max<qint64>(*capacity.availableForImportantUsage - *capacity.available, 0);
}

qint64 lowSpaceThreshold(qint64 totalCapacity)
{
    constexpr qint64 floor = 20000000000;
    constexpr qint64 ceiling = 40000000000;
    if (totalCapacity <= 0)
        return floor;
    // A 250 GB volume gives about 30 GB. One of 128 GB would give 15.36 GB and is raised to 20 GB;
    // one of 500 GB would give 60 GB and is held at 40 GB.
    const auto share = qint64(std::trunc(double(totalCapacity) * 0.12));
    return std::clamp(share, floor, ceiling);
}
