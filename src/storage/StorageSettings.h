#pragma once

#include "foundation/Setting.h"

// The storage pages' own preferences.
namespace StorageSettings {

// Whether the space ledger records the disk once a day by itself.
inline const Setting<bool> spaceLedgerAuto{"spaceLedger.auto", true};
// The folders the big-files page searches; none stored: the usual ones.
inline const Setting<QStringList> bigFilesRoots{"bigFilesRoots", {}};
// The big-files page's minimum size in MB.
inline const Setting<qint64> bigFilesMinMB{"bigFilesMinMB", 100};

} // namespace StorageSettings
