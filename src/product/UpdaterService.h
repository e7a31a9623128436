#pragma once

#include "foundation/Service.h"

// The self-update among the services: its start begins the launch check and
// the six-hourly timer; check() is a check the user asked for.
class UpdaterService final : public Service
{
public:
    QString name() const override { return QStringLiteral("Updater"); }
    void start() override;
    void stop() override {}
    void check();
};
