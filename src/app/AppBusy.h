#pragma once

// Work of the application that replacing the program must not cut short, in
// the order the update sheet asks: a junk clean-up, a quick clean, a junk
// scan, a checkup, the uninstaller removing files, the file workbench, the
// desktop organizer moving files. Main thread.
namespace AppBusy {

bool any();
// The part of that work that moves or deletes the user's files (or is about
// to, between its scan and its removal), and any removal run of the deletion
// engine: what a quit waits for, so what it did is recorded.
bool changingFiles();

} // namespace AppBusy
