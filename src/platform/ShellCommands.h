#pragma once

#include <QString>

namespace platform {

// The command that prints "<device>:<inode>" of a path, without following a
// final link, for guarded administrator lines. BSD stat spells it
// "stat -f %d:%i"; GNU stat here spells it "stat -c %d:%i". The path is
// appended by the caller.
QString statIdentityCommand();

} // namespace platform
