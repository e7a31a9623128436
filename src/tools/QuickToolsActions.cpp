// The quick tools' one-off actions: locking the screen, emptying the Trash
// and the check of an older installation's sleep override.
#include "tools/QuickToolsModel.h"

#include "foundation/AdminShell.h"
#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/IfAlive.h"
#include "foundation/ScanFolder.h"
#include "foundation/UserTrash.h"
#include "platform/files/TrashInfo.h"
#include "platform/session/SessionLock.h"
#include "tools/QuickToolMessages.h"
#include "tools/ToolsSettings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLockCheckMs = 1500;

// What emptying the Trash hands to the deletion engine, and what it leaves.
struct TrashListing
{
    QList<FileItem> items;
    QList<RemoveResult::PathReason> left; // not offered, with the reason the user is told
};

// Gives the entry `name` of the Trash's items folder (open as `dirFd`), whose
// name is not text, a readable name of its own there (the bytes read as
// text, "�" where they are none, numbered when taken), and takes its
// record in the desktop's Trash along, so that the entry can be named to the
// deletion engine. The path it has now, or none when it could not be renamed.
std::optional<QString> renamedReadably(int dirFd, const QByteArray &name, const platform::Trash &trash,
                                       const QSet<QString> &taken)
{
    const platform::TrashName free = trash.freeName(QFile::decodeName(name), taken, nullptr);
    if (!free.error.ok())
        return std::nullopt;
    const QByteArray readable = QFile::encodeName(FS::lastComponent(free.location));
    if (::renameat2(dirFd, name.constData(), dirFd, readable.constData(), RENAME_NOREPLACE) != 0)
        return std::nullopt;
    if (trash.style() == platform::Trash::Style::freedesktop) {
        // The record names the item's original place, which the item keeps
        // to be put back; only the record's own name follows the item.
        const QByteArray info = QFile::encodeName(trash.root()) + "/info/";
        const QByteArray from = info + name + ".trashinfo";
        const QByteArray to = QFile::encodeName(platform::TrashInfo::infoPathOf(free.location));
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    }
    return free.location;
}

// Every entry of the Trash folder as the deletion engine takes it: with its
// identity and size as found now, links and hidden entries included. The
// folder is opened as the scans open theirs, never through a link at or
// above it: a Trash that is a link leads to entries that are not the Trash's,
// and they are deleted for good. An entry whose name is not text cannot be
// named to the engine as it is: it is renamed readably first, and left and
// reported only when that fails.
TrashListing trashContents()
{
    TrashListing listing;
    const QString folder = UserTrash::folder();
    const int fd = FS::openScanFolder(folder);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT) // no Trash folder: nothing to empty
            return listing;
        struct stat st;
        if (::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            error = ELOOP; // said as such, not as "not a folder"
        listing.left.append({folder, UserTrash::failureText({QString(), {error}, false, true})});
        return listing;
    }
    // Kept open past the listing, for renaming the entries whose names are not text.
    const int folderFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR *dir = folderFd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        listing.left.append({folder, UserTrash::failureText({QString(), {errno}, false, true})});
        ::close(fd);
        if (folderFd >= 0)
            ::close(folderFd);
        return listing;
    }
    const QDateTime now = Clock::shared().now();
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    const platform::Trash trash = UserTrash::service();
    QSet<QString> taken; // the names of the Trash as listed, which a new name must not take
    for (const QByteArray &name : std::as_const(names)) {
        if (FS::nameRoundTrips(name))
            taken.insert(folder + QLatin1Char('/') + QFile::decodeName(name));
    }
    for (const QByteArray &name : std::as_const(names)) {
        FileItem item;
        item.url = folder + QLatin1Char('/') + QFile::decodeName(name);
        if (!FS::nameRoundTrips(name)) {
            const std::optional<QString> renamed = renamedReadably(folderFd, name, trash, taken);
            if (!renamed) {
                listing.left.append({item.url, DeletionEngine::undecodableText()});
                continue;
            }
            item.url = *renamed;
            taken.insert(*renamed);
        }
        item.snapshot = FileSnapshot::captureEntry(item.url);
        if (!item.snapshot)
            continue; // gone meanwhile
        item.size = FS::allocatedSize(item.url).bytes;
        item.selected = true;
        item.scannedAt = now;
        listing.items << item;
    }
    ::close(folderFd);
    return listing;
}

} // namespace

void QuickToolsModel::lockScreen()
{
    platform::SessionLock::shared().lock([model = QPointer<QuickToolsModel>(this)](bool taken) {
        if (!model)
            return;
        if (!taken) {
            model->tell(QuickToolMessages::lockUnavailable());
            return;
        }
        model->after(kLockCheckMs, [model] {
            platform::SessionLock::shared().isLocked([model](bool locked) {
                if (model && !locked)
                    model->tell(QuickToolMessages::lockFailed());
            });
        });
    });
}

void QuickToolsModel::cancelEmptyTrash()
{
    setConfirmingTrash(false);
}

void QuickToolsModel::confirmEmptyTrash()
{
    // Only an answer to the question empties anything.
    if (!m_confirmingTrash)
        return;
    setConfirmingTrash(false);
    emptyTrash();
}

void QuickToolsModel::emptyTrash()
{
    if (m_emptyingTrash)
        return;
    m_emptyingTrash = true;
    QtConcurrent::run(&trashContents).then(qApp, ifAlive(this, [this](const TrashListing &listing) {
                                               DeletionEngine::RunRequest request;
                                               request.items = listing.items;
                                               request.mode = DeleteMode::permanent;
                                               DeletionEngine::run(request).result().then(
                                                   qApp, ifAlive(this, [this, listing](RemoveResult result) {
                                                       m_emptyingTrash = false;
                                                       result.failed += listing.left;
                                                       // Either way the disk figures are read again.
                                                       if (result.failed.isEmpty())
                                                           emit feedback(Feedback::cleanupMessage(
                                                               QuickToolMessages::trashEmptied()));
                                                       else
                                                           emit feedback(Feedback::cleanup(result));
                                                   }));
                                           }));
}

void QuickToolsModel::checkLidAwake(bool restore)
{
    if (!ToolsSettings::lidAwakeByVesk.get())
        return;
    CommandRunner::runAsync(QStringLiteral("/usr/bin/pmset"), {QStringLiteral("-g")})
        .then(qApp, ifAlive(this, [this, restore](const ProcessOutput &output) {
                  static const QRegularExpression override(QStringLiteral("SleepDisabled\\s+1"));
                  // A run that failed or printed nothing counts as no override.
                  if (!override.match(output.out).hasMatch()) {
                      ToolsSettings::lidAwakeByVesk.set(false);
                      setNeedsLidRecovery(false);
                      return;
                  }
                  if (!restore) {
                      tell(QuickToolMessages::lidAwakeStillOn());
                      return;
                  }
                  AdminShell::run(QStringLiteral("/usr/bin/pmset -a disablesleep 0"))
                      .then(qApp, ifAlive(this, [this](const AdminShell::Result &result) {
                                if (!result.ok())
                                    return;
                                ToolsSettings::lidAwakeByVesk.set(false);
                                setNeedsLidRecovery(false);
                            }));
              }));
}
