#pragma once

#include "foundation/Service.h"

#include <functional>
#include <memory>

class AutoClean;

// The scheduled clean-up's place among the services: the hourly housekeeping
// and the first check after launch call `tick`, which cleans when a clean-up
// is due. Nothing runs at start or stop.
class AutoCleanService final : public Service
{
public:
    AutoCleanService();
    ~AutoCleanService() override;

    QString name() const override { return QStringLiteral("AutoClean"); }
    void start() override {}
    void stop() override {}

    void tick();
    // The clean-up, made on first use over the shared junk model.
    AutoClean &autoClean();
    // What the program connects to the clean-up once it is made (the status
    // figures refresh after each run); applied at once when it already is.
    void setWiring(std::function<void(AutoClean &)> wiring);

private:
    std::unique_ptr<AutoClean> m_autoClean;
    std::function<void(AutoClean &)> m_wiring;
};
