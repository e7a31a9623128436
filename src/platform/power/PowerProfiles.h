#pragma once

#include <QString>

namespace platform {

// The system's low-power mode, as power-profiles-daemon keeps it: on while
// its active profile is "power-saver". Without the daemon (or without a
// system bus) the mode is off. Asks the bus and waits for the answer: call
// it off the GUI thread. Tests pass the address of a private bus.
class PowerProfiles
{
public:
    explicit PowerProfiles(QString busAddress = QString());
    bool powerSaver() const;

private:
    QString m_address;
};

} // namespace platform
