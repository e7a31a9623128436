/*
 * Builds the list of phone backups from the user's backup folder and checks a single backup before
 * its removal. list gathers the folder names, measures them all in one call and lets describe join
 * each size with what Info.plist and the file system say. refusal works on the path alone, and the
 * reason it gives can be passed to refused, which wraps it as a failed removal.
 */
#include "storage/PhoneBackup.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/PropertyList.h"
#include "foundation/ScanFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>

namespace {

// The folder that holds `path`, with every link on the way resolved (the
// path's own last component is what is held, so it is never followed).
QString canonicalParent(const QString &path)
{
    const QString canonical = FS::canonicalPath(path);
    // "/a/b" has its last slash at 2 and gives "/a"; "/a" (slash at 0) and a text without a slash
    // (-1) both give "/".
    const qsizetype slash = canonical.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : canonical.left(slash);
}

PhoneBackup describe(const QString &path, qint64 bytes, const QDateTime &scannedAt)
{
    // Without a readable map this is empty, and every lookup below then ends in its fallback.
    const QVariantMap info = PropertyList::readFile(path + QStringLiteral("/Info.plist")).toMap();
    PhoneBackup backup;
    backup.url = path;
    backup.snapshot = FileSnapshot::capture(path);
    backup.scannedAt = scannedAt;
    backup.bytes = bytes;
    for (const char *key : {"Device Name", "Display Name"}) {
        const QVariant value = info.value(QString::fromLatin1(key));
        // A value of another type is passed over, so a "Device Name" that is not text still lets
        // "Display Name" supply the name.
        if (value.typeId() == QMetaType::QString) {
            backup.name = value.toString();
            break;
        }
    }
    if (backup.name.isNull())
        backup.name = Lang::pick("未知设备", "Unknown device");
    const QVariant date = info.value(QStringLiteral("Last Backup Date"));
    if (date.typeId() == QMetaType::QDateTime && date.toDateTime().isValid())
        backup.date = date.toDateTime();
    else
        backup.date = FS::modificationDate(path);
    return backup;
}

} // namespace

QString PhoneBackup::folder()
{
    return FS::userLibrary(QStringLiteral("Application Support/MobileSync/Backup"));
}

QList<PhoneBackup> PhoneBackup::list()
{
    // Before the listing, so that a sync writing meanwhile counts as a change.
    const QDateTime scannedAt = Clock::shared().now();
    const QDir dir(folder());
    QStringList paths;
    // Sub-folders by name, never through a link at the backup folder's place,
    // above it in the home or inside it.
    QStringList names = FS::scanFolderNames(dir.path(), true).value_or(QStringList());
    names.removeIf([](const QString &name) { return name.startsWith(QLatin1Char('.')); });
    // This order decides ties in the sort by size below.
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names))
        paths.append(dir.filePath(name));
    if (paths.isEmpty())
        return {};
    const QHash<QString, FS::Measurement> measured = FS::measureAll(paths, 2);
    QList<PhoneBackup> backups;
    // A path absent from the measurements gets a default Measurement and stays in the list.
    for (const QString &path : std::as_const(paths))
        backups.append(describe(path, measured.value(path).bytes, scannedAt));
    // Stable, so equal sizes keep the name order: A 5, B 9, C 5 becomes B, A, C.
    std::stable_sort(backups.begin(), backups.end(),
                     [](const PhoneBackup &a, const PhoneBackup &b) { return a.bytes > b.bytes; });
    return backups;
}

std::optional<QString> PhoneBackup::refusal(const PhoneBackup &backup)
{
    // canonicalParent leaves the last component unresolved, so the made-up "/x" is what gets the
    // backup folder itself resolved. Only direct children pass: "<folder>/abc" does,
    // "<folder>/abc/def" has the parent "<folder>/abc" and is refused.
    if (backup.url.isEmpty() || canonicalParent(backup.url) != canonicalParent(folder() + QStringLiteral("/x")))
        return Lang::pick("不是手机备份目录", "Not a backup folder");
    return std::nullopt;
}

RemoveResult PhoneBackup::refused(const PhoneBackup &backup, const QString &reason)
{
    RemoveResult result;
    result.failed.append({backup.url, reason});
    return result;
}

QString PhoneBackup::recordTitle(const PhoneBackup &backup)
{
    return Lang::pick("删除 %1 的手机备份", "Delete %1 backup").arg(backup.name);
}
