#pragma once

#include "foundation/Service.h"

// The change guard in the service list: its start checks its own switch
// (safe mode leaves it on: it only reads and reports); its stop saves.
class ChangeGuardService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override;
};
