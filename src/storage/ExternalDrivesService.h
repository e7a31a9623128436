#pragma once

#include "foundation/Service.h"

// The attached drives in the service list: at launch they start following
// mounts, unmounts and renames and are listed once. There is no stop: the
// watch lasts as long as the program.
class ExternalDrivesService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override {}
};
