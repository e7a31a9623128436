#include "notch/NotchCommands.h"

#include "foundation/CommandRegistry.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "foundation/Toast.h"
#include "notch/NotchController.h"
#include "notch/NotchSettings.h"

namespace {

// Says why the panel did not open, when the user's own setting holds it:
// the notch switched off, or safe mode. Nothing otherwise.
void tellWhyClosed(const std::function<void(const Toast &)> &showToast)
{
    if (!showToast || NotchController::shared().hasPanel())
        return;
    const bool off = !NotchSettings::notchEnabled.get();
    if (!off && !CoreSettings::safeMode.get())
        return;
    Toast toast;
    toast.symbol = QStringLiteral("rectangle.topthird.inset.filled");
    toast.compose([off] {
        if (off)
            return std::pair{
                Lang::pick("刘海面板已关闭", "The notch panel is off"),
                Lang::pick("可在「设置 › 菜单栏与刘海」里打开", "Turn it on in Settings › Menu Bar & Notch")};
        return std::pair{Lang::pick("安全模式暂停了刘海面板", "Safe mode has paused the notch panel"),
                         Lang::pick("可在「设置 › 高级」里关闭安全模式", "Turn safe mode off in Settings › Advanced")};
    });
    showToast(toast);
}

} // namespace

void registerNotchCommands(CommandRegistry &registry, std::function<void(const Toast &)> showToast)
{
    const QString symbol = QStringLiteral("rectangle.topthird.inset.filled");
    // Collapses the panel when it is expanded, else expands it.
    registry.add({QStringLiteral("notch.toggle"), QStringLiteral("展开 / 收起刘海面板"),
                  QStringLiteral("Toggle Notch Panel"), symbol, HotkeyAction::notch, [showToast](const QVariant &) {
                      NotchController &notch = NotchController::shared();
                      if (notch.state()->expanded())
                          notch.collapse();
                      else
                          notch.expand(false);
                      tellWhyClosed(showToast);
                  }});
    registry.add({QStringLiteral("a.notch"), QStringLiteral("展开刘海面板"), QStringLiteral("Show Notch Panel"), symbol,
                  std::nullopt, [showToast](const QVariant &) {
                      NotchController::shared().expand(false);
                      tellWhyClosed(showToast);
                  }});
    // The shelf lives in the notch panel: start the notch when it is not
    // running, then open the panel on its shelf page.
    registry.add({QStringLiteral("a.shelf"), QStringLiteral("刘海文件架"), QStringLiteral("File Shelf"),
                  QStringLiteral("tray"), std::nullopt, [showToast](const QVariant &) {
                      NotchController::shared().showShelf();
                      tellWhyClosed(showToast);
                  }});
}
