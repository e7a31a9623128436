/*
 * Fills the command registry with what the application shell can do: one navigation command per
 * page, then the window, search, checkup and permission actions, and two commands that take an
 * argument. The handlers run after this function has returned; those that use the registry,
 * navigation or window hold references, so these objects must outlive the registered commands.
 */
#include "app/ShellCommands.h"

#include "app/FinderRequest.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/UninstallRequests.h"
#include "app/WindowState.h"
#include "foundation/CommandRegistry.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

Command shellCommand(const char *id, const char *zh, const char *en, const char *symbol,
                     std::optional<HotkeyAction> hotkey, Command::Invoke invoke)
{
    return {QString::fromLatin1(id), QString::fromUtf8(zh), QString::fromUtf8(en), QString::fromLatin1(symbol), hotkey,
            std::move(invoke)};
}

} // namespace

void registerShellCommands(CommandRegistry &registry, Navigation &navigation, WindowState &window,
                           std::function<void(const Toast &)> showToast)
{
    for (Page page : Page::allCases()) {
        // `page` is captured by value because the loop variable is gone when the command runs.
        registry.add({QStringLiteral("p.") + page.rawValue(), page.titleZh(), page.titleEn(), page.symbol(),
                      std::nullopt, [&navigation, page](const QVariant &) { navigation.navigate(page); }});
    }
    registry.add(shellCommand("a.open", "打开Pemmo", "Open Pemmo", "macwindow", HotkeyAction::openVesk,
                              [&window](const QVariant &) { window.showMainWindow(); }));
    registry.add(shellCommand("a.palette", "快速搜索", "Quick Search", "command", HotkeyAction::palette,
                              [&window](const QVariant &) {
                                  // The window is shown first, so that the palette opens in a
                                  // visible window.
                                  window.showMainWindow();
                                  window.setPaletteOpen(true);
                              }));
    // This command, not "a.release", carries the release hotkey. It shows the window without
    // choosing a page, while "a.release" goes to the dashboard first.
    registry.add(shellCommand("a.busyApps", "检查高占用应用", "Check Busy Apps", "bolt.badge.checkmark",
                              HotkeyAction::release, [&window](const QVariant &) {
                                  window.showMainWindow();
                                  window.setShowRelease(true);
                              }));
    registry.add(shellCommand("a.release", "检查高占用应用", "Check Busy Apps", "bolt.badge.checkmark", std::nullopt,
                              [&navigation, &window](const QVariant &) {
                                  navigation.navigate(Page::dashboard);
                                  window.setShowRelease(true);
                              }));
    // The checkup starts on a later turn of the event loop, once the
    // overview is showing.
    registry.add(shellCommand(
        "a.scan", "一键体检", "Check-up", "magnifyingglass", std::nullopt, [&navigation, &registry](const QVariant &) {
            navigation.navigate(Page::dashboard);
            // The queued call goes by name, so "checkup.run" is looked up only then and may be
            // registered after this function has run.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&registry] { registry.run(QStringLiteral("checkup.run")); },
                Qt::QueuedConnection);
        }));
    registry.add(shellCommand("a.aireach", "检测 AI 服务连通", "Check AI Services", "network", std::nullopt,
                              [&navigation](const QVariant &) { navigation.navigate(Page::maintenance); }));
    registry.add(shellCommand("a.perm", "权限设置", "Permissions", "lock.shield", std::nullopt,
                              [&window](const QVariant &) { window.setShowPermissions(true); }));
    const Page finderMenu(Page::finderMenu);
    registry.add({QStringLiteral("finder.request"), finderMenu.titleZh(), finderMenu.titleEn(), finderMenu.symbol(),
                  std::nullopt, [&registry, showToast](const QVariant &url) {
                      // The argument is the request's URL, passed on as text. The toast callback
                      // is copied into the handler, since the parameter does not outlive this
                      // call.
                      FinderRequest::handle(url.toString(), registry, showToast);
                  }});
    const Page uninstaller(Page::uninstaller);
    registry.add({QStringLiteral("apps.openDropped"), uninstaller.titleZh(), uninstaller.titleEn(),
                  uninstaller.symbol(), std::nullopt, [](const QVariant &items) {
                      // The argument must hold a list of QUrl; a variant that cannot be converted
                      // yields an empty list.
                      UninstallRequests::shared().openDroppedApps(items.value<QList<QUrl>>());
                  }});
}
