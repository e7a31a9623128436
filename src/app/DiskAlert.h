#pragma once

#include <QtGlobal>

// The low-disk alert: when free space is tight or critical it notifies the
// user and shows a toast, at most once every 12 hours. Its only state is in
// the user defaults ("diskAlertEnabled", "lastDiskAlert"); the time comes from
// the shared Clock. GUI thread.
namespace DiskAlert {

// One sample of the start-up disk's free and total bytes.
void check(qint64 free, qint64 total);

} // namespace DiskAlert
