#pragma once

#include <QtGlobal>

// How much space clean-ups gave back for good, for the settings page, the
// widgets and the monitor.
namespace FreedSpace {

// The sum over the stored clean history of what each clean-up gave back for
// good (TimelineRows::freedBytes), read afresh on every call.
qint64 total();

} // namespace FreedSpace
