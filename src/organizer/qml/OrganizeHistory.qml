pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Organizer

// The runs made in the folder now chosen (the last 10, newest first), each
// with its date, the files still filed and Undo, or "Undone" once none is
// (a run that filed nothing has neither).
// Closed at first; hidden when the folder has no runs.
Column {
    id: history
    required property FolderOrganizer model
    property bool open: false
    visible: history.model.historyRows.length > 0
    spacing: 8

    Row {
        spacing: 6
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: history.open ? "chevron.down" : "chevron.right"
            size: 11
            color: Colors.secondary
        }
        Text {
            textFormat: Text.PlainText
            objectName: "organizerHistory"
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("收纳记录", "History")
            font: Fonts.brand(14, Font.Bold)
            color: Colors.primary
            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                onClicked: history.open = !history.open
            }
        }
    }

    Column {
        visible: history.open
        topPadding: 8
        spacing: 8
        anchors.horizontalCenter: parent.horizontalCenter
        Repeater {
            model: history.model.historyRows
            delegate: Row {
                id: batch
                required property var modelData
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: batch.modelData.date
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: batch.modelData.files
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
                VeskButton {
                    objectName: "undo_" + batch.modelData.id
                    visible: batch.modelData.undoable
                    text: Lang.pick("撤销", "Undo")
                    enabled: !history.model.busy
                    onClicked: history.model.undoBatch(batch.modelData.id)
                }
                Text {
                    textFormat: Text.PlainText
                    visible: batch.modelData.undone && !batch.modelData.undoable
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("已撤销", "Undone")
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }
        }
    }
}
