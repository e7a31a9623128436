#include "cleaning/SlimBackups.h"

#include "apps/InstalledApps.h"
#include "cleaning/OwnerChecks.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/FileOps.h"
#include "platform/SystemLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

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

// What the worker found before anything is moved.
struct Placement
{
    QString destination; // real path
    bool occupied = false;
    bool running = false;
};

Placement place(const QString &backup)
{
    Placement placement;
    const QString logical = destinationOf(backup);
    placement.destination = platform::systemLocation(logical);
    placement.occupied = exists(placement.destination);
    // The application being replaced must not be running, nor the backup's.
    for (const QString &bundle : {placement.destination, backup}) {
        AppInfo target = InstalledApps::read(bundle).value_or(AppInfo());
        target.url = bundle;
        if (!RunningApps::instancesOf(target).isEmpty())
            placement.running = true;
    }
    return placement;
}

platform::FileError moveInto(const QString &from, const QString &to)
{
    platform::FileError error = platform::renameNoReplace(from, to);
    if (error.code == EXDEV)
        error = platform::moveByCopy(from, to).error;
    return error;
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

DeletionEngine::Run trash(const QString &path)
{
    FileItem item;
    item.url = path;
    item.selected = true;
    DeletionEngine::RunRequest request;
    request.items = {item};
    request.mode = DeleteMode::trash;
    return DeletionEngine::run(request);
}

} // namespace

QStringList list()
{
    QStringList backups;
    const QDir dir(folder());
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort))
        if (QFileInfo(entry).suffix() == QLatin1String("app"))
            backups << dir.filePath(entry);
    return backups;
}

QString destinationOf(const QString &backup)
{
    const QString name = QFileInfo(backup).fileName();
    for (const QString &appFolder : InstalledApps::appFolders()) {
        const QString candidate = appFolder + QLatin1Char('/') + name;
        if (exists(platform::systemLocation(candidate)))
            return candidate;
    }
    return QStringLiteral("/Applications/") + name;
}

QFuture<Toast> restore(const QString &backup, QObject *context)
{
    QPointer<QObject> owner(context);
    return QtConcurrent::run(place, backup)
        .then(
            context,
            [backup, owner](const Placement &placement) -> QFuture<Toast> {
                if (placement.running)
                    return QtFuture::makeReadyFuture(
                        outcome(false, backup, Lang::pick("请先退出该应用。", "Quit it first.")));
                QFuture<RemoveResult> trashed = placement.occupied ? trash(placement.destination).result()
                                                                   : QtFuture::makeReadyFuture(RemoveResult());
                return trashed
                    .then(QtFuture::Launch::Async,
                          [backup, placement](const RemoveResult &result) {
                              // An occupied place that could not be cleared makes the
                              // move fail below: nothing is replaced.
                              return std::make_pair(moveInto(backup, placement.destination).ok(), result.trashed);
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

QFuture<void> moveToTrash(const QString &backup)
{
    return trash(backup).result().then([](const RemoveResult &) {});
}

} // namespace SlimBackups
