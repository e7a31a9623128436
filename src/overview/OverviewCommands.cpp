#include "overview/OverviewCommands.h"

#include "foundation/CommandRegistry.h"
#include "overview/CheckupModel.h"

void registerOverviewCommands(CommandRegistry &registry)
{
    // A checkup already running keeps running; the request adds nothing.
    registry.add({QStringLiteral("checkup.run"), QStringLiteral("一键体检"), QStringLiteral("Check-up"),
                  QStringLiteral("magnifyingglass"), std::nullopt,
                  [](const QVariant &) { CheckupModel::shared().run(); }});
}
