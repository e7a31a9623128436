pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// Appearance: the theme swatches and the app's own animations.
Column {
    id: tab
    required property DesignSettingsSection section
    spacing: 18

    SettingsGroup {
        width: tab.width
        title: Lang.pick("主题", "Theme")
        Item {
            width: tab.width
            height: grid.height + 28
            Flow {
                id: grid
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 12
                Repeater {
                    model: Theme.allCases
                    delegate: ThemeSwatch {
                        required property string modelData
                        objectName: "themeSwatch_" + modelData
                        theme: modelData
                        selected: modelData === tab.section.theme
                        Accessible.role: Accessible.Button
                        onPicked: tab.section.setTheme(modelData)
                    }
                }
            }
        }
    }

    SettingsGroup {
        width: tab.width
        title: Lang.pick("动效", "Motion")
        PrefRow {
            symbol: "sparkles"
            tint: Theme.palette.soft
            title: Lang.pick("精简动态效果", "Reduce app animations")
            note: Lang.pick("也始终遵循系统的「减少动态效果」", "Always respects the system Reduce Motion setting")
            SmallSwitch {
                objectName: "reducedEffectsSwitch"
                checked: tab.section.reducedEffects
                onToggled: tab.section.setReducedEffects(checked)
            }
        }
    }
}
