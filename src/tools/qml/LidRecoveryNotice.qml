import QtQuick
import Vesk.Design

// Shown while an older installation's sleep override may still be on: what
// it is, and the button that restores normal sleep.
Item {
    id: notice
    signal restore()

    implicitHeight: visible ? column.implicitHeight + 32 : 0

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Colors.alpha(Colors.orange, 0.08)
    }
    Column {
        id: column
        x: 16
        y: 16
        width: notice.width - 32
        spacing: 8
        Row {
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "exclamationmark.triangle"
                size: Fonts.px(14)
                color: Colors.orange
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("恢复旧版的睡眠设置", "Restore Legacy Sleep Setting")
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: Lang.pick("旧版曾开启合盖不休眠，该全局设置可能仍在生效。此版本已移除开启功能，可在这里恢复正常睡眠。",
                            "An older version enabled a persistent sleep override. This version cannot enable it; restore normal sleep here.")
            font: Fonts.scaledSystem12
            color: Colors.primary
            wrapMode: Text.Wrap
        }
        VeskButton {
            objectName: "restoreSleepButton"
            text: Lang.pick("恢复正常睡眠…", "Restore Normal Sleep…")
            onClicked: notice.restore()
        }
    }
}
