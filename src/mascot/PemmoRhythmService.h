#pragma once

#include "foundation/Service.h"

// The mascot's work rhythm among the services: at launch it starts following
// returns to the machine and the application in front; nothing at shutdown.
class PemmoRhythmService final : public Service
{
public:
    QString name() const override { return QStringLiteral("PemmoRhythm"); }
    void start() override;
    void stop() override {}
};
