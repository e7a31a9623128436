#pragma once

#include <QProcess>
#include <QString>
#include <optional>

// Starts a private D-Bus daemon in `bus` (the session configuration, in the
// foreground, printing its address) and gives the address it prints; none
// when it did not start or print within five seconds each. The private
// buses of the tests stand on it; the caller stops the process.
std::optional<QString> startPrivateBusDaemon(QProcess &bus);
