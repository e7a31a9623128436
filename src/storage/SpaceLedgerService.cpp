/*
 * Ties the process-wide ledger model to service start and stop; both go through shared(), so
 * stop() ends the job that start() scheduled.
 */
#include "storage/SpaceLedgerService.h"

#include "storage/SpaceLedgerModel.h"

QString SpaceLedgerService::name() const
{
    return QStringLiteral("SpaceLedger");
}

void SpaceLedgerService::start()
{
    SpaceLedgerModel &ledger = SpaceLedgerModel::shared();
    ledger.load();
    if (SpaceLedgerModel::isAutoRecordOn())
        ledger.scheduleDaily();
}

void SpaceLedgerService::stop()
{
    SpaceLedgerModel::shared().stopDaily();
}
