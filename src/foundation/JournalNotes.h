#pragma once

#include "foundation/JournalEntry.h"

#include <QList>
#include <QString>
#include <functional>

// The journal notes store ("pemmoJournal", newest first, at most 300), kept
// here so that every feature can leave a note without knowing the journal
// page. Callable from any thread; one writer at a time.
//
// A stored value that cannot be read loads as no notes and is copied aside
// ("pemmoJournal.unreadable", then ".2", ...) before the next note replaces it.
namespace Journal {

inline constexpr int capacity = 300;
extern const QString key;      // "pemmoJournal"
extern const QString asideKey; // "pemmoJournal.unreadable"

QList<JournalEntry> load();
// Puts `entry` first, keeps 300, saves and announces; one writer at a time.
void add(const JournalEntry &entry);
// Removes a stored value under the notes' lock (after any write in progress).
void removeStoredValue(const QString &storeKey);

// Called after every write of the notes, on the writing thread. The journal
// installs its announcement here; until then a write announces nothing.
void setChangeAnnouncer(std::function<void()> announce);
void announceChange();

} // namespace Journal
