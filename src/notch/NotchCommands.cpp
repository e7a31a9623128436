#include "notch/NotchCommands.h"

#include "foundation/CommandRegistry.h"
#include "notch/NotchController.h"

void registerNotchCommands(CommandRegistry &registry)
{
    const QString symbol = QStringLiteral("rectangle.topthird.inset.filled");
    // Collapses the panel when it is expanded, else expands it; nothing while the notch is off.
    registry.add({QStringLiteral("notch.toggle"), QStringLiteral("展开 / 收起刘海面板"),
                  QStringLiteral("Toggle Notch Panel"), symbol, HotkeyAction::notch, [](const QVariant &) {
                      NotchController &notch = NotchController::shared();
                      if (notch.state()->expanded())
                          notch.collapse();
                      else
                          notch.expand(false);
                  }});
    registry.add({QStringLiteral("a.notch"), QStringLiteral("展开刘海面板"), QStringLiteral("Show Notch Panel"), symbol,
                  std::nullopt, [](const QVariant &) { NotchController::shared().expand(false); }});
    // The shelf lives in the notch panel: start the notch when it is not
    // running, then open the panel on its shelf page.
    registry.add({QStringLiteral("a.shelf"), QStringLiteral("刘海文件架"), QStringLiteral("File Shelf"),
                  QStringLiteral("tray"), std::nullopt,
                  [](const QVariant &) { NotchController::shared().showShelf(); }});
}
