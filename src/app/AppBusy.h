#pragma once

// Work of the application that replacing the program must not cut short, in
// the order the update sheet asks: a junk clean-up, a quick clean, a junk
// scan, a checkup, the uninstaller removing files, the file workbench, the
// desktop organizer moving files. Main thread.
namespace AppBusy {

bool any();

} // namespace AppBusy
