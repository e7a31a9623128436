#pragma once

#include "foundation/Service.h"

// The check of a sleep override an older installation may have left on: it
// warns at launch and undoes the override at quit (asking for administrator
// rights). Nothing runs unless that installation's flag is set.
class LidAwakeService final : public Service
{
public:
    QString name() const override { return QStringLiteral("LidAwake"); }
    void start() override;
    void stop() override;
};
