/*
 * Gives each shortcut action its stored text, its title in the current language and its place in a
 * fixed list. Storage goes through rawValue() and fromRawValue(), which undo each other, so
 * renaming a case orphans text stored before.
 */
#include "foundation/HotkeyAction.h"

#include "foundation/EnumKeys.h"
#include "foundation/Lang.h"

QString HotkeyAction::rawValue() const
{
    return EnumKeys::name(m_value);
}

std::optional<HotkeyAction> HotkeyAction::fromRawValue(const QString &raw)
{
    if (const std::optional<Value> value = EnumKeys::fromName<Value>(raw))
        return HotkeyAction(*value);
    return std::nullopt;
}

QString HotkeyAction::title() const
{
    switch (m_value) {
    case openVesk:
        return Lang::pick("打开Pemmo", "Open Pemmo");
    case palette:
        return Lang::pick("快速搜索", "Quick Search");
    case clipboard:
        return Lang::pick("剪贴板历史", "Clipboard History");
    case quickClean:
        return Lang::pick("一键清理缓存", "Quick Clean");
    case release:
        return Lang::pick("检查高占用应用", "Check Busy Apps");
    case notch:
        return Lang::pick("展开 / 收起刘海面板", "Toggle Notch Panel");
    case cleanKeyboard:
        return Lang::pick("清洁键盘", "Clean Keyboard");
    case lockScreen:
        return Lang::pick("锁屏", "Lock Screen");
    case captureRegion:
        return Lang::pick("截取区域", "Capture Region");
    }
    // Reached only by a value outside the nine cases, which then gets an empty title.
    return QString();
}

const std::array<HotkeyAction, HotkeyAction::count> &HotkeyAction::allCases()
{
    // Kept in declaration order, so the entry at index 3 is quickClean, whose position() is 3.
    static const std::array<HotkeyAction, count> all = {openVesk, palette,       clipboard,  quickClean,   release,
                                                        notch,    cleanKeyboard, lockScreen, captureRegion};
    return all;
}

#include "moc_HotkeyAction.cpp"
