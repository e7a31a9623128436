#pragma once

#include "foundation/Service.h"

// The notch in the service list, and the outside request to fold or unfold
// its panel.
class NotchService final : public Service
{
public:
    QString name() const override;
    // Turns the notch on unless its switch or safe mode keeps it off.
    void start() override;
    // Turns it off and closes the panel.
    void stop() override;

    // Collapses the panel when it is expanded, else expands it; nothing while
    // the notch is off.
    void toggle();
};
