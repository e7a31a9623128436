#pragma once

#include <QString>

namespace platform {

// System tools are named by the absolute paths the product's rules give
// ("/usr/bin/tmutil", "/usr/sbin/pkgutil"). This is the one place that turns
// such a path into the file to execute on this host.
//
// In the product the path is used as given, except for the few tools this
// host keeps elsewhere ("/usr/sbin/lsof" is /usr/bin/lsof on Debian); a tool
// this host lacks simply does not start. In the test program only (process "VeskTests"), the
// variable VESK_TEST_TOOLS names a folder of fake tool scripts; a tool in a
// system tool folder (/bin, /sbin, /usr/bin, /usr/sbin, /usr/libexec and those below it) then
// resolves to the script of the same name in that folder, and to nothing
// that exists when the folder holds no such script. The product never takes
// tool paths from outside.
QString toolPath(const QString &systemPath);

// The start of a shell command that prints "device:inode" (both decimal) of
// the path that follows it, as this host's stat spells it: BSD stat takes
// "-f %d:%i", GNU stat "-c %d:%i". The tool's path is quoted when needed.
QString statIdentityCommand();
// The same for several paths in one run: "device:inode " (a space after
// each, no newline) for every path that follows, in order, on one line.
// BSD stat spells it "-n -f '%d:%i '", GNU stat "--printf '%d:%i '".
QString statIdentitiesCommand();

} // namespace platform
