/*
 * Builds the table of folders to measure and does the arithmetic that compares two snapshots of
 * them. roots() chooses the table by the layout HostPlaces reports for the home; changes() joins
 * two snapshots on each root's path into a list of growths, and growers(), shrinkers() and
 * unexplained() work from that list. The list passed to unexplained() must come from the same two
 * snapshots in the same order, or its result means nothing. No folder is read here, and the one
 * thing kept between calls is the constant list of periods.
 */
#include "storage/SpaceLedger.h"

#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/system/HostPlaces.h"
#include "storage/SpaceChange.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace SpaceLedger {

namespace {

// The rows that measure a folder of their own. user-dirs.dirs can give two
// user folders one place ("Downloads" on the Desktop) or put one inside
// another: such a folder is measured and searched with the row that holds
// it (the first of two rows naming it), else its growth would be explained
// twice and each of its new files listed twice.
QList<Root> measuredOnce(const QList<Root> &rows)
{
    // Each row is tested against the whole input, so the result does not depend on whether the
    // holder comes before or after. With /h/Desktop and /h/Desktop/dl, the second is dropped
    // wherever it stands.
    QList<Root> kept;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString &path = rows.at(i).path;
        bool held = false;
        for (qsizetype j = 0; j < rows.size() && !held; ++j) {
            const QString &other = rows.at(j).path;
            // For equal paths only the later row gives way; without j < i both would drop each
            // other. The added slash keeps /h/Doc from holding /h/Documents.
            held = j != i && (other == path ? j < i : path.startsWith(other + QLatin1Char('/')));
        }
        if (!held)
            kept.append(rows.at(i));
    }
    return kept;
}

// The table on a Linux home: its videos folder, and its cache, data,
// configuration, Flatpak and state folders in place of the Library's.
QList<Root> hostRoots(const platform::HostPlaces &places)
{
    // Lang::pick takes the Chinese text first, while the rows below give the English first.
    const auto row = [](const QString &path, const char *en, const char *zh, const char *symbol, bool personal) {
        return Root{path, Lang::pick(zh, en), QString::fromLatin1(symbol), personal};
    };
    // The user's folders under the names the home gives them (~/下载 on a
    // desktop set up in Chinese).
    using platform::UserFolder;
    // The order counts: the first of two rows with one path survives, and changes() leaves equal
    // growths in this order.
    return measuredOnce({
        row(places.userFolder(UserFolder::desktop), "Desktop", "桌面", "menubar.dock.rectangle", true),
        row(places.userFolder(UserFolder::documents), "Documents", "文稿", "doc", true),
        row(places.userFolder(UserFolder::downloads), "Downloads", "下载", "arrow.down.circle", true),
        row(places.userFolder(UserFolder::videos), "Videos", "视频", "film", true),
        row(places.userFolder(UserFolder::music), "Music", "音乐", "music.note", true),
        row(places.userFolder(UserFolder::pictures), "Pictures", "图片", "photo", true),
        row(places.cacheHome(), "App Caches", "应用缓存", "archivebox", false),
        row(places.dataHome(), "Application Support", "应用支持文件", "folder", false),
        row(places.configHome(), "App Settings", "应用设置", "gearshape", false),
        row(places.containersRoot(), "App Sandbox Data", "App 的沙盒数据", "shippingbox", false),
        row(places.stateHome(), "Logs", "日志", "doc.text", false),
    });
}

} // namespace

QList<Root> roots()
{
    const QString home = FS::home();
    const platform::HostPlaces places = platform::HostPlaces::forHome(home);
    if (places.isXdg())
        return hostRoots(places);
    const auto row = [&home](const char *relative, const char *en, const char *zh, const char *symbol, bool personal) {
        return Root{home + QLatin1Char('/') + QString::fromUtf8(relative), Lang::pick(zh, en),
                    QString::fromLatin1(symbol), personal};
    };
    return {
        row("Desktop", "Desktop", "桌面", "menubar.dock.rectangle", true),
        row("Documents", "Documents", "文稿", "doc", true),
        row("Downloads", "Downloads", "下载", "arrow.down.circle", true),
        row("Movies", "Movies", "影片", "film", true),
        row("Music", "Music", "音乐", "music.note", true),
        row("Pictures", "Pictures", "图片", "photo", true),
        row("Library/Mobile Documents", "iCloud Drive (downloaded)", "iCloud 云盘（存在本机的部分）", "icloud", false),
        row("Library/Caches", "App Caches", "应用缓存", "archivebox", false),
        row("Library/Application Support", "Application Support", "应用支持文件", "folder", false),
        row("Library/Containers", "App Sandbox Data", "App 的沙盒数据", "shippingbox", false),
        row("Library/Group Containers", "App Group Data", "App 的共享数据", "shippingbox.fill", false),
        row("Library/Developer", "Developer Data", "开发工具数据", "hammer", false),
        row("Library/Logs", "Logs", "日志", "doc.text", false),
        row("Library/Mail", "Mail", "邮件", "envelope", false),
        Root{QStringLiteral("/Applications"), Lang::pick("应用程序", "Applications"), QStringLiteral("square.grid.2x2"),
             false},
    };
}

// periodFromRaw() finds a period by comparing with these strings, so the two directions cannot
// drift apart.
QString rawValue(Period period)
{
    switch (period) {
    case Period::last:
        return QStringLiteral("last");
    case Period::week:
        return QStringLiteral("week");
    case Period::month:
        return QStringLiteral("month");
    }
    return {};
}

std::optional<Period> periodFromRaw(const QString &raw)
{
    // Only periods listed in allPeriods() can be found, so a new one must be added there too. The
    // match is exact: "Week" gives nothing.
    for (Period period : allPeriods()) {
        if (rawValue(period) == raw)
            return period;
    }
    return std::nullopt;
}

QString title(Period period)
{
    switch (period) {
    case Period::last:
        return Lang::pick("上次记录", "Last Record");
    case Period::week:
        return Lang::pick("一周", "Week");
    case Period::month:
        return Lang::pick("一个月", "Month");
    }
    return {};
}

const QList<Period> &allPeriods()
{
    static const QList<Period> periods{Period::last, Period::week, Period::month};
    return periods;
}

QList<SpaceChange> changes(const SpaceSnapshot &from, const SpaceSnapshot &to, const QList<Root> &roots)
{
    QList<SpaceChange> result;
    for (const Root &root : roots) {
        const auto later = to.folder(root.path);
        // A root that `to` does not hold gets no change at all, even when `from` has a size for
        // it.
        if (!later)
            continue;
        const auto earlier = from.folder(root.path);

        // Names from both sides are joined, so a child that vanished is compared as well as one
        // that is new.
        QSet<QString> names;
        for (auto it = later->children.cbegin(); it != later->children.cend(); ++it)
            names.insert(it.key());
        if (earlier) {
            for (auto it = earlier->children.cbegin(); it != earlier->children.cend(); ++it)
                names.insert(it.key());
        }
        QList<SpaceChange::Child> children;
        for (const QString &name : std::as_const(names)) {
            // A child missing on one side counts as 0, and snapshots list children only from 20
            // MiB. One that went from 19 to 80 MiB is therefore compared as 0 and 80.
            SpaceChange::Child child{name, earlier ? earlier->children.value(name, 0) : 0,
                                     later->children.value(name, 0)};
            if (std::abs(child.growth()) >= childMovement)
                children.append(child);
        }
        // The names come out of a set in no fixed order, so this sort is what puts the greatest
        // growth first.
        std::sort(children.begin(), children.end(),
                  [](const SpaceChange::Child &a, const SpaceChange::Child &b) { return a.growth() > b.growth(); });
        if (children.size() > childLimit)
            children.resize(childLimit);

        SpaceChange change;
        change.root = root;
        change.before = earlier ? earlier->bytes : 0;
        change.after = later->bytes;
        change.children = children;
        // A root without an earlier entry keeps before at 0 and would seem to have grown by its
        // full size; it is marked unreliable so that unexplained() passes over it.
        change.reliable = later->complete && earlier && earlier->complete;
        result.append(change);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const SpaceChange &a, const SpaceChange &b) { return a.growth() > b.growth(); });
    return result;
}

qint64 unexplained(const SpaceSnapshot &from, const SpaceSnapshot &to, const QList<SpaceChange> &changes)
{
    // If free space fell from 100 to 90 GiB while reliable folders grew by 6 and shrank by 1, 5 of
    // the 10 GiB are explained and 5 remain. The result is negative when folders grew by more than
    // free space fell.
    qint64 explained = 0;
    for (const SpaceChange &change : changes) {
        if (change.reliable)
            explained += change.growth();
    }
    return (from.free - to.free) - explained;
}

QList<SpaceChange> growers(const QList<SpaceChange> &changes)
{
    QList<SpaceChange> result;
    for (const SpaceChange &change : changes) {
        // The limit itself counts. A folder that moved by less than 1 MiB either way is in neither
        // list.
        if (change.growth() >= growerLimit)
            result.append(change);
    }
    return result;
}

QList<SpaceChange> shrinkers(const QList<SpaceChange> &changes)
{
    QList<SpaceChange> result;
    for (const SpaceChange &change : changes) {
        // The order of `changes` is kept, so in a list from changes() the folder that shrank most
        // comes last.
        if (change.growth() <= -growerLimit)
            result.append(change);
    }
    return result;
}

int days(const QDateTime &from, const QDateTime &to)
{
    // 35 hours are 1.46 days and give 1, 36 hours are 1.5 and give 2; equal or reversed dates give
    // 1.
    const double seconds = double(from.msecsTo(to)) / 1000.0;
    return std::max(1, int(std::round(seconds / 86400.0))); // std::round takes halves away from zero
}

Drop dropClass(qint64 drop)
{
    // A positive drop means less free space. Both bounds are strict, so exactly 512 MiB either way
    // is still barelyChanged.
    if (drop > dropLimit)
        return Drop::dropped;
    if (drop < -dropLimit)
        return Drop::grew;
    return Drop::barelyChanged;
}

} // namespace SpaceLedger
