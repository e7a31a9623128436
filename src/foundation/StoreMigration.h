#pragma once

#include <QString>
#include <functional>

class DataStore;

// The first start of this version moves the lists that earlier versions kept
// inside the preferences file (the clean history, the journal notes, the
// usage-event queue) into their own data files, once, losing nothing.
//
// For each: the value is written to its file and synced before its key leaves
// the preferences file, and that removal is synced before the next value
// moves. A start after the program was killed anywhere in between finds every
// record exactly once: a file already in place (and readable) wins and the
// leftover key is then dropped; a temporary file of an unfinished write is
// removed and the move begins again.
namespace StoreMigration {

enum class Step {
    TemporaryWritten, // the value sits synced in a temporary file beside its store
    FileInPlace,      // the store's file holds the value
    KeyRemoved,       // the key has left the preferences file, synced
};

struct Move
{
    QString key;
    DataStore &store;
};

// The moves of this version: "cleanHistory", "pemmoJournal", "telemetryQueue".
QList<Move> moves();

// Runs every move that is still due. `proceed` is asked after each step (tests
// answer false to stop there, as if the program had been killed); a run that
// stopped answers false.
bool run(const std::function<bool(Step step, const QString &key)> &proceed = {});

} // namespace StoreMigration
