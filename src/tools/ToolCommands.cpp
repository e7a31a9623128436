/*
 * Registers the desktop tools' commands, three with a hotkey action and then one per quick tool
 * without. The handlers fetch their shared objects when they run, not when they are registered.
 * They ignore the argument they are given.
 */
#include "tools/ToolCommands.h"

#include "foundation/CommandRegistry.h"
#include "tools/CleaningMode.h"
#include "tools/ClipboardHistory.h"
#include "tools/QuickTool.h"
#include "tools/QuickToolsModel.h"

void registerToolCommands(CommandRegistry &registry)
{
    registry.add({QStringLiteral("a.clipboard"), QStringLiteral("剪贴板历史"), QStringLiteral("Clipboard History"),
                  QStringLiteral("doc.on.clipboard"), HotkeyAction::clipboard,
                  [](const QVariant &) { ClipboardHistory::shared().togglePanel(); }});
    registry.add({QStringLiteral("a.cleanKeyboard"), QStringLiteral("清洁键盘"), QStringLiteral("Clean Keyboard"),
                  QuickTool::symbol(QuickTool::cleanKeyboard), HotkeyAction::cleanKeyboard,
                  [](const QVariant &) { CleaningMode::shared().start(false); }});
    registry.add({QStringLiteral("a.lockScreen"), QStringLiteral("锁屏"), QStringLiteral("Lock Screen"),
                  QuickTool::symbol(QuickTool::lockScreen), HotkeyAction::lockScreen,
                  [](const QVariant &) { QuickToolsModel::shared().lockScreen(); }});
    for (QuickTool::Tool tool : QuickTool::allCases()) {
        // The tool is captured by value because the loop variable is gone when the handler runs;
        // the registry is captured by reference and must outlive the commands it holds.
        registry.add({QStringLiteral("t.") + QuickTool::rawValue(tool), QuickTool::titleZh(tool),
                      QuickTool::titleEn(tool), QuickTool::symbol(tool), std::nullopt,
                      [&registry, tool](const QVariant &) {
                          QuickToolsModel::shared().toggle(tool);
                          // The removal is permanent: whoever asked, the
                          // window shows the question on the quick tools page.
                          if (tool == QuickTool::emptyTrash) {
                              // The page is chosen before the window is opened. Neither id is
                              // added by this function, so both must be in the registry by the
                              // time this command runs.
                              registry.run(QStringLiteral("p.quickTools"));
                              registry.run(QStringLiteral("a.open"));
                          }
                      }});
    }
}
