#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// When a file arrived where it is. The system this stands in for keeps a
// "date added" per item; here the nearest thing is the birth time that the
// file system keeps for some volumes (statx). Absent when the file system
// keeps none or the item cannot be read: such an item never counts as new.
std::optional<QDateTime> arrivalDate(const QString &path);

// Tests give their files dates: while set, the handler answers for every path.
// An empty function returns to the file system.
void setArrivalDatesForTesting(std::function<std::optional<QDateTime>(const QString &)> handler);

} // namespace platform
