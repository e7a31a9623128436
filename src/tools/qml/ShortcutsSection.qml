pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Tools

// The shortcuts tab of the settings page: one recorder per action, then the
// key held for window snapping.
Column {
    id: tab
    required property ShortcutsSettingsSection section
    spacing: 18

    SettingsGroup {
        width: tab.width
        title: Lang.pick("快捷键", "Shortcuts")
        // The window's quick search key is the View menu's Ctrl+K, named as
        // this system writes it (⌘K on a Mac).
        footer: Lang.pick("点右侧后按新组合键；⌫ 清除，esc 取消。窗口里按 " + ShortcutText.of("Ctrl+K") + " 可以快速搜索。",
                          "Click, then press a combo; ⌫ clears, esc cancels. " + ShortcutText.of("Ctrl+K")
                          + " searches in the window.")
        Repeater {
            model: tab.section.hotkeyActions
            delegate: PrefRow {
                id: hotkeyRow
                required property var modelData
                objectName: "hotkeyRow_" + modelData.id
                symbol: "command"
                tint: Theme.palette.soft
                title: modelData.title
                HotkeyRecorder {
                    action: hotkeyRow.modelData.id
                }
            }
        }
        PrefRow {
            symbol: "rectangle.split.2x1.fill"
            tint: Theme.palette.space
            title: Lang.pick("窗口分屏（按住）", "Window snap (hold)")
            SegmentedPicker {
                objectName: "snapTriggerPicker"
                width: Math.max(240, wholeWidth)
                accessibleName: Lang.pick("窗口分屏（按住）", "Window snap (hold)")
                options: tab.section.snapTriggers
                value: tab.section.snapTrigger
                onPicked: v => tab.section.setSnapTrigger(v)
            }
        }
    }
}
