#pragma once

#include "foundation/Service.h"

// The lid depth effect's sensing, started at launch when the effect is on
// and safe mode is off; safe mode stops and starts it.
class LidDepthService final : public Service
{
public:
    QString name() const override { return QStringLiteral("LidDepth"); }
    void start() override;
    void stop() override;
};
