pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Apps

// Products whose files are gone but whose install records remain: one row
// each, with Clear (no confirmation: only the records go).
Column {
    id: rows
    required property var groups
    required property var working
    signal clear(string groupId)

    spacing: 10

    Text {
        textFormat: Text.PlainText
        leftPadding: 4
        text: Lang.pick("只剩安装记录（" + rows.groups.length + "）", "Install records only (" + rows.groups.length + ")")
        font: Fonts.system(11, Font.DemiBold)
        color: Colors.secondary
    }
    GlassCard {
        width: rows.width
        padding: 0
        radius: 16
        Column {
            width: parent.width
            Repeater {
                model: rows.groups
                delegate: Column {
                    id: entry
                    required property var modelData
                    required property int index
                    width: parent.width
                    Rectangle {
                        visible: entry.index > 0
                        x: 16
                        width: entry.width - 16
                        height: 1
                        color: Colors.alpha(Colors.base, 0.08)
                    }
                    Item {
                        width: entry.width
                        height: texts.height + 16
                        Column {
                            id: texts
                            x: 16
                            y: 8
                            width: parent.width - 32 - trailing.width - 12
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: entry.modelData.name
                                font: Fonts.system(13)
                                color: Colors.primary
                                elide: Text.ElideRight
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: Lang.pick("文件已经不在了，系统里还留着 " + entry.modelData.receipts + " 条记录",
                                                "Files are gone; " + entry.modelData.receipts + " record"
                                                + (entry.modelData.receipts === 1 ? "" : "s") + " remain")
                                font: Fonts.scaledSystem10_5
                                color: Colors.secondary
                                elide: Text.ElideRight
                            }
                        }
                        Item {
                            id: trailing
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: clearButton.implicitWidth
                            height: clearButton.implicitHeight
                            readonly property bool busy: rows.working.indexOf(entry.modelData.id) >= 0
                            Spinner {
                                anchors.centerIn: parent
                                visible: trailing.busy
                            }
                            VeskButton {
                                id: clearButton
                                objectName: "clear_" + entry.modelData.id
                                visible: !trailing.busy
                                font: Fonts.system(11)
                                text: Lang.pick("清掉记录", "Clear")
                                onClicked: rows.clear(entry.modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }
}
