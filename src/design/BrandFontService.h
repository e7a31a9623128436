#pragma once

#include "foundation/Service.h"

// The brand font in the service list: at launch it asks for the brand faces
// when they are missing.
class BrandFontService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override {}
};
