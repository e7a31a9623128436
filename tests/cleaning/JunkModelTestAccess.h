#pragma once

#include "cleaning/JunkModel.h"

// Puts a junk model into a state that a test would otherwise reach only
// through a whole scan or clean-up: a fixed result, a running scan, a
// progress step or the bookkeeping of a previous clean-up.
class JunkModelTestAccess
{
public:
    static void setCategories(JunkModel &model, const QList<JunkCategory> &categories)
    {
        model.setCategories(categories);
    }
    static void setScanning(JunkModel &model, bool scanning) { model.setScanning(scanning); }
    static void setProgress(JunkModel &model, double progress, const QString &label)
    {
        model.setProgress(progress);
        model.setProgressLabel(label);
    }
    static void setLastClean(JunkModel &model, const QUuid &recordID, qint64 trashedBytes,
                             const std::optional<RemoveResult> &result = std::nullopt)
    {
        model.setLastCleanupResult(result);
        model.setLastRecordID(recordID);
        model.setLastTrashed(trashedBytes);
    }
    static void setLastCleanupResult(JunkModel &model, const std::optional<RemoveResult> &result)
    {
        model.setLastCleanupResult(result);
    }
    static void setLastFreed(JunkModel &model, const std::optional<qint64> &bytes) { model.setLastFreed(bytes); }
    static void setCleaning(JunkModel &model, bool cleaning) { model.setCleaning(cleaning); }
    static void setScannedOnce(JunkModel &model, bool value) { model.setScannedOnce(value); }
    static void setCleanupFailures(JunkModel &model, const QList<CleanupFailure> &failures)
    {
        model.setCleanupFailures(failures);
    }
};
