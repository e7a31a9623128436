import QtQuick
import Vesk.Design
import Vesk.Care

// Advanced › Pemmo's Own Energy Use: the program's processor share and
// memory, looked at again every 2 s while shown, the power level it works at
// and the power preference.
Column {
    id: tab
    required property SelfEnergy section
    objectName: "selfEnergySection"

    Timer {
        interval: 2000
        repeat: true
        running: tab.visible
        onTriggered: tab.section.sample()
    }

    SettingsGroup {
        width: tab.width
        title: Lang.pick("Pemmo自己的耗电", "Pemmo's Own Energy Use")
        PrefRow {
            symbol: "cpu"
            title: Lang.pick("处理器占用", "Processor use")
            note: Lang.pick("内存 ", "Memory ") + tab.section.memoryText
            Text {
                textFormat: Text.PlainText
                objectName: "selfEnergyCpu"
                text: tab.section.cpuText
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }
        }
        PrefRow {
            symbol: "square.stack.3d.up.fill"
            title: Lang.pick("后台常驻", "Running in the background")
            Text {
                textFormat: Text.PlainText
                objectName: "selfEnergyResident"
                width: Math.min(implicitWidth, 360)
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                text: tab.section.residentText
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }
        }
        PrefRow {
            symbol: "bolt.fill"
            title: Lang.pick("当前节奏", "Current pace")
            note: Lang.pick("按电源、低电量模式和温度自动调整", "Follows the power source, low-power mode and heat")
            Text {
                textFormat: Text.PlainText
                objectName: "selfEnergyLevel"
                text: tab.section.levelText
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }
        }
        PrefRow {
            symbol: "gauge.with.dots.needle.50percent"
            title: Lang.pick("省电偏好", "Power preference")
            SegmentedPicker {
                objectName: "powerPreference"
                width: Math.max(220, wholeWidth)
                accessibleName: Lang.pick("省电偏好", "Power preference")
                segmentName: "preference_"
                options: [{ value: "auto", label: Lang.pick("自动", "Auto") },
                          { value: "saver", label: Lang.pick("省电", "Saver") },
                          { value: "full", label: Lang.pick("全速", "Full") }]
                value: tab.section.preference
                onPicked: chosen => tab.section.preference = chosen
            }
        }
    }
}
