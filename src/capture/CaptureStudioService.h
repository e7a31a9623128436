#pragma once

#include "foundation/Service.h"

// The capture studio in the service list: nothing to start; its stop is the
// quit clean-up (pins closed, the File Shelf's exports removed).
class CaptureStudioService final : public Service
{
public:
    QString name() const override { return QStringLiteral("CaptureStudio"); }
    void start() override {}
    void stop() override;
};
