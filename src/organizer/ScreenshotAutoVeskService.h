#pragma once

#include "foundation/Service.h"

// The screenshot filer in the service list: at launch it starts the wait
// when the switch is on; shutdown stops it.
class ScreenshotAutoVeskService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override;
};
