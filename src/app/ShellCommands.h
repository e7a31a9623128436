#pragma once

#include <functional>

class CommandRegistry;
class Navigation;
class WindowState;
struct Toast;

// The main window's own commands, on `navigation` and `window` (both must
// outlive `registry`):
// - "p.<page>" for every page, sections included: go to that page;
// - "a.open" and "a.palette" (global shortcuts): bring the window forward,
//   and open the quick search;
// - "a.busyApps" (global shortcut): bring the window forward and show the
//   free-resources sheet; "a.release": the same sheet over the overview;
// - "a.scan": the overview, then the checkup ("checkup.run");
// - "a.aireach" and "a.perm": the maintenance page, the permissions page;
// - "finder.request": one request of the file manager's menu, the URL as the
//   argument, its failures shown with `showToast`;
// - "apps.openDropped": dropped items (a list of URLs) to the uninstaller.
void registerShellCommands(CommandRegistry &registry, Navigation &navigation, WindowState &window,
                           std::function<void(const Toast &)> showToast);
