import QtQuick
import Vesk.Design

// One label and value of the details card; the serial row hides its value
// behind bullets and an eye that shows it.
Item {
    id: item
    property var row: ({})
    property bool loaded: false
    property bool showDivider: true
    signal toggleSerial()

    implicitHeight: line.implicitHeight + 20

    Row {
        id: line
        x: 18
        y: 10
        width: item.width - 36
        spacing: 12
        Text {
            id: label
            textFormat: Text.PlainText
            text: item.row.label
            font: Fonts.system(12, Font.Medium)
            color: Colors.primary
        }
        Item {
            // Row leaves out hidden items and their spacing.
            width: line.width - label.width - value.width - eye.width - (eye.visible ? 36 : 24)
            height: 1
        }
        Text {
            id: value
            textFormat: Text.PlainText
            objectName: item.row.serial ? "machineSerialValue" : ""
            // A placeholder's width until loaded: Row leaves out items of no width.
            width: item.loaded ? Math.min(implicitWidth, line.width * 0.62) : 120
            horizontalAlignment: Text.AlignRight
            text: !item.loaded ? "" : item.row.value.length > 0 ? item.row.value : "—"
            font: Fonts.scaledSystem12
            color: item.row.serial && !item.row.hidden ? Colors.primary : Colors.secondary
            wrapMode: Text.Wrap
            Rectangle {
                visible: !item.loaded
                anchors.right: parent.right
                width: 120
                height: 12
                radius: 4
                color: Colors.quaternary
            }
        }
        Symbol {
            id: eye
            objectName: "machineSerialEye"
            visible: item.row.serial === true && item.loaded
            width: visible ? implicitWidth : 0
            // Level with the value, and as large as its text.
            anchors.verticalCenter: value.verticalCenter
            name: item.row.hidden ? "eye" : "eye.slash"
            size: 12 * TextScale.current
            color: Colors.secondary
            TapHandler {
                onTapped: item.toggleSerial()
            }
        }
    }
    Rectangle {
        visible: item.showDivider
        x: 18
        y: item.height - 1
        width: item.width - 18
        height: 1
        color: Colors.quaternary
    }
}
