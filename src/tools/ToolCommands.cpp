#include "tools/ToolCommands.h"

#include "foundation/CommandRegistry.h"
#include "tools/QuickTool.h"

void registerToolCommands(CommandRegistry &registry)
{
    // No work yet: a command without work runs as nothing at all.
    registry.add({QStringLiteral("a.capture"),
                  QStringLiteral("截取区域"),
                  QStringLiteral("Capture Region"),
                  QStringLiteral("viewfinder"),
                  HotkeyAction::captureRegion,
                  {}});
    registry.add({QStringLiteral("a.clipboard"),
                  QStringLiteral("剪贴板历史"),
                  QStringLiteral("Clipboard History"),
                  QStringLiteral("doc.on.clipboard"),
                  HotkeyAction::clipboard,
                  {}});
    registry.add({QStringLiteral("a.cleanKeyboard"),
                  QStringLiteral("清洁键盘"),
                  QStringLiteral("Clean Keyboard"),
                  QuickTool::symbol(QuickTool::cleanKeyboard),
                  HotkeyAction::cleanKeyboard,
                  {}});
    registry.add({QStringLiteral("a.lockScreen"),
                  QStringLiteral("锁屏"),
                  QStringLiteral("Lock Screen"),
                  QuickTool::symbol(QuickTool::lockScreen),
                  HotkeyAction::lockScreen,
                  {}});
    for (QuickTool::Tool tool : QuickTool::allCases()) {
        registry.add({QStringLiteral("t.") + QuickTool::rawValue(tool),
                      QuickTool::titleZh(tool),
                      QuickTool::titleEn(tool),
                      QuickTool::symbol(tool),
                      std::nullopt,
                      {}});
    }
}
