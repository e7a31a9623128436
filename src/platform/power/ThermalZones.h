#pragma once

#include <QString>

namespace platform {

// Whether the machine runs hot, from the kernel's thermal zones under
// /sys/class/thermal: a zone is hot once its temperature reaches its lowest
// trip point of type passive, hot or critical (where the kernel starts to
// throttle). No zones, or none with such a trip point: never hot. Reads
// files: call it off the GUI thread.
class ThermalZones
{
public:
    explicit ThermalZones(QString root = QStringLiteral("/sys/class/thermal"));
    bool runsHot() const;

private:
    QString m_root;
};

} // namespace platform
