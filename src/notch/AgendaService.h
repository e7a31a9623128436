#pragma once

#include "foundation/Service.h"

// The agenda in the service list: started after launch, stopped at the end.
class AgendaService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override;
};
