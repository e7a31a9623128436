#include "cleaning/SlimBackups.h"

#include "cleaning/OwnerChecks.h"
#include "foundation/AppBundle.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Lang.h"
#include "foundation/ScanFolder.h"
#include "platform/files/FileOps.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

#include <sys/stat.h>
#include <unistd.h>

namespace SlimBackups {

namespace {

QString folder()
{
    return FS::userLibrary(QStringLiteral("Application Support/Dravelin/Backups"));
}

bool exists(const QString &realPath)
{
    return platform::linkStatus(realPath).ok();
}

// A backup worth offering: a real folder (no link, no plain file) owned by
// the user, laid out as an application bundle.
bool isBundleFolder(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    struct stat contents;
    return ::lstat(QFile::encodeName(path + QStringLiteral("/Contents")).constData(), &contents) == 0
           && S_ISDIR(contents.st_mode);
}

// What the worker found before anything is moved.
struct Placement
{
    QString destination; // real path
    bool valid = false;  // the backup is a bundle folder of the user's
    bool occupied = false;
    bool running = false;
    std::optional<FileSnapshot> backup;    // identity of the backup now
    std::optional<FileSnapshot> installed; // identity of the copy in place now
};

Placement place(const QString &backup, const std::optional<FileSnapshot> &listed)
{
    Placement placement;
    // Still the folder the listing found: a folder above swapped for a link
    // since then reaches another entry, which is never taken.
    placement.valid = listed && isBundleFolder(backup) && FileSnapshot::matches(FileSnapshot::capture(backup), *listed);
    placement.backup = listed;
    const QString logical = destinationOf(backup);
    placement.destination = platform::systemLocation(logical);
    placement.occupied = exists(placement.destination);
    placement.installed = FileSnapshot::capture(placement.destination);
    // The application being replaced must not be running, nor the backup's.
    for (const QString &bundle : {placement.destination, backup}) {
        AppInfo target = AppBundle::read(bundle).value_or(AppInfo());
        target.url = bundle;
        if (!RunningApps::instancesOf(target).isEmpty())
            placement.running = true;
    }
    return placement;
}

// The backup to its place through the deletion engine: same entry as
// checked, nothing there replaced.
bool moveInto(const QString &from, const std::optional<FileSnapshot> &identity, const QString &to)
{
    FileItem item;
    item.url = from;
    item.snapshot = identity;
    return DeletionEngine::moveItem(item, to).moved;
}

Toast outcome(bool restored, const QString &backup, const QString &detail = QString())
{
    Toast toast;
    if (restored) {
        toast.compose([name = QFileInfo(backup).completeBaseName()]() -> std::pair<QString, QString> {
            return {Lang::pick(QStringLiteral("已恢复 ") + name, QStringLiteral("Restored ") + name), {}};
        });
        toast.symbol = QStringLiteral("checkmark.circle.fill");
    } else {
        toast.compose([detail]() -> std::pair<QString, QString> {
            return {Lang::pick("恢复失败", "Restore failed"), detail};
        });
        toast.symbol = QStringLiteral("xmark.circle.fill");
    }
    return toast;
}

DeletionEngine::Run trash(const QString &path, const std::optional<FileSnapshot> &identity,
                          const std::optional<QString> &recordTitle = std::nullopt)
{
    FileItem item;
    item.url = path;
    item.snapshot = identity;
    item.selected = true;
    DeletionEngine::RunRequest request;
    request.items = {item};
    request.mode = DeleteMode::trash;
    request.recordTitle = recordTitle;
    return DeletionEngine::run(request);
}

QString setAsideTitle(const QString &backup)
{
    const QString name = QFileInfo(backup).completeBaseName();
    return Lang::pick(QStringLiteral("恢复备份前移走当前的 ") + name,
                      QStringLiteral("Moved the current ") + name + QStringLiteral(" aside to restore its backup"));
}

} // namespace

QList<Backup> list()
{
    QList<Backup> backups;
    const QDir dir(folder());
    // Never through a link at the backups folder or above it in the home.
    for (const QString &entry : FS::scanFolderNames(dir.path(), true).value_or(QStringList())) {
        if (entry.startsWith(QLatin1Char('.')) || QFileInfo(entry).suffix() != QLatin1String("app"))
            continue;
        const QString path = dir.filePath(entry);
        if (!isBundleFolder(path))
            continue;
        if (const std::optional<FileSnapshot> identity = FileSnapshot::capture(path))
            backups.append({path, *identity});
    }
    return backups;
}

QString destinationOf(const QString &backup)
{
    const QString name = QFileInfo(backup).fileName();
    for (const QString &appFolder : AppBundle::appFolders()) {
        const QString candidate = appFolder + QLatin1Char('/') + name;
        if (exists(platform::systemLocation(candidate)))
            return candidate;
    }
    return QStringLiteral("/Applications/") + name;
}

QFuture<Toast> restore(const QString &backup, const std::optional<FileSnapshot> &listed, QObject *context)
{
    QPointer<QObject> owner(context);
    return QtConcurrent::run(place, backup, listed)
        .then(
            context,
            [backup, owner](const Placement &placement) -> QFuture<Toast> {
                if (!placement.valid || !placement.backup)
                    return QtFuture::makeReadyFuture(outcome(false, backup));
                if (placement.running)
                    return QtFuture::makeReadyFuture(
                        outcome(false, backup, Lang::pick("请先退出该应用。", "Quit it first.")));
                // An occupied place whose entry can't be vouched for stays as
                // it is: the move below then fails without replacing it.
                QFuture<RemoveResult> trashed =
                    placement.occupied && placement.installed
                        ? trash(placement.destination, placement.installed, setAsideTitle(backup)).result()
                        : QtFuture::makeReadyFuture(RemoveResult());
                return trashed
                    .then(QtFuture::Launch::Async,
                          [backup, placement](const RemoveResult &result) {
                              // An occupied place that could not be cleared makes the
                              // move fail below: nothing is replaced.
                              return std::make_pair(moveInto(backup, placement.backup, placement.destination),
                                                    result.trashed);
                          })
                    .then(
                        owner ? owner.data() : QCoreApplication::instance(),
                        [backup](const std::pair<bool, QList<UndoPair>> &moved) -> QFuture<Toast> {
                            if (moved.first)
                                return QtFuture::makeReadyFuture(outcome(true, backup));
                            if (moved.second.isEmpty())
                                return QtFuture::makeReadyFuture(outcome(false, backup));
                            // The backup stayed where it was: the current copy
                            // comes back from the Trash.
                            return DeletionEngine::restore(moved.second).result().then([backup](const RemoveResult &) {
                                return outcome(false, backup);
                            });
                        })
                    .unwrap();
            })
        .unwrap();
}

QFuture<void> moveToTrash(const QString &backup, const FileSnapshot &listed)
{
    return trash(backup, listed).result().then([](const RemoveResult &) {});
}

} // namespace SlimBackups
