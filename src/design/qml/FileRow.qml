import QtQuick
import QtQuick.Controls
import Vesk.Design

// One selectable file of a result list: checkbox, icon, name with an optional
// note, the location (home shown as "~"), the size and a reveal button. A tap
// anywhere on the row flips the selection. `item` holds { url, size, note,
// selected }; `toggled` reports the new selection (a QObject item is also
// written directly).
Item {
    id: fileRow
    property var item: ({})
    readonly property string path: Files.pathOf(item.url || "")
    readonly property bool selected: !!item.selected
    signal toggled(bool selected)

    function flip() {
        const value = !selected
        if (item && typeof item === "object" && item.hasOwnProperty("objectName"))
            item.selected = value
        toggled(value)
    }

    implicitWidth: 600
    implicitHeight: Math.max(28, texts.height) + 8

    MouseArea {
        anchors.fill: parent
        onClicked: fileRow.flip()
    }

    Row {
        id: leading
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        CheckBox {
            anchors.verticalCenter: parent.verticalCenter
            checked: fileRow.selected
            onToggled: fileRow.flip()
            Accessible.name: Files.lastComponent(fileRow.path)
            Accessible.description: Lang.pick("勾选后会被清理", "Selected items will be cleaned")
        }
        FileIconImage {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            path: fileRow.path
            Symbol {
                anchors.centerIn: parent
                visible: icon.empty
                name: icon.folder ? "folder.fill" : "doc.fill"
                color: Colors.tertiary
                size: 20
            }
        }
    }
    Column {
        id: texts
        anchors.left: leading.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Row {
            id: nameLine
            width: parent.width
            spacing: 6
            // A note too long for the line leaves the name at least this much
            // of it and is cut at its end (whole on hover); neither runs out
            // of the row.
            readonly property real nameRoom: Math.min(name.implicitWidth, width * 0.4)
            Text {
                id: name
                textFormat: Text.PlainText
                objectName: "fileRowName"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(implicitWidth, parent.width - (notePlate.visible ? notePlate.width + 6 : 0)))
                text: Files.lastComponent(fileRow.path)
                font: Fonts.system(13)
                color: Colors.primary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            Rectangle {
                id: notePlate
                objectName: "fileRowNote"
                anchors.verticalCenter: parent.verticalCenter
                visible: !!fileRow.item.note
                width: Math.max(0, Math.min(noteText.implicitWidth + 12, nameLine.width - nameLine.nameRoom - 6))
                height: noteText.implicitHeight + 2
                radius: height / 2
                color: Colors.alpha(Colors.yellow, 0.25)
                Text {
                    id: noteText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, notePlate.width - 12)
                    text: fileRow.item.note || ""
                    font: Fonts.system(10, Font.Medium)
                    color: Colors.primary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                HoverHandler { id: noteHover }
                ToolTip.visible: noteHover.hovered && noteText.truncated
                ToolTip.text: Files.asWritten(noteText.text)
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: Files.tildePath(fileRow.path)
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.formatBytes(fileRow.item.size || 0)
            font: Fonts.digits(12)
            color: Colors.secondary
        }
        RevealButton {
            anchors.verticalCenter: parent.verticalCenter
            url: fileRow.item.url || ""
        }
    }
}
