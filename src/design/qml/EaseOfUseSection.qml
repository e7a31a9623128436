import QtQuick
import Vesk.Design

// General › Ease of Use: the text size of the whole window and simple mode.
SettingsGroup {
    id: group
    required property DesignSettingsSection section
    title: Lang.pick("使用方式", "Ease of Use")
    PrefRow {
        symbol: "textformat.size"
        tint: Theme.palette.accent
        title: Lang.pick("字号", "Text size")
        note: Lang.pick("整个界面的字一起放大，看着不费劲", "Enlarges text across the whole app")
        SegmentedPicker {
            objectName: "textScalePicker"
            width: Math.max(220, wholeWidth)
            accessibleName: Lang.pick("字号", "Text size")
            options: [
                { value: 1.0, label: Lang.pick("标准", "Standard") },
                { value: 1.15, label: Lang.pick("大", "Large") },
                { value: 1.3, label: Lang.pick("特大", "Extra Large") }
            ]
            value: group.section.textScale
            onPicked: v => group.section.setTextScale(v)
        }
    }
    PrefRow {
        symbol: "square.grid.2x2"
        tint: Theme.palette.care
        title: Lang.pick("简单模式", "Simple mode")
        note: Lang.pick("侧边栏只留体检、清理、卸载、问Pemmo，其余收进「更多功能」；Pemmo不自言自语",
                        "Sidebar keeps only checkup, clean, uninstall and Ask; the rest goes under More. Pemmo stays quiet")
        SmallSwitch {
            objectName: "simpleModeSwitch"
            checked: group.section.simpleMode
            onToggled: group.section.setSimpleMode(checked)
        }
    }
}
