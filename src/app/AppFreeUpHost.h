#pragma once

#include "storage/FreeUpHost.h"

class JunkModel;
class SystemStatus;

// What free-up plans use of the rest of the program: the junk page's model
// for the junk step (its first scan and its clean-up), the clean history for
// the Trash step, and the status figures.
class AppFreeUpHost : public FreeUpHost
{
public:
    AppFreeUpHost(JunkModel &junk, SystemStatus &status);
    // The one the program uses: the junk page's model and the window's status.
    static AppFreeUpHost &shared();

    QFuture<std::shared_ptr<JunkPlan>> junkPlan() override;
    QSet<QUuid> recordIDsInTrash() const override;
    qint64 pendingTrashBytes() const override;
    QFuture<qint64> purgeTrashed(const QUuid &recordID) override;
    QList<UndoPair> trashedPairs(const QList<QUuid> &recordIDs) const override;
    void refreshStatus() override;

private:
    JunkModel *m_junk; // outlives the host
    SystemStatus &m_status;
};
