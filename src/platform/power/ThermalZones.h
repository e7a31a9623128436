#pragma once

#include "platform/power/PowerSource.h"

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
    // How hot the hottest zone runs against its trip points: `serious` once
    // it reaches its lowest passive or hot trip, `critical` once it reaches
    // its critical trip, otherwise `nominal`. None when no zone has a
    // temperature and such a trip point (the host cannot tell).
    std::optional<PowerState::Thermal> thermal() const;

private:
    QString m_root;
};

} // namespace platform
