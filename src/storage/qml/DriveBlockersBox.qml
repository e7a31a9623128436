pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// What keeps a drive from ejecting: one row per process, Quit for
// applications and background processes, then Try Again and Dismiss. While
// one quit runs, every quit and Try Again wait for it.
Rectangle {
    id: box
    property var drive
    property ExternalDrives drives
    property var list: []
    // The process being quit, or -1.
    property int quitting: -1

    readonly property bool ejecting: drives !== null && drives.ejecting.indexOf(drive.url) >= 0
    objectName: "driveBlockers"
    implicitHeight: content.implicitHeight + 20
    height: visible ? implicitHeight : 0
    radius: 10
    color: Colors.alpha(Colors.orange, 0.08)

    Connections {
        target: box.drives
        function onBlockerEnded(url, pid) {
            if (url === box.drive.url && pid === box.quitting)
                box.quitting = -1
        }
    }

    Column {
        id: content
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 6

        Text {
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.Wrap
            text: box.list.length === 0
                  ? Lang.pick("没找到在用它的程序。可能是系统刚在读写，过一会儿再推一次。",
                              "Nothing visible is using it. The system may be busy — try again shortly.")
                  : Lang.pick("推不出，是因为这些程序在用它：", "It can't be ejected because these are using it:")
            font: Fonts.system(11, Font.Medium)
            color: Colors.primary
        }

        Repeater {
            model: box.list
            delegate: Item {
                id: blockerRow
                required property var modelData
                objectName: "blocker_" + modelData.pid
                width: content.width
                height: Math.max(labels.implicitHeight, quit.visible ? quit.implicitHeight : 0)
                Symbol {
                    width: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: blockerRow.modelData.symbol
                    size: 13
                    color: Colors.orange
                }
                Column {
                    id: labels
                    x: 24
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - (quit.visible ? quit.width + 8 : 0)
                    spacing: 1
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        elide: Text.ElideRight
                        text: blockerRow.modelData.name
                        font: Fonts.system(12.5)
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: blockerRow.modelData.hint
                        font: Fonts.system(10)
                        color: Colors.secondary
                    }
                }
                VeskButton {
                    id: quit
                    objectName: "blockerQuit"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: blockerRow.modelData.quittable
                    text: box.quitting === blockerRow.modelData.pid ? "" : Lang.pick("退出", "Quit")
                    busy: box.quitting === blockerRow.modelData.pid
                    enabled: box.quitting < 0
                    ToolTip.visible: hovered
                    ToolTip.text: blockerRow.modelData.kind === "app"
                                  ? Lang.pick("正常退出，有没保存的文档它会先问你；都退出后自动再推出",
                                              "Quits normally — it will ask about unsaved work; ejects again once clear")
                                  : Lang.pick("让这个后台程序结束；都退出后自动再推出", "Ends this background process; ejects again once clear")
                    onClicked: {
                        box.quitting = blockerRow.modelData.pid
                        box.drives.end(box.drive.url, blockerRow.modelData.pid)
                    }
                }
            }
        }

        Row {
            spacing: 8
            VeskButton {
                objectName: "blockersRetry"
                text: Lang.pick("再推一次", "Try Again")
                enabled: box.quitting < 0 && !box.ejecting
                onClicked: box.drives.startEject(box.drive.url)
            }
            VeskButton {
                objectName: "blockersDismiss"
                text: Lang.pick("关闭", "Dismiss")
                flat: true
                labelColor: Colors.secondary
                background: Item {}
                onClicked: box.drives.dismiss(box.drive.url)
            }
        }
    }
}
