pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Storage

// The attached external drives, shown apart from the computer's own space:
// one row per drive with its fill, Explore (maps it below), Finder and
// Eject, and under a row the lookup line or the box of what keeps it busy.
// Takes no room while no drive is attached.
GlassCard {
    id: card
    property ExternalDrives drives
    property DiskMapModel map

    readonly property var list: drives === null ? [] : drives.drives
    objectName: "externalDrivesCard"
    visible: list.length > 0
    height: visible ? implicitHeight : 0
    padding: 14
    radius: 16

    Column {
        width: parent.width
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(header.implicitHeight, note.implicitHeight)
            Row {
                id: header
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "externaldrive.connected.to.line.below"
                    size: 14
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("外接磁盘", "External Drives")
                    font: Fonts.system(13, Font.DemiBold)
                    color: Colors.primary
                }
            }
            Text {
                id: note
                textFormat: Text.PlainText
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - header.implicitWidth - 16)
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                text: Lang.pick("单独显示，不计入本机空间，也不会被自动扫描或清理",
                                "Shown separately — never counted, scanned or cleaned automatically")
                font: Fonts.system(11)
                color: Colors.secondary
            }
        }

        Repeater {
            model: card.list
            delegate: ExternalDriveRow {
                required property var modelData
                width: card.width - 2 * card.padding
                drive: modelData
                drives: card.drives
                map: card.map
            }
        }
    }
}
