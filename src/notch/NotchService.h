#pragma once

#include "foundation/Service.h"

// The notch in the service list.
class NotchService final : public Service
{
public:
    QString name() const override;
    // Turns the notch on unless its switch or safe mode keeps it off.
    void start() override;
    // Turns it off and closes the panel.
    void stop() override;
};
