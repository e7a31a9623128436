#pragma once

#include "foundation/Notifier.h"
#include "foundation/Service.h"

// Notifications in the service list: at launch the shared notifier learns
// what a click opens and starts listening for clicks.
class NotifierService final : public Service
{
public:
    // `targets`: a click's effects on the navigation, the uninstaller and the window.
    explicit NotifierService(Notifier::Targets targets);

    QString name() const override { return QStringLiteral("Notifier"); }
    void start() override;
    void stop() override {}

private:
    Notifier::Targets m_targets;
};
