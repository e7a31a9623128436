#pragma once

#include <QString>

// Where the application shell reaches foundation services through one small
// function each, so the state and its tests do not care where they live.
namespace ServiceLinks {

// Hands a page identifier to the usage telemetry's page-view report.
void reportPageView(const QString &pageID);

// Asks afresh whether the application has Full Disk Access, and stores the
// answer in the process-wide flag the scanners consult.
bool probeFullDiskAccess();
void storeFullDiskAccess(bool granted);

// A byte count for display (decimal units, "0 KB" for zero).
QString formatBytes(qint64 bytes);

} // namespace ServiceLinks
