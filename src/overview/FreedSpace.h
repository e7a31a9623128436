#pragma once

#include <QtGlobal>

struct CleanRecord;

// How much space clean-ups gave back for good, for the settings page, the
// widgets and the monitor.
namespace FreedSpace {

// What one clean-up freed: what it deleted, plus what it moved to the Trash
// and was purged from there later. Items still in the Trash do not count; an
// undone clean-up counts only what had been purged before the undo. Records
// older than the trashed-bytes and schema fields count their bytes as
// trashed when they carry undo pairs or a purge.
qint64 ofRecord(const CleanRecord &record);

// The sum over the stored clean history, read afresh on every call.
qint64 total();

} // namespace FreedSpace
