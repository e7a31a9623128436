// The quick tools' one-off actions: locking the screen, emptying the Trash
// and the check of an older installation's sleep override.
#include "tools/QuickToolsModel.h"

#include "foundation/AdminShell.h"
#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/IfAlive.h"
#include "foundation/UserTrash.h"
#include "platform/session/SessionLock.h"
#include "tools/QuickToolMessages.h"
#include "tools/ToolsSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QtConcurrent>

namespace {

constexpr int kLockCheckMs = 1500;

// Every entry of the Trash folder as the deletion engine takes it: with its
// identity and size as found now, links and hidden entries included.
QList<FileItem> trashContents()
{
    QList<FileItem> items;
    const QString folder = UserTrash::folder();
    const QDateTime now = Clock::shared().now();
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        FileItem item;
        item.url = folder + QLatin1Char('/') + name;
        item.snapshot = FileSnapshot::captureEntry(item.url);
        if (!item.snapshot)
            continue; // gone meanwhile
        item.size = FS::allocatedSize(item.url).bytes;
        item.selected = true;
        item.scannedAt = now;
        items << item;
    }
    return items;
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
    QtConcurrent::run(&trashContents).then(qApp, ifAlive(this, [this](const QList<FileItem> &items) {
                                               DeletionEngine::RunRequest request;
                                               request.items = items;
                                               request.mode = DeleteMode::permanent;
                                               DeletionEngine::run(request).result().then(
                                                   qApp, ifAlive(this, [this](const RemoveResult &result) {
                                                       m_emptyingTrash = false;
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
