/*
 * Builds the toasts of the quick tools. Each toast gets a symbol and a function that returns title
 * and detail, so the language is chosen when that function runs and not when the toast is made.
 * Fixed texts go through make(); messages that name a tool compose their own title, because the
 * name sits at a different place in each language's sentence.
 */
#include "tools/QuickToolMessages.h"

#include "foundation/Lang.h"

namespace QuickToolMessages {

namespace {

const QString kWarning = QStringLiteral("exclamationmark.circle.fill");

// The lambda copies the four pointers, not the texts behind them, and may run long after this
// call. Pass string literals, which live as long as the program; a pointer into a temporary
// QByteArray would dangle.
Toast make(const char *titleZh, const char *titleEn, const char *detailZh, const char *detailEn,
           const QString &symbol = kWarning)
{
    Toast toast;
    toast.symbol = symbol;
    toast.compose([=]() -> std::pair<QString, QString> {
        return {Lang::pick(titleZh, titleEn), Lang::pick(detailZh, detailEn)};
    });
    return toast;
}

} // namespace

Toast permissionNeeded()
{
    return make("需要授权", "Permission needed", "请在「系统设置 → 隐私与安全性 → 自动化」中允许Pemmo控制该项",
                "Allow Pemmo under Privacy & Security → Automation");
}

Toast notAvailable(QuickTool::Tool tool)
{
    Toast toast;
    toast.symbol = kWarning;
    // Captures the tool rather than its title, so the name is looked up in the same language as
    // the sentence around it: trueTone gives "True Tone isn't available on this computer" or
    // 「原彩显示」 inside the Chinese text.
    toast.compose([tool]() -> std::pair<QString, QString> {
        return {Lang::isEnglish()
                    ? QuickTool::titleEn(tool) + QStringLiteral(" isn't available on this computer")
                    : QStringLiteral("这台电脑上用不了「") + QuickTool::titleZh(tool) + QStringLiteral("」"),
                QString()};
    });
    return toast;
}

Toast trashEmptied()
{
    return make("废纸篓已清空", "Trash emptied", "", "", QStringLiteral("checkmark.circle.fill"));
}

Toast switchFailed(QuickTool::Tool tool)
{
    // The scrolling texts are the starting value, so any tool other than nightShift and trueTone
    // gets them. A further switch that can fail this way needs its own branch.
    const char *zh = "没能切换滚动方向";
    const char *en = "Couldn't change scroll direction";
    if (tool == QuickTool::nightShift) {
        zh = "这台 Mac 的屏幕不支持夜览";
        en = "Night Shift isn't supported on this display";
    } else if (tool == QuickTool::trueTone) {
        zh = "这台 Mac 的屏幕不支持原彩显示";
        en = "True Tone isn't supported on this display";
    }
    return make(zh, en, "可以在「系统设置」里手动调整", "You can change it in System Settings");
}

Toast notChanged(QuickTool::Tool tool)
{
    Toast toast;
    toast.symbol = kWarning;
    // Both languages put the tool's name first here, but the detail is still picked inside the
    // function so that title and detail agree in language.
    toast.compose([tool]() -> std::pair<QString, QString> {
        return {Lang::isEnglish() ? QuickTool::titleEn(tool) + QStringLiteral(" didn't change")
                                  : QuickTool::titleZh(tool) + QStringLiteral("没有切换成功"),
                Lang::pick("系统没有接受这次修改，可以在「系统设置」里手动调整",
                           "macOS didn't accept the change. Adjust it in System Settings")};
    });
    return toast;
}

Toast lockFailed()
{
    return make("没能锁定屏幕", "Couldn't lock the screen", "请按 ⌃⌘Q 手动锁定", "Press ⌃⌘Q to lock");
}

Toast lockUnavailable()
{
    return make("这台 Mac 不支持一键锁屏", "One-click lock isn't available", "请按 ⌃⌘Q 或在苹果菜单里选「锁定屏幕」",
                "Press ⌃⌘Q or use Apple menu → Lock Screen");
}

Toast lidAwakeStillOn()
{
    return make("「合盖不休眠」还开着", "Lid-closed awake is still on",
                "这会持续耗电。到「工具箱 › 系统维护 › 快捷开关」恢复正常睡眠",
                "It drains battery. Turn it off in Toolbox › Maintenance › Quick Toggles");
}

Toast keyboardLockRefused()
{
    return make("需要「辅助功能」权限", "Accessibility permission needed",
                "在弹出的系统设置里打开Pemmo的开关后再试一次",
                "Turn on Pemmo in the settings that opened, then try again");
}

} // namespace QuickToolMessages
