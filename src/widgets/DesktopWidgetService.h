#pragma once

#include "foundation/Service.h"

// The desktop widgets in the service list: start restores them, stop takes
// their panels off the screen.
class DesktopWidgetService final : public Service
{
public:
    QString name() const override;
    void start() override;
    void stop() override;

private:
    bool m_started = false;
};
