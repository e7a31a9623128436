#pragma once

#include "foundation/DataStore.h"
#include "foundation/JournalEntry.h"

#include <QList>
#include <QString>
#include <functional>

// The journal notes store (newest first, at most 300, in the data file
// "JournalNotes.json"), kept here so that every feature can leave a note
// without knowing the journal page. Callable from any thread; one writer at a
// time.
//
// A file that cannot be read loads as no notes and is set aside (StoreAside)
// before the next note starts a new one. Notes of earlier versions lay under
// the defaults key "pemmoJournal"; the first start moves them here.
namespace Journal {

inline constexpr int capacity = 300;
extern const QString key; // "pemmoJournal", the defaults key of earlier versions

// The data file.
DataStore &store();
bool readable(const QByteArray &bytes);

QList<JournalEntry> load();
// Puts `entry` first, keeps 300, saves and announces; one writer at a time.
void add(const JournalEntry &entry);
// Removes the stored notes under the notes' lock (after any write in progress).
void removeStored();

// Called after every write of the notes, on the writing thread. The journal
// installs its announcement here; until then a write announces nothing.
void setChangeAnnouncer(std::function<void()> announce);
void announceChange();

} // namespace Journal
