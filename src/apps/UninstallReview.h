#pragma once

#include "foundation/AppInfo.h"
#include "foundation/DeleteMode.h"
#include "foundation/FileItem.h"
#include "foundation/FileSnapshot.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <functional>
#include <optional>

// How the uninstaller asks whether an application runs and asks it to quit.
// `isRunning` lists processes: the model calls it on a worker thread only.
// `quit` is called on the main thread and answers there, true when no
// instance is left running.
struct UninstallAppControl
{
    std::function<bool(const QString &appPath)> isRunning;
    std::function<QFuture<bool>(const QString &appPath)> quit;
};

// What the uninstaller is asked to do: reset keeps the application and
// clears its data.
enum class UninstallMode { uninstall, reset };

// One confirmation request of the uninstaller, as the review sheet shows it.
struct UninstallReview
{
    QUuid id = QUuid::createUuid();
    AppInfo target;
    QList<FileItem> items;
    UninstallMode mode = UninstallMode::uninstall;
    DeleteMode deleteMode = DeleteMode::trash;
    int generation = 0;
    bool running = false;
    QHash<QString, FileSnapshot> snapshots; // items whose snapshot could be taken
    // When those snapshots were taken: a folder deleted for good must hold
    // nothing changed since.
    std::optional<QDateTime> reviewedAt;

    qint64 totalSize() const;
    // "Move n to Trash" or "Delete n Permanently".
    QString confirmTitle() const;
    // The request as the sheet reads it.
    QVariantMap toVariant() const;
    // The per-item check of the removal: a skip reason or nothing. Runs on
    // the deletion engine's worker.
    std::optional<QString> recheck(const FileItem &item, const UninstallAppControl &control) const;
    // The entry at `url` now, read as `recorded` was: a symbolic link the
    // scan offered as the link itself (a unit's enablement) as that link,
    // anything else without following links, so that a link there gives none.
    static std::optional<FileSnapshot> current(const QString &url, const FileSnapshot &recorded);
};
